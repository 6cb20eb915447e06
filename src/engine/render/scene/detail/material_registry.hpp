#pragma once
// The type-erased side of material types: what MaterialPlugin<M> hands the renderer so that it
// can read M's assets and find the entities drawn with M without knowing M.
#include "engine/asset/asset_id.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/type_key.hpp"
#include "engine/render/scene/material.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct QuadBatch;
}

namespace engine::detail {

// One drawable of this frame, before culling.
struct RenderItem {
  glm::mat4 world{1.0f};
  Entity entity;
  AssetId mesh;
  AssetId material;
  std::uint64_t layers = 1;
  const QuadBatch* quads = nullptr;  // a quad batch instead of a mesh
  std::uint32_t kind = 0;
  bool no_cull = false;
};

struct GatherSink {
  std::uint32_t kind = 0;
  std::vector<RenderItem>* items = nullptr;
  void push(Entity e, AssetId mesh, AssetId material, const glm::mat4& world, std::uint64_t layers, bool no_cull,
            const QuadBatch* quads = nullptr) {
    RenderItem& item = items->emplace_back();
    item.world = world;
    item.entity = e;
    item.mesh = mesh;
    item.material = material;
    item.layers = layers;
    item.quads = quads;
    item.kind = kind;
    item.no_cull = no_cull;
  }
};

struct MaterialChanges {
  std::vector<AssetId> changed;  // added or modified (may repeat)
  std::vector<AssetId> removed;
};

struct MaterialKindDesc {
  std::string name;
  TypeKey type = nullptr;
  MaterialShaders (*shaders)() = nullptr;
  MaterialLayout (*layout)() = nullptr;
  void (*prepare)(const void* value, MaterialOutput& out) = nullptr;
  void (*specialize)(gpu::PipelineDesc& desc, const MaterialKey& key) = nullptr;
  // Reads this frame's AssetEvent<M> (as the running system).
  void (*read_events)(World& world, MaterialChanges& out) = nullptr;
  const void* (*find)(const World& world, AssetId id) = nullptr;
  // Pushes every visible entity drawn with M (null for UI materials).
  void (*gather)(World& world, GatherSink& sink) = nullptr;
  bool ui = false;
};

// Registers the type with the renderer of this app (once per type).
void register_material_kind(App& app, MaterialKindDesc desc);

template <class M>
void read_material_events(World& world, MaterialChanges& out) {
  for (const AssetEvent<M>& event : world.read<AssetEvent<M>>()) {
    switch (event.kind) {
      case AssetEventKind::added:
      case AssetEventKind::modified: out.changed.push_back(event.id); break;
      case AssetEventKind::removed: out.removed.push_back(event.id); break;
      case AssetEventKind::unused: break;
    }
  }
}

template <class M>
const void* find_material(const World& world, AssetId id) {
  const Assets<M>* assets = world.get_resource<Assets<M>>();
  return assets ? assets->get(id) : nullptr;
}

template <class M>
void prepare_material(const void* value, MaterialOutput& out) {
  static_cast<const M*>(value)->prepare(out);
}

template <class M>
MaterialKindDesc material_kind_desc(bool ui) {
  MaterialKindDesc desc;
  desc.name = std::string(type_name<M>());
  desc.type = type_key<M>();
  desc.shaders = &M::shaders;
  desc.layout = &M::layout;
  desc.prepare = &prepare_material<M>;
  desc.specialize = &specialize_material<M>;
  desc.read_events = &read_material_events<M>;
  desc.find = &find_material<M>;
  desc.ui = ui;
  return desc;
}

}  // namespace engine::detail
