#pragma once
// The one way builders reach the asset stores and the caches: meshes, standard materials,
// images, alpha-tested materials and Cache, all writable, taken together for one system's run.
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace orv::assets {

struct AssetContext {
  engine::Assets<engine::Mesh>& meshes;
  engine::Assets<engine::StandardMaterial>& materials;
  engine::Assets<engine::Image>& images;
  engine::Assets<AlphaTestMaterial>& alpha_tested;
  Cache& cache;
};

// The context, or nothing when a store or Cache is missing (before the renderer or the assets
// plugin is built): the first missing field is logged once per system as
// "<system>::<field> Resource does not exist", and the system should do nothing this run.
std::optional<AssetContext> asset_context(engine::World& world, std::string_view system);

}  // namespace orv::assets
