/*
 * Answers how an object is treated from its folder and type, using fixed rules and no stored
 * state. Light and tint are resolved separately and joined by object_colour, with a fixed light
 * overriding both the terrain and the type's tint. Classification picks one of four treatments by
 * the first rule that matches, and the remaining functions reduce position, angle, scale and light
 * to the few values by which animated objects are grouped.
 */
#include "world/objects/object_classes.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::world {

std::optional<glm::vec3> fixed_light(std::uint32_t folder, std::uint16_t type) {
  if (folder == 31 && type == 12) return glm::vec3(1.0f, 1.0f, 1.0f);
  if (folder == 32 && type == 10) return glm::vec3(0.56f, 0.8f, 0.81f);
  if (folder == 35 && type == 36) return glm::vec3(0.4f, 0.4f, 0.4f);
  if (folder == 40 && type == 0) return glm::vec3(1.0f, 1.0f, 1.0f);
  return std::nullopt;
}

glm::vec3 type_tint(std::uint16_t type) {
  // The bands are tested from the top down, so these two exact types must precede the 24000 test,
  // which would otherwise give them a neutral tint.
  if (type == 24107) return {1.12f, 1.18f, 1.26f};
  if (type == 24108) return {0.68f, 0.66f, 0.62f};
  if (type >= 24000) return {1.0f, 1.0f, 1.0f};
  if (type >= 16000) return {1.06f, 1.0f, 0.9f};
  if (type >= 8000) return {0.72f, 0.9f, 1.3f};
  return {1.0f, 1.0f, 1.0f};
}

float animation_speed(std::uint32_t folder, std::uint16_t type, float scale) {
  switch (folder) {
    case 1:
      if (type == 90 || type == 96 || type == 97 || type == 150) return 0.3f;
      // Smaller objects move faster: scale 0.5 gives 0.8. The floor of 0.1 limits the speed to 4
      // and prevents division by zero.
      if (type == 0 || type == 1) return 0.4f / std::max(scale, 0.1f);
      break;
    case 8:
      if (type == 40) return 0.05f;
      break;
    case 9:
      if (type == 8) return 0.64f;
      break;
    case 34:
      if (type == 64) return 0.05f;
      break;
    case 39:
      if (type == 10) return 0.04f;
      if (type == 44) return 0.02f;
      break;
    default: break;
  }
  return 0.16f;
}

bool is_marked_object(std::uint32_t folder, std::uint16_t type) {
  switch (folder) {
    case 3: return type == 20 || type == 65 || type == 86 || type == 88;
    case 12: return type == 9 || type == 10 || type == 36;
    case 19: return type <= 5 || (type >= 13 && type <= 21) || (type >= 24 && type <= 35);
    case 32: return type == 27;
    case 40: return type == 0;
    default: return false;
  }
}

bool is_display_item_type(std::uint16_t type) {
  return type >= 24009 && type <= 24038 && !(type >= 24011 && type <= 24014);
}

bool is_roof_object(std::uint32_t folder, std::uint16_t type) {
  if (folder == 3) return type == 81 || type == 82 || type == 96 || type == 98 || type == 99;
  if (folder == 1) return type == 125 || type == 126;
  return false;
}

float look_light_factor(const std::optional<ObjectLook>& look) {
  return (look && look->pulse == Pulse::steady) ? look->p1 : 1.0f;
}

float look_light_add(const std::optional<ObjectLook>& look) { return look ? look->light_add : 0.0f; }

glm::vec3 object_light(std::uint32_t folder, std::uint16_t type, glm::vec3 terrain_light, float light_add) {
  // Returns before light_add is used, so a look's addition has no effect on an object with a fixed
  // light.
  if (auto fixed = fixed_light(folder, type)) return *fixed;
  return terrain_light + glm::vec3(light_add);
}

glm::vec3 object_tint(std::uint32_t folder, std::uint16_t type) {
  return fixed_light(folder, type) ? glm::vec3(1.0f) : type_tint(type);
}

glm::vec3 object_colour(glm::vec3 light, glm::vec3 tint, bool seat) {
  // The seat's 0.2 is added after the tint, so it stays the same on every channel, and the result
  // may exceed 1.
  return light * tint + glm::vec3(seat ? 0.2f : 0.0f);
}

