/*
 * Chains the four item systems into one ordered run, so views exist before they are placed and
 * both precede the preview and the hover, between manage_windows and show_set_tooltip and only
 * while world_screen holds.
 */
#include "windows/items/item_systems.hpp"

#include "windows/character/set_tooltip.hpp"
#include "windows/items/item_hover.hpp"
#include "windows/items/item_placement.hpp"
#include "windows/items/item_views.hpp"
#include "windows/items/placement_preview.hpp"
#include "windows/opening.hpp"
#include "windows/windows_plugin.hpp"

namespace orv::windows {

void add_item_systems(engine::App& app, const engine::Condition& world_screen) {
  app.add_systems(engine::Update, {spawn_item_views, place_item_views, show_placement_preview, show_item_hover})
      .chain()
      .in_set(WindowSystems::Main)
      .after(manage_windows)
      .before(show_set_tooltip)
      .run_if(world_screen);
}

}  // namespace orv::windows
