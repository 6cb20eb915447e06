#pragma once
// One item model drawn on its own: lying on the ground, placed among a map's objects, or shown
// in a window's preview. No skeleton, parts or blades: one model posed once, one child entity per
// drawn mesh and one per shine pass over a mesh, each carrying what the item shine system needs
// to recolour it every frame (StillShine).
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/models/look_spec.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace orv::assets {

// A fixed colour and orientation of an item's parts (ground items and map objects).
struct OwnLook {
  Rgb colour{1.0f, 1.0f, 1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One shining mesh part of an item model.
struct StillShine {
  std::optional<OwnLook> own_look;             // none in window previews
  std::optional<UvMode> pass;                  // the shine pass it draws; none: the plain mesh
  std::vector<std::uint8_t> hidden_triangles;  // a pass's small detached pieces, one flag per triangle
  std::vector<glm::vec3> normals;              // as built, one per vertex
  std::vector<glm::vec2> uvs;                  // as built, one per vertex
  LookSpec look;                               // the item's look as drawn loose
  float alpha = 1.0f;                          // the recipe's mesh alpha; 1 for a pass
  bool keep_coordinates = false;  // a masked pass draws the mesh's own texture on its own coordinates
  TextureRule rule = TextureRule::Plain;  // of the mesh's texture
};

// Items lying on the ground and placed in the world. Meshes an item shown loose leaves out (skin,
// hair and level meshes, those outside its drawn-mesh list, mesh 2 of item (9, 18)) are skipped
// with their passes; a hidden mesh is not drawn but its passes are. A mesh drawn below alpha 1
// takes the blended copy of its material. Returns the spawned children in spawn order.
std::vector<engine::Entity> build_item_look(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                                            const bmd::BmdModel& model, const std::filesystem::path& folder,
                                            std::span<const glm::mat4> bones, const LookSpec& spec, const Rgb& light,
                                            const glm::quat& rotation);

// The same for a window's preview: every child is drawn on the given render layers, has no own
// look, and a mesh below alpha 1 takes the coverage copy of its material.
std::vector<engine::Entity> build_item_look_preview(AssetContext& ctx, engine::Commands& commands,
                                                    engine::Entity parent, const bmd::BmdModel& model,
                                                    const std::filesystem::path& folder,
                                                    std::span<const glm::mat4> bones, const LookSpec& spec,
                                                    engine::RenderLayers layers);

}  // namespace orv::assets
