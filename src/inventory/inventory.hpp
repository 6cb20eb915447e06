#pragma once
// The hero's worn equipment, an item kind's figures at each item level, and item descriptions as
// the tooltips read them. The bag, moves, use and drop join here.
#include "item_info/desc_lines.hpp"
#include "item_info/equipment.hpp"
#include "items/item_sets.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orv::inventory {

// Equipment slots 0..11 (0 right hand .. 11 second ring).
struct Inventory {
  item_info::Equipment worn;
  std::map<std::uint8_t, items::Item> bag;  // least form: bag slots 12..75 and the expansion blocks from 76
  std::uint8_t open_blocks = 0;             // expansion blocks of 8 x 4 open
  // Moves sent and not yet answered: (from slot, to slot). Least form: the move answers take them.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> pending_moves;
};

struct ItemKind {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
};
// The first bag slot (12..75, then the open expansion blocks of 32 from 76) holding an item of one
// of the kinds, at the level when one is given.
std::optional<std::uint8_t> find_bag_item(const Inventory& inventory, std::span<const ItemKind> kinds,
                                          std::optional<std::uint8_t> level = std::nullopt);

// The first bag slot (then the open expansion blocks, at most four) where the item, with its cell
// size, stays inside its grid and overlaps nothing; the item at `ignore` does not count.
std::optional<std::uint8_t> free_bag_slot_for_item(const Inventory& inventory, const items::Item& item,
                                                   std::optional<std::uint8_t> ignore = std::nullopt);

// An item kind's figures at one item level (16-bit arithmetic, as the game computes them).
struct LevelFigures {
  std::uint16_t min_damage = 0, max_damage = 0;
  std::uint16_t strength = 0, agility = 0, energy = 0, vitality = 0, command = 0;
  std::uint16_t level_req = 0;
  std::uint16_t magic_power = 0;
  std::uint16_t defence = 0;
  std::uint16_t defence_rate = 0;
  friend bool operator==(const LevelFigures&, const LevelFigures&) = default;
};
LevelFigures item_level_figures(std::uint8_t group, std::uint16_t index, const items::ItemDef& def, std::uint8_t level);

// The item's description lines. For now: the name, and for an item of an ancient set the line
// "set item" (game texts 1089 and 159, colour 3) followed by one line per option of its set.
std::vector<item_info::DescLine> item_description_tooltip(const items::Item& item, const items::ItemSets* sets);

}  // namespace orv::inventory
