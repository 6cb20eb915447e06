#include "combat/hover.hpp"
#include "combat/plugin_parts.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/app.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::combat {

// The pick runs early so every input system of the frame sees this frame's Hovered; the outline
// follows it; the cursor is applied after the frame's updates.
void add_hover_systems(engine::App& app) {
  app.init_resource<Hovered>();
  app.init_resource<DropUnderPointer>();
  app.add_systems(engine::PreUpdate, pick_hovered).after(windows::PointerTest{});
  app.add_systems(engine::Update, outline_hovered);
  app.add_systems(engine::PostUpdate, choose_cursor).run_if(engine::resource_exists<world::TerrainMap>());
}

}  // namespace orv::combat
