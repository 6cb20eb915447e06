#pragma once
// Which items the windows show in cells this frame and how their cells look: the inventory (worn
// items, the bag, the open expansion blocks), the side window's grids, the four potion quick
// slots and the pictures other windows ask for, each with its durability or requirement tint and
// its stack count. Pure functions of the windows' state; the item views draw what they give.
#include "canvas/canvas.hpp"
#include "engine/core/color.hpp"
#include "inventory/inventory.hpp"
#include "items/item.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::windows {

// The quad under a cell's item; equipment tints lie one layer above cell tints.
struct TintQuad {
  PanelRect rect;
  engine::Color colour;
  bool equipment = false;
  friend bool operator==(const TintQuad&, const TintQuad&) = default;
};

struct ShownItem {
  items::Item item;
  PanelRect rect;  // the model's cell (worn items inset into their frame)
  float cell_scale = 1.0f;
  std::uint8_t kind = 0;  // 0 the inventory, a grid kind, 252 a picture, 254 a quick slot
  std::uint8_t slot = 0;
  std::string_view pane;  // a picture's pane
  bool held_source = false;
  std::optional<TintQuad> tint;
  std::optional<std::uint32_t> count;
};

struct ShownItemsInput {
  const Open* open = nullptr;
  const inventory::Inventory* inventory = nullptr;
  canvas::Stats stats;
  const Hero* hero = nullptr;
  const Pictures* pictures = nullptr;
  std::uint16_t map = 0;
};

// Every cell's item in drawing order: the inventory's slots, the side window's grids, the quick
// slots, the pictures.
std::vector<ShownItem> shown_items(const ShownItemsInput& in);

// The inventory's scale in a docked slot that shows the equipment; 1 otherwise.
float inventory_scale(const DockLayout& layout);

// Items whose durability wears: weapons and armour (not arrows or bolts), wings and capes, some
// pets and jewellery.
bool wearing_item(const items::Item& item);

// The tint of a bag or grid cell: durability shades for wearing items, else the plain cell colour.
engine::Color cell_tint_colour(const items::Item& item);
// The tint of a worn item: durability shades, red when the hero may not wear it; none otherwise.
std::optional<engine::Color> equipment_tint_colour(const items::Item& item, std::uint8_t slot, const canvas::Stats& stats,
                                                   std::uint8_t class_code, std::uint16_t map);

// The number drawn in a stack's cell: the potions' and jewels' count, the bundles' size.
std::optional<std::uint32_t> stack_count(const items::Item& item);

// The digit boxes of a count drawn in a cell, left to right.
struct DigitBox {
  PanelRect rect;
  std::uint8_t digit = 0;
  friend bool operator==(const DigitBox&, const DigitBox&) = default;
};
std::vector<DigitBox> count_digit_boxes(std::uint32_t count, const PanelRect& cell, float cell_scale);

}  // namespace orv::windows
