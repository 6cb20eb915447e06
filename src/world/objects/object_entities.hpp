#pragma once
// What the object pass of the world builder leaves for the per-frame world systems: the shared
// animated sets with their near and far meshes, relit meshes and the relighting records, roof
// batches, the moving looks, and the shared chrome, glaze and fire materials.
#include "orv/models/bmd_model.hpp"
#include "world/components.hpp"
#include "world/objects/object_tables.hpp"
#include "world/objects/seats.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::world {

// A child mesh of a shared set's object: the set's posed (near) mesh and its still (far) mesh,
// and the object's position. The entity starts with the far mesh.
struct Wake {
  MeshHandle near;
  MeshHandle far;
  glm::vec2 position{0.0f};
};

// Set mesh record kinds.
enum class SetMeshKind : std::uint8_t { white = 0, shaded = 1, fire = 2, chrome_tinted = 3, chrome = 4 };

// One posed mesh of a shared set.
struct SetMesh {
  MeshHandle near;
  std::size_t mesh_index = 0;
  SetMeshKind kind = SetMeshKind::shaded;
  std::uint8_t chrome_choice = 0;
  glm::vec3 colour{1.0f};
};

// A shared animated set: the objects of one type shaded alike share their posing and meshes.
struct SharedAnim {
  std::vector<SetMesh> meshes;
  std::vector<glm::vec2> positions;  // of the set's objects, in object order
  orv::bmd::SharedBmd model;
  double time = 0.0;
  float frames_per_second = 0.0f;    // speed x 25
  float frame_offset = 0.0f;
  float speed_offset = 0.0f;
  glm::vec3 light{0.0f};             // the set light vector of its first object
  std::uint32_t count = 0;           // loops played
  bool sled_dog = false;             // folder 3, type 103
  // Playing state.
  std::size_t action = 0;
  float frame = 0.0f;
  float accumulator = 0.0f;
};

// A relit object's mesh: its material, the object's position, its light divided by its tint, the
// look's light addition and the levels (16, 16, 16).
struct Relit {
  MaterialHandle material;
  glm::vec2 position{0.0f};
  glm::vec3 light{0.0f};
  float light_add = 0.0f;
  glm::u8vec3 levels{16, 16, 16};
};

// A roof batch: its material's alpha mode as copied, its opacity and whether it is hidden.
struct Roof {
  std::int32_t alpha_kind = 0;
  float alpha_cutoff = 0.5f;
  float opacity = 1.0f;
  bool hidden = false;
};

// One animated material: a pulsing blend light, a sliding texture or a stretching curtain.
struct MovingLook {
  LookKind kind = LookKind::blend_light;
  float period_ms = 0.0f;
  float u_speed = 0.0f;
  float v_speed = 0.0f;
  MaterialHandle material;
  std::int32_t pulse = -1;  // -1: does not pulse
  float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f, p4 = 0.0f;
  glm::vec3 base{1.0f};
  float phase_degrees = 0.0f;
  std::uint32_t seed = 0;
  bool curtain = false;
};

// The map's moving looks, replaced on every build.
struct MovingLooks {
  std::vector<MovingLook> entries;
};

// The chrome materials with their tinted copies, the sea's glaze material and the fire material,
// which the sheen animation moves.
struct SheenMaterials {
  std::vector<MaterialHandle> chrome;
  std::optional<MaterialHandle> glaze;
  std::optional<MaterialHandle> fire;
};

// A per-instance object the dynamic light can brighten.
struct RelitObject {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::uint8_t> meshes;  // which of its type's meshes take part
  glm::vec3 position{0.0f};
  float scale = 1.0f;
  glm::vec3 baked{0.0f};
  float light_add = 0.0f;
  std::uint16_t type = 0;
};

// A mesh of an object type in model space, as the relighting draws it.
struct RelitMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::string texture;
};

struct Overlay {
  engine::Entity entity;
  MeshHandle mesh;
};

struct RelitObjects {
  std::vector<RelitObject> objects;
  std::unordered_map<std::uint16_t, std::vector<RelitMesh>> meshes;  // by object type
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::uint32_t>> by_tile;
  std::map<std::string, Overlay> overlays;  // by texture path
  std::uint64_t burst_count = 0;
  float burst_add = 0.0f;
};

// The operable object under the pointer (a seat or lean spot), when any, with the cursor picture
// it shows; the player's pointer system keeps it.
struct HoveredOperate {
  std::optional<glm::vec3> position;
  std::optional<SeatSpot> spot;
  std::string cursor;  // "CursorSitDown.ozt" or "CursorLeanAgainst.ozt"
  friend bool operator==(const HoveredOperate&, const HoveredOperate&) = default;
};

// The tile an object is indexed under: position / 100 truncated toward zero (NaN 0, saturating).
std::int32_t truncated_tile(float world);

// The light level of a colour: each channel capped at 1, x 16, rounded (halves away from zero).
glm::u8vec3 light_level(glm::vec3 colour);
inline glm::vec3 level_colour(glm::u8vec3 level) { return glm::vec3(level) * 0.0625f; }

}  // namespace orv::world

namespace orv::ambience {
// A falling water or weather sheet that the ambience animates; the builder marks the flat meshes
// of looks with the curtain flag.
struct Curtain {
  std::uint8_t state = 0;
};
}  // namespace orv::ambience
