/*
 * Appends lights, rings and sprites to the scene's lists, reaches the model entity of an effect,
 * and turns direction vectors. Lights and rings are stamped with scene.current_tick, so that must
 * already hold the running tick. The opacity setter goes through model_transform first, and
 * spread_about chains the two turning functions.
 */
#include "effects/kind_helpers_a.hpp"

#include "effects/spawn.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain.hpp"
#include "world/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::effects {

// The result stays below 1: a draw of 25000 leaves 5000 and gives 0.5, and 9999 gives 0.9999.
float unit_of_draw(std::uint32_t draw) { return static_cast<float>(draw % 10000u) / 10000.0f; }

void push_ground_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range) {
  scene.ground_lights.push_back(GroundLightRec{at.x, at.y, scene.current_tick, colour, range});
}

void push_ground_ring(Scene& scene, std::string_view texture, glm::vec3 centre, float size, glm::vec3 colour,
                      float angle) {
  scene.rings.push_back(GroundRing{texture, scene.current_tick, centre, size, colour, angle});
}

// Life 20 gives 0, raised to 1 by the floor; life 19 gives 15 and life 10 gives 150. Longer lives
// come out negative and are held at 1 too.
float magic_mark_size(std::int32_t life) { return std::max(15.0f * (20.0f - static_cast<float>(life)), 1.0f); }

float ground_at(const FxContext& ctx, float x, float y) {
  if (!ctx.map) return 0.0f;
  return terrain::terrain_height_at(ctx.map->terrain, x, y);
}

engine::Transform* model_transform(engine::World& world, std::optional<engine::Entity> model) {
  if (!model || !world.alive(*model)) return nullptr;
  return world.get_mut<engine::Transform>(*model);
}

// A non-null transform proves that the optional is set and its entity alive, so the dereference is
// valid.
void set_opacity_if_placed(engine::World& world, std::optional<engine::Entity> model, float x) {
  if (model_transform(world, model)) set_model_opacity(world, *model, x);
}

void spawn_stone(FxContext& ctx, glm::vec3 point, std::uint8_t sub) {
  const char* path = fx_rand_unit() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd";
  spawn_sprite_particle(ctx, path, point, sub, std::nullopt, 1.0f);
}

// Size starts between 1.28 and 1.91. Four frames of six ticks fill the life of 24 exactly.
Sprite fire_sheet(glm::vec3 pos, glm::vec3 colour) {
  Sprite s;
  s.texture = "Effect/Fire01.OZJ";
  s.sheet = Sheet{4, 1, 23, 6};
  s.life = 24;
  s.pos = pos;
  s.damping = 1.0f;
  s.rise = 0.0f;
  s.rise_accel = 0.04f;
  s.size = 1.28f + 0.63f * fx_rand_unit();
  s.grow = -0.04f;
  s.angle = 360.0f * fx_rand_unit();
  s.spin = 5.0f;
  s.colour = colour;
  return s;
}

void push_explosion_sheet(Scene& scene, glm::vec3 at, float size) {
  scene.blast_points.push_back(at);
  Sprite s;
  s.texture = "Effect/Explotion01.OZJ";
  s.sheet = Sheet{4, 4, 20, 2};
  s.life = 20;
  s.pos = at;
  s.size = size;
  s.colour = glm::vec3(1.0f);
  push_sprite(scene, s);
}

// Positive degrees turn x toward y: (1, 0, 0) by 90 becomes (0, 1, 0). z is kept.
glm::vec3 turn_about_z(glm::vec3 v, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// angleAxis does not normalise its axis, so one of another length would distort the result.
glm::vec3 turn_about(glm::vec3 v, glm::vec3 axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis) * v;
}

// The side comes from the axis before the turn by `a`. For axis (0, -1, 0), a = 0 and b = 90 the
// side is (-1, 0, 0) and the result points straight up, (0, 0, 1).
glm::vec3 spread_about(glm::vec3 axis, float a, float b) {
  glm::vec3 side(axis.y, -axis.x, 0.0f);
  const float len = glm::length(side);
  // A vertical axis has no horizontal side, so x stands in. The isfinite test also catches lengths
  // so small that their reciprocal overflows.
  side = (len > 0.0f && std::isfinite(1.0f / len)) ? side / len : glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 d = turn_about(turn_about_z(axis, a), side, b);
  const float dl = glm::length(d);
  return (dl > 0.0f && std::isfinite(1.0f / dl)) ? d / dl : axis;
}

}  // namespace orv::effects
