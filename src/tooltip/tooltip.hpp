#pragma once
// The item help window: the per-level figures of an item kind, opened from the chat line; the
// chat plugin registers it.
#include "engine/core/world.hpp"
#include "items/item_def.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::tooltip {

// The item kind the item help window shows; set by the chat line's item help command.
struct ItemKind {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  friend bool operator==(const ItemKind&, const ItemKind&) = default;
};
struct ItemHelp {
  std::optional<ItemKind> kind;
};

// One text of the help table: canvas position and palette colour (1 header, 0 met, 2 not met).
struct HelpCell {
  std::string text;
  float x = 0.0f, y = 0.0f;
  std::uint8_t colour = 0;
  friend bool operator==(const HelpCell&, const HelpCell&) = default;
};

// The hero's class stage from a character's class code.
std::uint8_t class_stage(std::uint8_t code);

// The table of an item kind for a hero: the cells, the half width W of the box, and the number of
// header cells; nothing for kinds without a window (groups 12 to 14 and above 15, arrows, bolts).
struct HeroNeeds {
  std::uint16_t level = 0, strength = 0, agility = 0, energy = 0, vitality = 0, command = 0;
};
struct HelpTable {
  std::vector<HelpCell> cells;
  std::size_t headers = 0;
  float half_width = 0.0f;
  bool one_row = false;
};
std::optional<HelpTable> item_help_table(std::uint8_t group, std::uint16_t index, const items::ItemDef& def,
                                         const HeroNeeds& hero);

// Rebuilds the window when the kind or the canvas scale changes; removes it when the pane closes.
void item_help_window(engine::World& world);

}  // namespace orv::tooltip
