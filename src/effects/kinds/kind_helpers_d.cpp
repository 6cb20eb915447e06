/*
 * Gives the kind steps their model access, light, sprite and ribbon records, and direction maths.
 * The model functions work on the entity in fx.second and do nothing, or return null or false,
 * when it is absent. Record builders only fill a value and return it, while push_light appends to
 * the scene at once, stamped with its current tick.
 */
#include "effects/kinds/kind_helpers_d.hpp"

#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace orv::effects {

float pass_unit(const FxPass& pass) { return static_cast<float>(pass.draw % 10000u) / 10000.0f; }

engine::Transform* model_transform(engine::World& world, const Fx& fx) {
  if (!fx.second || !world.alive(*fx.second)) return nullptr;
  return world.get_mut<engine::Transform>(*fx.second);
}

// Uses the const lookup, so asking does not mark the Transform as changed the way model_transform
// can.
bool has_model(const engine::World& world, const Fx& fx) {
  return fx.second && world.alive(*fx.second) && world.has<engine::Transform>(*fx.second);
}

void give_model_opacity(engine::World& world, const Fx& fx, float x) {
  if (!has_model(world, fx)) return;
  set_model_opacity(world, *fx.second, std::isnan(x) ? 0.0f : x);
}

void push_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range) {
  scene.ground_lights.push_back(GroundLightRec{at.x, at.y, scene.current_tick, colour, range});
}

Sprite sprite_of(std::string_view texture, std::int32_t life, glm::vec3 pos) {
  Sprite s;
  s.texture = texture;
  s.life = life;
  s.pos = pos;
  return s;
}

Sheet fire_sheet() { return Sheet{4, 1, 23, 6}; }

// Fields not set here keep Joint's defaults; callers change them on the returned copy before
// queuing it.
Joint joint_of(JointKind kind, std::string_view texture, std::string_view head_texture, std::uint64_t max_points,
               float width, glm::vec3 colour, std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed) {
  Joint j;
  j.kind = kind;
  j.texture = texture;
  j.head_texture = head_texture;
  j.max_points = max_points;
  j.width = width;
  j.colour = colour;
  j.life = life;
  j.head = head;
  j.direction = direction;
  j.speed = speed;
  return j;
}

// (3, 4, 0) has inv 0.2 and gives (0.6, 0.8, 0). A zero vector makes inv infinite, and one so long
// that its dot product overflows makes it 0; both take the fallback.
glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback) {
  const float inv = 1.0f / std::sqrt(glm::dot(v, v));
  if (!std::isfinite(inv) || inv <= 0.0f) return fallback;
  return v * inv;
}

// Neither input is normalised here, so both must be unit length: the dot product is compared with
// 1 and -1 as a cosine.
glm::quat turn_onto(glm::vec3 from, glm::vec3 to) {
  const float d = glm::dot(from, to);
  if (d >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (d <= -1.0f + 1e-6f) {
    glm::vec3 axis = glm::cross(from, glm::vec3(1.0f, 0.0f, 0.0f));
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(from, glm::vec3(0.0f, 1.0f, 0.0f));
    axis = glm::normalize(axis);
    // A half turn has w = cos(90 degrees) = 0 and the unit axis as its vector part, so it is
    // written directly.
    return glm::quat(0.0f, axis.x, axis.y, axis.z);
  }
  const glm::vec3 axis = glm::cross(from, to);
  // Adding 1 to the cosine halves the angle once normalised; the returns above keep this sum away
  // from zero.
  return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

}  // namespace orv::effects
