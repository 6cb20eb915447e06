#pragma once
// Cloth: capes, robes and streamers simulated as grids of particles, pinned along a line below a
// bone of the posed model, pushed by a shared wind and gusts, held by links, kept off the body by
// spheres on bones, drawn as grid meshes rewritten every frame with a flattened copy on the
// ground as their shadow. Simulated in the map frame (z up, a tile is 100 units); meshes are
// written in the model's local frame.
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"
#include "orv/models/bmd_model.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class App;
class World;
struct Mesh;
}  // namespace engine

namespace orv::cloth {

// A sphere on a bone: its centre is the bone-space point (c, -b, a); the radius is not scaled.
struct ClothCollider {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float radius = 0.0f;
  std::uint64_t bone = 0;
};

enum ClothShape : std::uint8_t { kCurved = 1, kFlat = 2, kTapered = 4 };
enum ClothMotion : std::uint8_t { kGustMask = 3, kSteadyLift = 1, kRandomLift = 2, kHeavy = 4, kAdditive = 0x20 };
inline constexpr std::uint8_t kGlowing = 0x40;

struct ClothSpec {
  std::string texture;  // game-data path
  std::vector<ClothCollider> colliders;
  std::uint64_t attach_bone = 0;
  std::uint64_t columns = 0;
  std::uint64_t rows = 0;
  float width = 0.0f;   // of a full row
  float length = 0.0f;  // top row to bottom row
  float across_offset = 0.0f;
  float depth_offset = 0.0f;
  float height_offset = 0.0f;
  std::uint8_t shape = 0;
  std::uint8_t motion = 0;
  std::uint8_t glow = 0;
  std::uint8_t gust_base = 0;   // hundredths
  std::uint8_t gust_range = 0;  // hundredths

