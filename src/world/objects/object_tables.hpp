#pragma once
// The built-in map-object tables, looked up by the map's folder number and the object's type:
// model files, moving looks, object light rows, and the footprint helper that places a model.
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::world {

// The model path of an object, not checked against the folder's model lists: special models,
// borrowed types (8000..23999: type k of folder f as 8000 or 16000 + 200 f + k), the folder-1
// kind names, else "Object{N}/Object{type+1:02}.bmd" ("object" in folder 3 from type 118).
// Nothing for types of 32768 and above, and for folder-1 types outside every kind.
std::optional<std::string> object_model_path(std::uint32_t folder, std::uint16_t type);

// The model file the folder really has: the special models; nothing for 24039..24099 and above
// 24108; borrowed types rewritten first; folder 1 by its kinds, folder 75 by its list, the checked
// folders by their bound and list; every other folder has no models.
std::optional<std::string> object_model_file(std::uint32_t folder, std::uint16_t type);

// The types 8000..23999 borrow type (t mod 8000) mod 200 of folder (t mod 8000) / 200.
struct FolderType {
  std::uint32_t folder = 0;
  std::uint16_t type = 0;
};
FolderType borrowed_folder_type(std::uint32_t folder, std::uint16_t type);

enum class LookKind : std::uint32_t { blend_light = 0, texture_slide = 1 };
enum class Pulse : std::uint32_t { steady = 0, sine = 1, random = 2 };

// How the objects of a type are lit and which moving look their meshes take.
struct ObjectLook {
  LookKind kind = LookKind::blend_light;
  float period_ms = 0.0f;  // a texture slide starts over after this time
  float u_speed = 0.0f;    // texture-coordinate change per millisecond
  float v_speed = 0.0f;
  Pulse pulse = Pulse::steady;
  float p1 = 1.0f, p2 = 0.0f, p3 = 0.0f, p4 = 0.0f;  // steady: p1; sine: rate, amplitude, mean, phase; random: p1..p2
  float light_add = 0.0f;                               // added to the terrain light of the type's objects
  std::array<std::uint8_t, 8> select{};                 // s0..s7: which meshes take the look
  bool curtain = false;                                 // looked meshes also become weather curtains
};

std::optional<ObjectLook> object_look(std::uint32_t folder, std::uint16_t type);

// One light an object carries; see bake_object_lights for how each field is used.
struct ObjectLight {
  std::uint32_t kind = 0;  // 0..3
  float a = 0.0f, b = 0.0f, c = 0.0f;
  float param = 0.0f;  // passed on to the flickering lights unchanged
  glm::vec3 offset{0.0f};  // in the object's own frame, before scaling
  glm::vec3 colour{0.0f};  // may be negative (darkens)
  float radius_base = 0.0f;       // tiles
  float radius_per_scale = 0.0f;  // tiles per unit of object scale
  bool torch = false;
  bool animated_only = false;  // never baked; lit per frame only (the enhanced look's lights)
};

std::span<const ObjectLight> object_lights_for(std::uint32_t folder, std::uint16_t type);

// Against a wall: the wall direction as (cos, sin).
struct WallDirection {
  float g = 1.0f;
  float h = 0.0f;
};

// The offset that puts a model's footprint at the origin. Without a wall: z = base height −
// lowest z, and x, y = minus the middle of the x and y ranges when centring (else 0). Against a
// wall: the far side in the wall direction at the origin, centred across it, standing on z = 0.
// No vertices give no offset.
glm::vec3 footprint_offset(std::span<const glm::vec3> vertices, std::optional<WallDirection> wall,
                           float base_height, bool centre);

}  // namespace orv::world
