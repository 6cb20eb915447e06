#pragma once
// Helpers that fill sprite and ribbon records: the pulsing flare, the explosion, spark bursts,
// energy sparks, the smoke puff and moving a driven ribbon's head. Every u is a draw of the
// shared generator, taken in the written order even when the sprite list is full.
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects {

void spawn_pulse_flare(FxContext& ctx, glm::vec3 point);
// Explosion sheet, 20 sparks, a blast point and the explosion sound (heard again when the
// animator drains the blast points).
void spawn_explosion(FxContext& ctx, glm::vec3 point);
void spawn_spark_burst(FxContext& ctx, glm::vec3 point, glm::vec3 axis);
void spawn_energy_sparks(FxContext& ctx, glm::vec3 point, glm::vec3 direction);
glm::vec3 spark_direction(glm::vec3 axis);
// The way a smoke puff flies for the draws u0, u1, u2: (0, 1, 0) turned about the vertical by a
// full turn times u0, then by 90 u1 - 45 degrees about the vertical and 90 u2 - 45 degrees about
// its side, normalised.
glm::vec3 smoke_puff_direction(float u0, float u1, float u2);
Sprite make_smoke_puff(glm::vec3 point, glm::vec3 colour);
// Moves the head of joint `id` to `point`, keeps it alive two more ticks and pushes a tail point.
void move_joint_head(std::vector<Joint>& joints, std::uint32_t id, glm::vec3 point);
// The same for a joint already found.
void move_joint_head(Joint& joint, glm::vec3 point);
// The standard tail point for a direction and width: side = (d.y, -d.x, 0) and up = side x d,
// both normalised (falling back to +x and +z) and half the width long.
TailPoint standard_tail_point(glm::vec3 position, glm::vec3 direction, float width);

// System: one explosion for every Bomb message of the frame.
void explode_bombs(engine::World& world);

}  // namespace orv::effects
