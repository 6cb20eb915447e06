#pragma once
// MaterialPlugin<M>: registers a material type (material.hpp) with the renderer: its asset store
// Assets<M> and events, and the drawing of entities with Mesh3d (or QuadBatch) and
// MeshMaterial3d<M>. Add it once per type, after RenderPlugin; the standard material's is added
// by RenderPlugin itself.
#include "engine/asset/asset_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/render/scene/detail/material_registry.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/sprite.hpp"
#include "engine/render/scene/visibility.hpp"

namespace engine {

namespace detail {
template <class M>
void gather_material_entities(World& world, GatherSink& sink) {
  for (auto [e, mesh, material, transform, inherited, layers, no_cull] :
       world.query<const Mesh3d, const MeshMaterial3d<M>, const GlobalTransform, Maybe<const InheritedVisibility>,
                   Maybe<const RenderLayers>, Maybe<const NoFrustumCulling>>()) {
    if (inherited && !inherited->visible) continue;
    sink.push(e, mesh.mesh.id(), material.material.id(), transform.matrix, layers ? layers->mask : 1,
              no_cull != nullptr);
  }
  for (auto [e, batch, material, transform, inherited, layers, no_cull] :
       world.query<const QuadBatch, const MeshMaterial3d<M>, const GlobalTransform, Maybe<const InheritedVisibility>,
                   Maybe<const RenderLayers>, Maybe<const NoFrustumCulling>>()) {
    if ((inherited && !inherited->visible) || batch.quads.empty()) continue;
    sink.push(e, AssetId{}, material.material.id(), transform.matrix, layers ? layers->mask : 1, no_cull != nullptr,
              &batch);
  }
}
}  // namespace detail

template <class M>
  requires Material<M>
struct MaterialPlugin {
  void build(App& app) {
    init_asset<M>(app);
    detail::MaterialKindDesc desc = detail::material_kind_desc<M>(false);
    desc.gather = &detail::gather_material_entities<M>;
    detail::register_material_kind(app, std::move(desc));
    app.add_systems(Last, write_asset_events<M>).in_set(RenderSystems::Flush);
  }
};

}  // namespace engine
