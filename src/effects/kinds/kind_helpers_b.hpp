#pragma once
// Small pieces the blow, blast, trail, rock, scream and glow steps share: the visual's transform,
// turns, the ground under a point, per-tick ground lights and marks, sounds and thrown stones.
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"

#include "engine/core/transform.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::effects {

// The heading effects start with, and straight up.
inline constexpr glm::vec3 kDefaultHeading{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 kVertical{0.0f, 0.0f, 1.0f};

// When the frost balls last played their burst sound (several bursting close together give one).
struct FrostSound {
  std::uint32_t tick = 0;
};

// The transform of the effect's visual, or null when it is gone or has none.
engine::Transform* visual_transform(engine::World& world, const Fx& fx);
// Sets the visual's opacity when the visual is there.
void set_visual_opacity(engine::World& world, const Fx& fx, float opacity);

// The pass draw as a unit value: (draw mod 10000) / 10000.
float draw_unit(std::uint32_t draw);

// A turn of `degrees` about an axis (normalised here).
glm::quat turn(glm::vec3 axis, float degrees);
// The shortest turn taking unit `from` onto `to`: identity when they agree, a half turn about an
// axis across `from` when they are opposite (about z for (0, -1, 0)); identity for a zero `to`.
glm::quat shortest_arc(glm::vec3 from, glm::vec3 to);
// The shortest turn taking (0, -1, 0) onto `dir`.
glm::quat facing(glm::vec3 dir);
// (v.y, -v.x, 0) normalised, or `fallback` when that cannot be normalised.
glm::vec3 across(glm::vec3 v, glm::vec3 fallback = {1.0f, 0.0f, 0.0f});

// The map's number, 0 without a map.
std::uint16_t map_number(const FxContext& ctx);
// Maps 24 to 29 and 36, where ground-level pieces stand higher.
bool raised_ground_map(const FxContext& ctx);
// The walk attribute of the tile under a world point; nothing off the map or without a grid.
std::optional<std::uint8_t> tile_attribute(const FxContext& ctx, float x, float y);

// A coloured ground light for the current tick.
void push_ground_light(Scene& scene, float x, float y, glm::vec3 colour, float range);
// A flat ground mark for the current tick.
void push_ground_mark(Scene& scene, std::string_view texture, glm::vec3 centre, float size, glm::vec3 colour,
                      float angle);
// A sprite with the given texture, life, place and size, everything else at its default.
Sprite sprite_at(std::string_view texture, std::int32_t life, glm::vec3 pos, float size);
// The four-frame fire strip (one row, starting at 23, six ticks a frame, life 24).
Sprite fire_strip(std::string_view texture, glm::vec3 pos);
// The 4 x 4 explosion sheet (starting at 20, two ticks a frame).
Sprite explosion_sheet(std::string_view texture, std::int32_t life, glm::vec3 pos, float size);

// A sound at a map point.
void sound_at(engine::World& world, std::string_view path, glm::vec3 point);
// One stone thrown from a point: draws which of the two stone models, then a particle (sub 0
// falls under gravity, 1 rises only, 2 drifts and floats upward).
void throw_stone(FxContext& ctx, glm::vec3 point, std::uint8_t sub = 0);

// The kind part of a quake crack.
KindPart quake_crack_part(std::uint8_t sub, std::uint8_t shakes, float divisor, std::int32_t full_at,
                          std::int32_t fade_in_until, std::int32_t sink_below);
// A crack's opacity at a life: fading in while life >= its fade-in mark (when that is above 0),
// else fading out to 0 at life 0.
float quake_crack_opacity(const KindPart& part, std::int32_t life);

}  // namespace orv::effects