TypeLights average_type_lights(std::span<const PlacedObject> objects, std::uint32_t folder,
                               const orv::terrain::Terrain& terrain) {
  // The first three components add up the light and w counts the objects. An entry exists only
  // once an object has been added, so the division below never meets a zero count; a type without
  // objects gets no average.
  std::unordered_map<std::uint16_t, glm::vec4> sums;
  for (const PlacedObject& o : objects) {
    const float add = look_light_add(object_look(folder, o.kind));
    const glm::vec3 light =
        object_light(folder, o.kind, orv::terrain::terrain_light_at(terrain, o.position.x, o.position.y), add);
    sums[o.kind] += glm::vec4(light, 1.0f);
  }
  TypeLights averages;
  for (const auto& [type, sum] : sums) averages[type] = glm::vec3(sum) / sum.w;
  return averages;
}

std::uint32_t shown_frames(std::uint32_t key_count, bool last_key_repeats) {
  // The test for zero keeps the unsigned subtraction from wrapping to a huge frame count.
  return (last_key_repeats && key_count > 0) ? key_count - 1 : key_count;
}

ObjectClass classify_object(std::uint32_t folder, std::uint16_t type, const ModelFacts& model) {
  // A display item whose model does not load falls through the later tests and ends as
  // per_instance.
  if (is_display_item_type(type) && model.loads) return ObjectClass::display_item;
  // Folder 40 type 0 is in the marked list but is excepted here, so its model's frames decide its
  // class.
  if (is_marked_object(folder, type) && !(folder == 40 && type == 0)) return ObjectClass::marked;
  const bool always_single = folder == 74 || folder == 75 || is_roof_object(folder, type) || (folder == 1 && type == 59);
  // Frames are counted without a repeated last key, so a model with two keys of which the last
  // repeats the first counts as still.
  if (always_single || !model.loads || model.frames < 2) return ObjectClass::per_instance;
  return ObjectClass::shared_animated;
}

std::optional<FirePoint> fire_point_for(std::uint32_t folder, std::uint16_t type) {
  if (folder == 3 && type == 30) return FirePoint{FireKind::pyre, 1.0f, 160.0f};
  if ((folder == 34 && type == 67) || (folder == 35 && (type == 57 || type == 71)) || (folder == 31 && type == 0) ||
      ((folder == 42 || folder == 43) && type == 3))
    return FirePoint{FireKind::pyre, 0.5f, 0.0f};
  if (folder == 38 && type == 61) return FirePoint{FireKind::pyre, 1.0f / 3.0f, 0.0f};
  if (folder == 65 && type == 36) return FirePoint{FireKind::pyre, 1.0f, 0.0f};
  if (folder == 75 && type == 79) return FirePoint{FireKind::brazier, 0.0f, 0.0f};
  return std::nullopt;
}

std::uint8_t shared_phase(float x, float y) {
  const float v = std::fabs(0.013f * x + 0.031f * y);
  std::uint32_t whole = 0;
  // Converting an out-of-range float to an integer is undefined, hence the cap before the cast.
  // The position (20250, 5600) gives 436.85, whole part 436, phase 0.
  if (v >= 4294967295.0f) whole = 4294967295u;
  else if (v > 0.0f) whole = static_cast<std::uint32_t>(v);  // NaN stays 0
  return static_cast<std::uint8_t>(whole % 4);
}

float shared_frame_offset(std::uint32_t key_count, bool last_key_repeats, std::uint8_t phase) {
  const std::uint32_t f = std::max<std::uint32_t>(shown_frames(key_count, last_key_repeats), 1);
  // Nine keys with a repeated last one show 8 frames, so phase 3 starts at frame 6.
  return static_cast<float>(f) * static_cast<float>(phase) * 0.25f;
}

// Successive sets get 0, about 0.0133 and about 0.0267, then 0 again, so neighbouring sets drift
// apart in speed.
float shared_speed_offset(std::size_t sets_made) { return static_cast<float>(sets_made % 3) * 0.04f / 3.0f; }

glm::vec3 type_light_ratio(const std::optional<glm::vec3>& average) {
  if (!average) return glm::vec3(2.31f);
  // The lower clamp limits the ratio to about 2.31, so a missing average is treated like the
  // darkest one; an average of 0.5 gives 2.
  return glm::vec3(1.0f) / glm::clamp(*average, glm::vec3(0.4329f), glm::vec3(1.0f));
}

// Halves round away from zero, so 45 becomes 90 and -45 becomes -90. The result is not wrapped:
// 350 becomes 360, which differs from 0 when compared as a key.
float quarter_turn(float degrees) { return std::round(degrees / 90.0f) * 90.0f; }

float quarter_octave_scale(float scale) {
  // Scale 0.9 gives n = -1 and so about 0.841. The floor of 0.1 keeps the logarithm finite for
  // zero or negative scales.
  const float n = std::round(4.0f * std::log2(std::max(scale, 0.1f)));
  return std::exp2(n / 4.0f);
}

}  // namespace orv::world
