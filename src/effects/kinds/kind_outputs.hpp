#pragma once
// What the kind steps leave behind: sprite and ribbon records with their usual defaults (fire
// strips, explosion sheets, the meteor's fire), per-tick ground lights and marks, sounds and
// thrown stones. Every u is a draw of the shared generator.
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace engine {
class World;
}

namespace orv::effects {

// A sprite with the given texture, life, place and size, everything else at its default.
Sprite sprite_at(std::string_view texture, std::int32_t life, glm::vec3 pos, float size);
// A free sprite with the record defaults (damping, dim and size_mul 1, size 1, colour white).
Sprite sprite_of(std::string_view texture, std::int32_t life, glm::vec3 pos);
// The four-frame fire strip (one row, starting at 23, six ticks a frame, life 24).
Sprite fire_strip(std::string_view texture, glm::vec3 pos);
// The four-frame fire strip's sheet: 4 x 1 frames, start 23, 6 ticks a frame.
Sheet fire_sheet();
// The 4 x 4 explosion sheet (starting at 20, two ticks a frame).
Sprite explosion_sheet(std::string_view texture, std::int32_t life, glm::vec3 pos, float size);
// The fire around a falling meteor or fireball: a shrinking, spinning, slowly rising fire strip
// (two draws: size, then angle).
Sprite meteor_fire(glm::vec3 pos, glm::vec3 colour);
// The explosion sheet with its blast point (queued first, so a full sprite list still sounds it).
void push_explosion_sheet(Scene& scene, glm::vec3 at, float size);

// A free ribbon with the record defaults (no fade, head mode 2, every draw flag 0).
Joint joint_of(JointKind kind, std::string_view texture, std::string_view head_texture, std::uint64_t max_points,
               float width, glm::vec3 colour, std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed);

// A coloured ground light for the current tick.
void push_ground_light(Scene& scene, float x, float y, glm::vec3 colour, float range);
// A coloured light on the terrain at (x, y) of `at` for the running pass.
void push_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range);
// A flat ground mark for the current tick.
void push_ground_mark(Scene& scene, std::string_view texture, glm::vec3 centre, float size, glm::vec3 colour,
                      float angle);
// The magic mark under a circle or a gathering: size 1 until the last 20 ticks, then 15 more a tick.
float magic_mark_size(std::int32_t life);

// A sound at a map point.
void sound_at(engine::World& world, std::string_view path, glm::vec3 point);
// One stone thrown from a point: draws which of the two stone models, then a particle (sub 0
// falls under gravity, 1 rises only, 2 drifts and floats upward).
void throw_stone(FxContext& ctx, glm::vec3 point, std::uint8_t sub = 0);

}  // namespace orv::effects
