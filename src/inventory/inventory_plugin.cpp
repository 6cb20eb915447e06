/*
 * Registers the inventory's state and systems with the app: item messages are applied without a
 * screen condition, the potion systems run only in the World screen, and the reset is tied to
 * leaving that screen.
 */
#include "inventory/inventory_plugin.hpp"

#include "inventory/inventory.hpp"
#include "inventory/item_messages.hpp"
#include "inventory/potions.hpp"
#include "screen/screen.hpp"

namespace orv::inventory {

void InventoryPlugin::build(engine::App& app) {
  app.init_resource<Inventory>();
  app.init_resource<Drinks>();
  app.init_resource<BagPointer>();  // the game windows install its lookup
  app.add_systems(engine::Update, apply_item_messages);
  app.add_systems(engine::Update, {read_potion_wait, use_quick_potions, show_potion_wait})
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_inventory_on_leave);
}

}  // namespace orv::inventory
