/*
 * Supplies the kind steps with rotations, map lookups, scene records, sounds and the packed data
 * of quake cracks. Degenerate directions give the identity or a fallback instead of spreading NaN,
 * and map lookups answer without a map. Lights and marks take scene.current_tick, so they belong
 * to the tick in which they are pushed. The quake crack pair shares one byte layout:
 * quake_crack_part writes the fields and quake_crack_opacity reads them back.
 */
#include "effects/kinds/kind_helpers_b.hpp"

#include "audio/sfx.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain.hpp"
#include "world/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace orv::effects {

engine::Transform* visual_transform(engine::World& world, const Fx& fx) {
  if (!fx.second || !world.alive(*fx.second)) return nullptr;
  return world.get_mut<engine::Transform>(*fx.second);
}

void set_visual_opacity(engine::World& world, const Fx& fx, float opacity) {
  if (!fx.second || !world.alive(*fx.second) || !world.has<engine::Transform>(*fx.second)) return;
  set_model_opacity(world, *fx.second, opacity);
}

// The remainder keeps the value in 0 to 0.9999: a draw of 12345 gives 0.2345.
float draw_unit(std::uint32_t draw) { return static_cast<float>(draw % 10000u) / 10000.0f; }

glm::quat turn(glm::vec3 axis, float degrees) {
  const float len = glm::length(axis);
  // Written as !(len > 0) so that a NaN length also ends in the identity, as zero and infinite
  // ones do.
  if (!(len > 0.0f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

// Both inputs are normalised here, so their lengths do not affect the turn.
glm::quat shortest_arc(glm::vec3 from, glm::vec3 to) {
  const float to_len = glm::length(to);
  const float from_len = glm::length(from);
  if (!(to_len > 0.0f) || !(from_len > 0.0f) || !std::isfinite(to_len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 a = from / from_len;
  const glm::vec3 b = to / to_len;
  const float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Opposite vectors must be caught before the general formula, where both 1 + d and the cross
  // product would shrink to zero and leave nothing to normalise.
  if (d <= -1.0f + 1e-6f) {
    // Any axis across `from` will do; x first gives z for the usual (0, -1, 0).
    glm::vec3 axis = glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f));
    // When `from` lies along x the first cross product vanishes, so y is used.
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(a, b);
  // (1 + d, cross) normalised is the half-angle quaternion, found without trigonometry. From x
  // onto y, d = 0 and c = (0, 0, 1), which gives 90 degrees about z.
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat facing(glm::vec3 dir) { return shortest_arc(glm::vec3(0.0f, -1.0f, 0.0f), dir); }

// The result is horizontal and at right angles to v. A vertical v has no such side: the length is
// 0, inv becomes infinite and the fallback is returned.
glm::vec3 across(glm::vec3 v, glm::vec3 fallback) {
  const glm::vec3 s(v.y, -v.x, 0.0f);
  const float inv = 1.0f / glm::length(s);
  if (!std::isfinite(inv) || !(inv > 0.0f)) return fallback;
  return s * inv;
}

std::uint16_t map_number(const FxContext& ctx) { return ctx.map ? ctx.map->record.map : 0; }

bool raised_ground_map(const FxContext& ctx) {
  const std::uint16_t map = map_number(ctx);
  return ctx.map && ((map >= 24 && map <= 29) || map == 36);
}

std::optional<std::uint8_t> tile_attribute(const FxContext& ctx, float x, float y) {
  if (!ctx.map) return std::nullopt;
  const float fx = std::floor(x / 100.0f);
  const float fy = std::floor(y / 100.0f);
  // Tested on floats before the cast, since converting a negative or NaN value to an unsigned
  // index is undefined. NaN fails the comparisons and gives nothing.
  if (!(fx >= 0.0f && fx <= 255.0f && fy >= 0.0f && fy <= 255.0f)) return std::nullopt;
  // Tiles are 100 units wide, stored row by row with 256 to a row: (250, 130) is column 2, row 1,
  // index 258.
  const std::size_t index = static_cast<std::size_t>(fx) + 256u * static_cast<std::size_t>(fy);
  const auto& grid = ctx.map->terrain.attributes;
  if (index >= grid.size()) return std::nullopt;
  return grid[index];
}

void push_ground_light(Scene& scene, float x, float y, glm::vec3 colour, float range) {
  scene.ground_lights.push_back(GroundLightRec{x, y, scene.current_tick, colour, range});
}

void push_ground_mark(Scene& scene, std::string_view texture, glm::vec3 centre, float size, glm::vec3 colour,
                      float angle) {
  scene.rings.push_back(GroundRing{texture, scene.current_tick, centre, size, colour, angle});
}

Sprite sprite_at(std::string_view texture, std::int32_t life, glm::vec3 pos, float size) {
  Sprite s;
  s.texture = texture;
  s.life = life;
  s.pos = pos;
  s.size = size;
  return s;
}

// The passed size of 1 is a placeholder that callers such as meteor_fire overwrite.
Sprite fire_strip(std::string_view texture, glm::vec3 pos) {
  Sprite s = sprite_at(texture, 24, pos, 1.0f);
  s.sheet = Sheet{4, 1, 23, 6};
  return s;
}

Sprite explosion_sheet(std::string_view texture, std::int32_t life, glm::vec3 pos, float size) {
  Sprite s = sprite_at(texture, life, pos, size);
  s.sheet = Sheet{4, 4, 20, 2};
  return s;
}

void sound_at(engine::World& world, std::string_view path, glm::vec3 point) {
  world.write(audio::SfxAt{std::string(path), point});
}

void throw_stone(FxContext& ctx, glm::vec3 point, std::uint8_t sub) {
  const std::string_view model = fx_rand_unit() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd";
  spawn_sprite_particle(ctx, model, point, sub, std::nullopt, 1.0f);
}

// The numbers here are byte offsets into the part: one byte at 2, then four-byte values from 4 to
// 16. Readers must use the same offsets and types, so change both sides together.
KindPart quake_crack_part(std::uint8_t sub, std::uint8_t shakes, float divisor, std::int32_t full_at,
                          std::int32_t fade_in_until, std::int32_t sink_below) {
  KindPart part = KindPart::of(FxKind::QuakeCrack, sub);
  part.set_u8(2, shakes).set_f32(4, divisor).set_i32(8, full_at).set_i32(12, fade_in_until).set_i32(16, sink_below);
  return part;
}

// With full_at 40, fade_in_until 30 and divisor 3, life 35 gives 0.5 and life 30 gives 1; below
// that, life 15 gives 1.5 / 3 = 0.5. The divisor must not be zero, and the result is not clamped.
float quake_crack_opacity(const KindPart& part, std::int32_t life) {
  const std::int32_t fade_in_until = part.i32(12);
  if (fade_in_until > 0 && life >= fade_in_until) return static_cast<float>(part.i32(8) - life) * 0.1f;
  return static_cast<float>(life) * 0.1f / part.f32(4);
}

}  // namespace orv::effects
