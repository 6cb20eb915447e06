#pragma once
// The asset caches: every model file and texture is read once per run and every shared material
// made once per key, failures remembered too. Only ever added to; one system at a time uses it
// (through the asset context), so nothing here locks.
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/asset_id.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "orv/models/bmd_files.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace orv::assets {

using StandardMaterialHandle = engine::Handle<engine::StandardMaterial>;

// A texture as loaded: its image, its size as read (before any 3x enlargement), and whether it
// came from a file with its own alpha (OZT).
struct LoadedTexture {
  engine::Handle<engine::Image> image;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool alpha = false;
};
// Loaded, or remembered as missing (nothing).
using TextureEntry = std::optional<LoadedTexture>;

// The texture map's key. `nearest`: nearest minification and no high-resolution copy (model
// textures); derived images use the source path with the extension "add", "mask", "clamp",
// "inv" or "scr", so they never meet a real file.
struct TextureKey {
  std::string path;
  bool nearest = false;
  friend bool operator==(const TextureKey&, const TextureKey&) = default;
};

struct TextureKeyHash {
  std::size_t operator()(const TextureKey& key) const noexcept {
    return std::hash<std::string>{}(key.path) ^ (key.nearest ? 0x9e3779b97f4a7c15ull : 0u);
  }
};

struct Cache {
  bmd::BmdCache models;  // full model path -> model, or null for a missing or refused file
  std::unordered_map<TextureKey, TextureEntry, TextureKeyHash> textures;
  // By text key: "glow:" + sampling + ":" + path, "opaque:" + path, "mask:" + path, "edge:" + path,
  // or a texture path.
  std::unordered_map<std::string, StandardMaterialHandle> materials;
  // By the source material's id.
  std::unordered_map<engine::AssetId, StandardMaterialHandle> coverage_copies;      // alpha to coverage
  std::unordered_map<engine::AssetId, StandardMaterialHandle> depth_biased_copies;  // depth bias -64
  std::unordered_map<engine::AssetId, StandardMaterialHandle> faded_copies;         // meshes drawn below alpha 1
  // A fading model's meshes: own material -> blended copy that writes depth, and back.
  std::unordered_map<engine::AssetId, engine::Handle<DepthWrittenMaterial>> blended_copies;
  std::unordered_map<engine::AssetId, StandardMaterialHandle> own_materials;
  std::unordered_map<engine::Handle<engine::Image>, engine::Handle<OnceDarkMaterial>> shadow_materials;
};

}  // namespace orv::assets
