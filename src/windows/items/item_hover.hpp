#pragma once
// The item under the pointer in the game windows and its description box beside it: the hero's
// own inventory (equipment, bag, expansion blocks) and the side window's grids, with the price the
// window asks, the pet's details, the repair lines in repair mode, and the wiki's "item" spot.
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/desc_lines.hpp"
#include "items/item.hpp"
#include "skills_core/skills.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::windows {

// The item the pointer is on and where it came from.
struct HoveredItem {
  items::Item item;
  PanelRect rect;
  std::uint8_t slot = 0;                 // the inventory slot, or the grid slot
  const WindowGrid* grid = nullptr;      // null: the hero's own inventory
  std::optional<std::uint8_t> location;  // the pet requests' location code
  std::optional<std::uint32_t> grid_price;
};

// The location code of an item in a grid of that kind (0 for the hero's own inventory).
std::optional<std::uint8_t> location_code(std::uint8_t grid_kind, std::string_view window);

// The hero's own item under the canvas point, else the first side-window grid's item there.
std::optional<HoveredItem> hovered_item(const Open& open, const inventory::Inventory& inventory, const DockLayout& layout,
                                        float x, float y);

// How the description prices the item: a shop's buying or selling price, a personal store's
// asking price in its currency, or none.
struct PriceFacts {
  std::uint16_t map = 0;
  std::uint8_t tax_rate = 0;
  bool stores_sell_for_pelk = false;
};
inventory::PriceMode hover_price_mode(const Open& open, const HoveredItem& hovered, const PriceFacts& facts);

// The number a description's skill row quotes: the skill's mana cost, as its own tooltip shows it;
// 0 past the table or for a record without a name.
std::uint16_t skill_figure(const skills::Skills& table, std::uint16_t skill);

// The lines shown in repair mode: the repair price and the durability around the heading.
std::vector<item_info::DescLine> repair_lines(const items::Item& item, bool self_repair);

// The x the box is centred on before its shift off the pointer: a worn item's frame centre, a
// one-cell item's cell centre, a larger item's left edge.
float hover_anchor_x(const HoveredItem& hovered, const DockLayout& layout);

// Each frame in the world screen: shows, moves, hides and fills the Tooltip box.
void show_item_hover(engine::World& world);

}  // namespace orv::windows
