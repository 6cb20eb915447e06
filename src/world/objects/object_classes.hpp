#pragma once
// How the map builder treats each object: its class, light, tint, animation speed, fire points
// and the numbers that group animated objects into shared sets.
#include "orv/terrain/terrain.hpp"
#include "world/objects/object_tables.hpp"
#include "world/objects/placement.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

namespace orv::world {

// A light that replaces the terrain light for every object of the (folder, type).
std::optional<glm::vec3> fixed_light(std::uint32_t folder, std::uint16_t type);

// The colour tint of a type (objects with a fixed light take (1, 1, 1) instead).
glm::vec3 type_tint(std::uint16_t type);

// Frames per step of the animation clock (0.16 unless listed).
float animation_speed(std::uint32_t folder, std::uint16_t type, float scale);

bool is_marked_object(std::uint32_t folder, std::uint16_t type);

// Types 24009..24038 except 24011..24014 stand for display items (map 2's market).
bool is_display_item_type(std::uint16_t type);

// Roof objects: folder 3 types 81, 82, 96, 98, 99 and folder 1 types 125, 126.
bool is_roof_object(std::uint32_t folder, std::uint16_t type);

// The light of a type's moving look: the multiplier (a steady look's level, else 1) and the
// addition (its light_add), both neutral without a look.
float look_light_factor(const std::optional<ObjectLook>& look);
float look_light_add(const std::optional<ObjectLook>& look);

// The light that falls on an object: the fixed light, else the terrain's light plus the look's
// addition; the tint that goes with it.
glm::vec3 object_light(std::uint32_t folder, std::uint16_t type, glm::vec3 terrain_light, float light_add);
glm::vec3 object_tint(std::uint32_t folder, std::uint16_t type);
// light x tint, plus 0.2 on every channel for a seat or lean spot.
glm::vec3 object_colour(glm::vec3 light, glm::vec3 tint, bool seat);

// The average light per object type over the map's objects (the terrain light of the map as
// built, plus the look's addition, or the fixed light).
using TypeLights = std::unordered_map<std::uint16_t, glm::vec3>;
TypeLights average_type_lights(std::span<const PlacedObject> objects, std::uint32_t folder,
                               const orv::terrain::Terrain& terrain);

enum class ObjectClass : std::uint8_t { display_item, marked, per_instance, shared_animated };

// What the builder knows of an object's model when it classifies it.
struct ModelFacts {
  bool loads = false;          // the model file exists and reads
  std::uint32_t frames = 0;    // frames of the first action (one less when its last key repeats)
};

// The class of an object; display items need a model that loads.
ObjectClass classify_object(std::uint32_t folder, std::uint16_t type, const ModelFacts& model);

// The frames an action shows: its key count, one less when its last key repeats the first.
std::uint32_t shown_frames(std::uint32_t key_count, bool last_key_repeats);

enum class FireKind : std::uint8_t { pyre, brazier };

struct FirePoint {
  FireKind kind = FireKind::pyre;
  float strength = 1.0f;  // pyres only
  float raise = 0.0f;     // units above the object's position
};
std::optional<FirePoint> fire_point_for(std::uint32_t folder, std::uint16_t type);

// Numbers of a shared animated object.
// Phase: the whole part of |0.013 x + 0.031 y| (saturating to 32 bits) modulo 4.
std::uint8_t shared_phase(float x, float y);
// The frame a new set starts posed at: f x phase x 0.25, f the shown frames of action 0 (at
// least 1), so the four phases of a type run a quarter of the action apart.
float shared_frame_offset(std::uint32_t key_count, bool last_key_repeats, std::uint8_t phase);
// Frames per second of a set: the animation speed x 25.
constexpr float shared_frames_per_second(float speed) { return speed * 25.0f; }
// ((sets made so far) mod 3) x 0.04 / 3.
float shared_speed_offset(std::size_t sets_made);
// 1 / clamp(average light, 0.4329, 1.0) per channel; 2.31 per channel without an average.
glm::vec3 type_light_ratio(const std::optional<glm::vec3>& average);
// The angle rounded to the nearest multiple of 90 degrees.
float quarter_turn(float degrees);
// 2^(n / 4), n the integer nearest to 4 log2(max(scale, 0.1)).
float quarter_octave_scale(float scale);

}  // namespace orv::world