  std::uint8_t gust_mode() const { return motion & kGustMask; }
  bool additive_look() const { return (motion & kAdditive) != 0 || glowing(); }
  bool glowing() const { return (glow & kGlowing) != 0; }
};

// The five built-in rows, in their order (row 1 first).
std::span<const ClothSpec> cloth_specs();
// attach_bone x 1000 + columns x 10 + rows.
std::uint64_t cloth_key(const ClothSpec& spec);

struct ClothLink {
  float min = 0.0f;  // 0.8 x rest
  float rest = 0.0f;
  std::uint16_t a = 0;
  std::uint16_t b = 0;
  std::uint8_t spring = 0;
  std::uint8_t project = 0;
  std::uint8_t limit = 0;
};

struct ClothPiece {
  std::vector<glm::vec3> positions;  // row by row from the pinned top row
  std::vector<glm::vec3> velocities;
  std::vector<glm::vec3> accelerations;
  std::vector<glm::vec3> sums;  // corrections gathered in a pass
  std::vector<std::uint8_t> counts;
  std::vector<ClothLink> links;
  ClothSpec spec;
  engine::Handle<engine::Mesh> mesh;
  engine::Entity mesh_entity = engine::Entity::null();
  engine::Handle<engine::Mesh> shadow_mesh;
  engine::Entity shadow_entity = engine::Entity::null();
};

struct ClothGlow {
  glm::vec3 position{0.0f};  // map frame
  float size = 0.0f;
  float strength = 0.0f;
};

// On a model wearing cloth: its pieces and this frame's glow points.
struct Cloth {
  std::vector<ClothPiece> pieces;
  std::vector<ClothGlow> glows;
};

// The system's wind and its random generator (xorshift32; 0 is replaced on first use).
struct ClothWind {
  float wind = 0.0f;
  std::uint32_t state = 0;
};

// A draw in [0, 1): (x mod 10000) / 10000 after one xorshift32 step.
float cloth_random(ClothWind& wind);

// ---- per frame

struct ClothFrame {
  float s = 0.0f;       // min(25 x delta, 1)
  float h = 0.0f;       // substep length, 0.005 x s
  float wind = 0.0f;    // after this frame's change
  float pulse = 0.0f;   // 0.4 + 0.1 sin(elapsed)
  std::int64_t gust_seed = 0;
  bool log_tick = false;  // a 5 s mark passed in this frame
  bool zaldrin = false;   // the castle maps wear no cloth
};

// Moves the wind by one draw and computes the frame's values.
ClothFrame begin_cloth_frame(ClothWind& wind, float delta, double elapsed, std::uint16_t map);

// ---- which rows a model wears

struct ClothWearer {
  bool monster_77 = false;         // a monster actor of class 77
  std::optional<std::int32_t> class_code;  // of the character (an actor drawn as a player, or the hero)
  bool armour_empty = false;       // the character's armour slot is empty
  bool wears_robe = false;         // a part made from the item of group 13, index 30
  bool has_parts = false;
};

// Indices into cloth_specs() in wearing order; rows whose attach bone the model lacks are left out.
std::vector<std::size_t> choose_cloth_rows(const ClothWearer& wearer, bool zaldrin, const bmd::BmdModel& model);

// Whether the model's skeleton has that bone.
bool has_bone(const bmd::BmdModel& model, std::uint64_t bone);

// ---- building and simulating a piece

// Rest layout in the map frame: the model-frame grid under the attach bone's posed position,
// through the model's matrix (scale, rotation, translation).
std::vector<glm::vec3> cloth_rest_layout(const ClothSpec& spec, glm::vec3 bone_position, const glm::mat4& model);

// Appends a link whose rest is the rest-layout distance of a and b (model frame) times `scale_x`.
void push_cloth_link(std::vector<ClothLink>& links, std::span<const glm::vec3> layout, float scale_x,
                     std::uint16_t a, std::uint16_t b, bool spring, bool project, bool limit);

// A piece laid out at rest with its links (no meshes yet).
ClothPiece build_cloth_piece(const ClothSpec& spec, glm::vec3 bone_position, const glm::mat4& model, float scale_x);
// Lays the piece out anew, velocities zero.
void lay_out_cloth(ClothPiece& piece, glm::vec3 bone_position, const glm::mat4& model);

// The mesh of a grid: positions at the origin, normals +z, white colours, texture coordinates by
// cloth_grid_uv and two triangles per cell.
engine::Mesh cloth_grid_mesh(std::size_t columns, std::size_t rows);
glm::vec2 cloth_grid_uv(std::size_t column, std::size_t row, std::size_t columns, std::size_t rows);

struct ClothSphere {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

std::vector<ClothSphere> cloth_colliders_world(std::span<const ClothCollider> colliders,
                                               std::span<const glm::mat4> bones, const glm::mat4& model);

// The pinned top line in the map frame, through the attach bone's posed matrix and the model.
std::vector<glm::vec3> cloth_top_line(const ClothSpec& spec, const glm::mat4& attach_bone, const glm::mat4& model);

struct ClothPose {
  std::vector<glm::vec3> top;
  std::vector<ClothSphere> colliders;
  glm::vec3 wind_dir{0.0f, 1.0f, 0.0f};
};

// One substep; true when a limit link stretched past 20 x its rest (the piece is torn).
bool cloth_substep(ClothPiece& piece, const ClothPose& pose, const ClothFrame& frame, ClothWind& wind);
inline constexpr int kClothSubsteps = 5;
// The frame's substeps; true when the piece tore (the rest of them are dropped).
bool simulate_cloth_piece(ClothPiece& piece, const ClothPose& pose, const ClothFrame& frame, ClothWind& wind);

// ---- writing out

// Positions into the model's local frame (`inverse` of its matrix) and the vertex colours.
void write_cloth_mesh(const ClothPiece& piece, const glm::mat4& inverse, float alpha, float pulse, engine::Mesh& mesh);

// Where a shadow lies: the model's fixed shadow height, else the terrain's height grid (256 x 256,
// empty when unknown), else the model's own height.
struct ClothGround {
  std::optional<float> fixed;
  std::span<const float> heights;
  float model_height = 0.0f;
  float at(float x, float y) const;
};

// A cloth point laid on the ground away from the light: (x', y') of the shadow.
glm::vec2 cloth_shadow_point(glm::vec3 p, glm::vec3 model_position);

// The shadow: every vertex laid on the ground 5 units up, in local coordinates.
void write_cloth_shadow(const ClothPiece& piece, const glm::mat4& inverse, glm::vec3 model_position,
                        const ClothGround& ground, engine::Mesh& mesh);

// Appends the piece's glow points (glowing cloth only).
void append_cloth_glows(const ClothPiece& piece, float pulse, float alpha, std::vector<ClothGlow>& out);

// The mean of the last row minus the mean of the top row.
glm::vec3 cloth_hem_offset(const ClothPiece& piece);

// ---- the system

// PostUpdate, after the models are posed and lit, before transforms propagate.
void cloth_system(engine::World& world);

struct ClothPlugin {
  void build(engine::App& app);
};

}  // namespace orv::cloth
