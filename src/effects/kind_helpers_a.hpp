#pragma once
// Small pieces the orb, bolt, storm, mark, marker and slash steps share: per-tick ground lights
// and rings, the ground height, the model of an effect, stone particles, the fire and explosion
// sheets, and turning vectors by degrees.
#include "effects/context.hpp"
#include "effects/scene.hpp"

#include "engine/core/transform.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::effects {

// The tick's own draw as a unit value: (draw mod 10000) / 10000.
float unit_of_draw(std::uint32_t draw);

// A ground light at (x, y) for the running tick.
void push_ground_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range);
// A ground ring for the running tick.
void push_ground_ring(Scene& scene, std::string_view texture, glm::vec3 centre, float size, glm::vec3 colour,
                      float angle = 0.0f);

// The magic mark under a circle or a gathering: size 1 until the last 20 ticks, then 15 more a tick.
float magic_mark_size(std::int32_t life);

// The ground height at x, y; 0 without a map or with an empty height grid.
float ground_at(const FxContext& ctx, float x, float y);

// The transform of an effect's model, or null when it has none (gone, or never set).
engine::Transform* model_transform(engine::World& world, std::optional<engine::Entity> model);
// Sets the model's opacity when the model still has a transform.
void set_opacity_if_placed(engine::World& world, std::optional<engine::Entity> model, float x);

// A stone particle: one draw picks "Skill/Stone01.bmd" (below one half) or "Skill/Stone02.bmd".
void spawn_stone(FxContext& ctx, glm::vec3 point, std::uint8_t sub);

// The flickering fire sheet (two draws: size, then angle).
Sprite fire_sheet(glm::vec3 pos, glm::vec3 colour);
// The explosion sheet with its blast point (queued first, so a full sprite list still sounds it).
void push_explosion_sheet(Scene& scene, glm::vec3 at, float size);

// v turned about the vertical by `degrees`.
glm::vec3 turn_about_z(glm::vec3 v, float degrees);
// v turned about `axis` (unit) by `degrees`.
glm::vec3 turn_about(glm::vec3 v, glm::vec3 axis, float degrees);
// The spread of the spark direction with its two angles given: the axis turned about the
// vertical by `a`, then about its side (axis.y, -axis.x, 0) by `b`, normalised.
glm::vec3 spread_about(glm::vec3 axis, float a, float b);

}  // namespace orv::effects
