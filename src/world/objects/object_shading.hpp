#pragma once
// Map-object meshes: model folders and texture paths, the texture rule that decides how a mesh is
// drawn, the per-vertex shading, and the keys that merge meshes into batches and animated objects
// into shared sets.
#include "world/objects/object_lights.hpp"
#include "world/objects/object_tables.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::world {

// "Item" for 24000..24038; "Object{(type - 8000) / 200}" for 8000..15999 and
// "Object{(type - 16000) / 200}" for 16000..23999; else "Object{folder}".
std::string object_model_folder(std::uint32_t folder, std::uint16_t type);

// The texture name a mesh is drawn with: on folder 31 the second mesh of a type-12 object shows
// "flag.tga"; every other mesh its stored name.
std::string_view mesh_texture_name(std::uint32_t folder, std::uint16_t type, std::size_t mesh_index,
                                   std::string_view stored_name);

// How a drawn mesh is shaded: flat (the texture as is, one colour) and unshaded (no normal
// shading).
struct TextureRule {
  bool flat = false;
  bool unshaded = false;
  friend bool operator==(const TextureRule&, const TextureRule&) = default;
};

// The two 16-bit values a posed mesh carries: bit 0 of the first must be set for the mesh to be
// drawn; the second is matched against the look's mesh number.
struct MeshWords {
  std::uint16_t draw = 1;
  std::uint16_t number = 0;
};

// Nothing when the mesh is not drawn.
std::optional<TextureRule> texture_alpha_rule(const std::optional<ObjectLook>& look, std::size_t mesh_index,
                                              MeshWords words, std::string_view texture_name);

// A look with s6 = 1 whose s7 names this mesh shows it only through its chrome and fire copies.
bool mesh_only_in_copies(const std::optional<ObjectLook>& look, std::size_t mesh_index);

// The shading of a vertex: max(0.2, 0.4 + 0.8 k (1.3 n.x + 2 n.z)), n the turned normal.
float object_vertex_shade(glm::vec3 turned_normal, float scale);
// The shading of a shared set's vertex: max(0.2, 0.4 + 0.8 (n . v)).
float set_vertex_shade(glm::vec3 normal, glm::vec3 set_light);

// A per-instance vertex colour (alpha 1): flat: colour x look factor; unshaded: colour;
// else colour x shade; each channel capped at 1.
glm::vec3 object_vertex_colour(glm::vec3 colour, TextureRule rule, float look_factor, float shade);
// Shared-set colours: min(s, c) per channel, and min(1, s x c) per channel.
glm::vec3 shade_capped(float shade, glm::vec3 colour);
glm::vec3 shade_scaled(float shade, glm::vec3 colour);

// The market pieces 24100..24105 take the ground's light under each vertex: their shaded meshes'
// vertex colour is min(1, (ground light + look addition) x tint x shade), without seat brightening.
bool lit_by_ground_per_vertex(std::uint16_t type);
glm::vec3 ground_lit_vertex_colour(glm::vec3 ground_light, float light_add, glm::vec3 tint, float shade);

// The scene light (1.3, 0, 2) turned by the inverse of the rotation of the x and y angles and the
// z angle rounded to a quarter turn, times the rounded scale.
glm::vec3 set_light_vector(glm::vec3 angles_degrees, float rounded_scale);
// Each component of 8 v rounded to the nearest integer, halves away from zero.
glm::ivec3 quantised_light(glm::vec3 v);

struct SharedSetKey {
  float speed = 0.0f;
  std::uint8_t phase = 0;
  std::uint16_t type = 0;
  glm::ivec3 light{0};
  friend bool operator==(const SharedSetKey&, const SharedSetKey&) = default;
};

// Whether a mesh takes its type's moving look: flat with a pulsing look or a slide, or not flat,
// unshaded and a slide.
bool takes_moving_look(const std::optional<ObjectLook>& look, TextureRule rule);

// The look variant of a batch: pulse 2: |0.013 x + 0.031 y| truncated (saturating) and kept to its
// two low bits; pulse 1 with p4 set: the z angle wrapped to 0..360, / 45, clamped to 0..255;
// otherwise 0.
std::uint8_t look_variant(const ObjectLook& look, glm::vec3 position, float angle_z);

struct BatchKey {
  std::string texture;
  bool roof = false;
  bool as_is = false;       // the texture's own material (the flat flag)
  bool look = false;        // takes the type's moving look
  std::uint16_t type = 0;   // with a look only
  std::uint8_t variant = 0; // with a look only
  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

// The key of a mesh's batch (type and variant enter only with a look).
BatchKey batch_key(std::string texture, bool roof, TextureRule rule, const std::optional<ObjectLook>& look,
                   std::uint16_t type, glm::vec3 position, float angle_z);

// The light swing of the flickering lights that reach an object (lights with the animated-only
// flag do not count): for each with radius R above the horizontal distance d (tiles),
// swing x colour x (R - d) / R, swing = max(0, upper - baked strength). Nothing when none reaches.
std::optional<glm::vec3> flicker_swing(std::span<const FlickerLight> lights, glm::vec3 position);

}  // namespace orv::world

template <>
struct std::hash<orv::world::SharedSetKey> {
  std::size_t operator()(const orv::world::SharedSetKey& k) const noexcept;
};
template <>
struct std::hash<orv::world::BatchKey> {
  std::size_t operator()(const orv::world::BatchKey& k) const noexcept;
};
