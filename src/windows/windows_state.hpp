#pragma once
// The windows state other subsystems read, the account's characters, the set tooltip's panel and
// the OK/Cancel question. The window system itself (opening, stacking, layouts) joins here.
#include "engine/core/world.hpp"
#include "item_info/equipment.hpp"
#include "items/item.hpp"
#include "items/item_sets.hpp"
#include "ui/asks.hpp"
#include "ui/dock_slots.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::windows {

// The open windows: what docks at the canvas's right edge (the canvas width, the inventory,
// Expanded Inventory and character windows, the trading window, the optimized layout) and the
// item hanging on the pointer.
struct Open {
  ui::DockState dock;
  std::optional<items::Item> held_item;
  // The NPC talk that is open: the NPC's name and tile. Least form: the talk window clears it.
  struct Talk {
    std::string name;
    std::int32_t x = 0, y = 0;
    // The talk's kind name ("shop", "vault", "zaldrin", ...). Least form: empty until the NPC
    // talks are built and fill it.
    std::string kind;
  };
  std::optional<Talk> talk;
};

// The account's characters: (name, class code), and the hero's own PK state.
struct Hero {
  std::vector<std::pair<std::string, std::uint8_t>> characters;
  std::uint8_t pk_state = 0;  // least form: the character packets set it once the windows read them
};

// The set tooltip's panel: spawned once, hidden; only the set tooltip writes it afterwards.
struct SetTooltipPanel {};
engine::Entity spawn_set_tooltip_panel(engine::World& world);

// One ancient set of which at least two pieces are worn: its record and one worn item of it.
struct WornSetEntry {
  std::uint8_t set = 0;
  const items::ItemSet* record = nullptr;
  items::Item item;
};
std::vector<WornSetEntry> worn_set_summary(const item_info::Equipment& worn, const items::ItemSets& sets);

// An OK/Cancel question without labels; the Answer carries `id` and `value`.
inline void open_ask(ui::Asks& asks, std::string_view id, std::int32_t value, std::string text) {
  asks.queue.push_back(ui::Ask{std::move(text), std::nullopt, std::string(id), std::nullopt, std::nullopt, value, true});
}

}  // namespace orv::windows
