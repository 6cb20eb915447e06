#pragma once
// Ground shadows of models. A model with Shadow casts a flattened copy of its meshes onto the
// ground, rebuilt every frame by the model update. Each shadow mesh is drawn by a pair of
// entities: the OnceDark mark (hidden until the shadow shows) and under it the ApplyDark pass,
// which darkens the ground by the darkest mark once per pixel. Untextured meshes share one
// shadow mesh; each texture with cut-outs gets a piece of its own, cut by the texture.
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/mesh.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace orv::assets {

// A shadow mesh cut by one texture.
struct ShadowPiece {
  engine::Entity entity;  // the mark entity of its pair
  std::optional<engine::Handle<engine::Image>> texture;
  engine::Handle<engine::Mesh> mesh;
};

struct Shadow {
  std::vector<ShadowPiece> pieces;
  std::optional<float> ground;  // a fixed ground height instead of the terrain (casts on every map)
  engine::Entity shadow_root = engine::Entity::null();  // the mark entity of the shared mesh
  std::optional<engine::Handle<engine::Mesh>> shared_mesh;
  float min_alpha = 0.0f;  // no shadow while the model's fade is below it
  float darkness = 1.0f;   // factor of the shadow's alpha
  float reach = 1.0f;      // factor of the alpha, and scale of the projection around its anchor
  bool enabled = true;
};

// Resource: the one ApplyDark material every shadow pair shares (made at start-up).
struct ApplyDarkMaterial {
  engine::Handle<Extended<ApplyDark>> handle;
};

// The standard ApplyDark material: white, blended, unlit, both sides, depth bias -200000.
Extended<ApplyDark> apply_dark_material();

// Spawns the pair under `parent`: the mark (mesh, OnceDark material, hidden) and, as its child,
// the apply pass (same mesh, ApplyDark material, inherited visibility); neither is frustum
// culled. Returns the mark: showing it shows the pair.
engine::Entity spawn_shadow_pair(engine::Commands& commands, engine::Entity parent,
                                 const engine::Handle<engine::Mesh>& mesh,
                                 const engine::Handle<OnceDarkMaterial>& mark,
                                 const engine::Handle<Extended<ApplyDark>>& apply);

// A new shadow mesh (three vertices at the origin: nothing drawn until the first rewrite) with
// its pair spawned under the model. Returns the mark entity and the mesh.
std::pair<engine::Entity, engine::Handle<engine::Mesh>> empty_shadow_part(
    engine::Commands& commands, engine::Assets<engine::Mesh>& meshes, engine::Entity model,
    const engine::Handle<OnceDarkMaterial>& mark, const engine::Handle<Extended<ApplyDark>>& apply);

// Height of the 256 x 256 grid at a world point by the shadows' triangle rule (tile = 100 units,
// clamped to tiles 0..254).
float grid_height_at(std::span<const float> heights, float x, float y);

// Rewrites a shadow mesh: the points as positions, the indices (empty: every three points make a
// triangle), every normal (0, 0, 1), every colour white with alpha strength x darkness x reach,
// the given texture coordinates (zeros when empty: then the normal, coordinates and colour are
// the mesh's constants). A mesh no longer in the store is left alone. False when it was not found.
bool refill_shadow_mesh(engine::Assets<engine::Mesh>& meshes, const engine::Handle<engine::Mesh>& mesh,
                        std::span<const glm::vec3> points, std::span<const glm::vec2> uvs,
                        std::span<const std::uint32_t> indices, float strength, float darkness, float reach);

// The rest of a shadow mesh whose positions are already written: normals (0, 0, 1), colours
// white at the alpha, the coordinates given; without them (or with a count that differs) these
// are the mesh's constants, coordinates zero, and its lists are emptied.
void finish_shadow_mesh(engine::Mesh& mesh, std::span<const glm::vec2> uvs, float alpha);

// A shadow corner (posed position p, hanging from link offset o, both in the model's space) on
// the ground, in the model's space: the model's placement (rotation, scale, translation), its
// inverse, the reach, the fixed ground height or else the height grid.
glm::vec3 project_shadow_vertex(const engine::Transform& model, float reach, std::optional<float> ground,
                                std::span<const float> heights, const glm::mat4& inverse, glm::vec3 p, glm::vec3 o);

// Maps where nothing casts a shadow on the terrain (10, 24 to 29, 36).
bool shadowless_map(std::uint16_t map);

// How strongly a model at height z over ground h casts: full at or above the ground, fading out
// over 120 units below it; times the model's alpha.
float shadow_strength(float ground, float z, float alpha);

// Post-update, first of the model chain: gives every Shadow its shared mesh and one piece per
// distinct texture among its model's texture keys. Pieces are never removed.
void add_textured_shadow_pieces(engine::World& world);

}  // namespace orv::assets
