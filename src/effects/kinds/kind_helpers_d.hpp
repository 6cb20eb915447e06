#pragma once
// Small pieces the model, sprite and ribbon kind steps share: the pass draw as a unit value, the
// effect's model (its `second`), light spots, sprite and ribbon records with the usual defaults,
// and the shortest turn between two directions.
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"

#include "engine/core/transform.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace orv::effects {

// The pass's life (after this pass's decrement) and the effect's age, as numbers to compute with.
inline float pass_life(const FxStep& step) { return static_cast<float>(step.pass.life); }
inline float fx_age(const FxStep& step) { return static_cast<float>(step.fx.age); }

// (draw mod 10000) / 10000 of the animator's draw for this effect and pass.
float pass_unit(const FxPass& pass);

// The effect's model: the Transform of `second` when it is set, alive and has one (a write
// through the pointer marks it changed). Null otherwise.
engine::Transform* model_transform(engine::World& world, const Fx& fx);
bool has_model(const engine::World& world, const Fx& fx);
// Gives the effect's model opacity x (nothing without a model); a value that is not a number
// counts as 0 so a bad divisor never reaches the materials.
void give_model_opacity(engine::World& world, const Fx& fx, float x);

// A coloured light on the terrain at (x, y) of `at` for the running pass.
void push_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range);

// A free sprite with the record defaults (damping, dim and size_mul 1, size 1, colour white).
Sprite sprite_of(std::string_view texture, std::int32_t life, glm::vec3 pos);
// The four-frame fire strip: 4 x 1 frames, start 23, 6 ticks a frame.
Sheet fire_sheet();

// A free ribbon with the record defaults (no fade, head mode 2, every draw flag 0).
Joint joint_of(JointKind kind, std::string_view texture, std::string_view head_texture, std::uint64_t max_points,
               float width, glm::vec3 colour, std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed);

// v / |v| when 1 / |v| is a finite positive number, else the fallback.
glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback);
// The shortest rotation taking the unit vector `from` onto the unit vector `to`: the identity when
// they agree, a half turn about an axis across `from` when they are opposite.
glm::quat turn_onto(glm::vec3 from, glm::vec3 to);

}  // namespace orv::effects
