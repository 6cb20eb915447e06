#pragma once
// The renderer's UI pass: after each camera's own passes, the UI draw list of that camera
// (engine/ui/ui_draw.hpp) is drawn over its target, single-sampled, without depth. The plugin
// also keeps UiViewports (one entry per active camera, by order; the default UI camera is the
// highest-order one with IsDefaultUiCamera, else the highest-order camera on the primary window;
// with no camera at all the UI's own window entry stands and is drawn onto the bare window) and
// uploads the glyph atlas pages as they change. Add it after RenderPlugin and UiPlugin.
//
// UI materials: UiMaterialPlugin<M> for a material type M (material.hpp interface; its vertex
// stage defaults to the UI one, its fragment stage is its own, see shaders/ui_material.glsl);
// nodes carry MaterialNode<M>.
#include "engine/asset/asset_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/render/scene/detail/material_registry.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"

namespace engine {

enum class UiRenderSystems : std::uint8_t { Viewports };

struct UiRenderPlugin {
  void build(App& app);
};

template <class M>
  requires Material<M>
struct UiMaterialPlugin {
  void build(App& app) {
    init_asset<M>(app);
    add_ui_material<M>(app);
    detail::register_material_kind(app, detail::material_kind_desc<M>(true));
    app.add_systems(Last, write_asset_events<M>).in_set(RenderSystems::Flush);
  }
};

// PostUpdate, after the cameras and before UiSystems::Prepare.
void ui_viewports_from_cameras(World& world);

}  // namespace engine
