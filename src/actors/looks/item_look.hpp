#pragma once
// How every item kind's model is drawn: which meshes glow, in which colours, how the item's
// level turns into its glow level, and the names the look builders act on. A compiled-in table;
// kinds without a row, and groups above 15, take the default look.
#include "orv/models/look_spec.hpp"

#include <cstdint>
#include <span>

namespace orv::actors {

// The assets module's record of one item kind's look (look name, look kind, plain meshes, the
// glow and layer mesh choices, colours A, B and C, the level map, the layer-4 meshes, the white
// and highlight switches).
using ItemLook = LookRule;

struct ItemLookRow {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  ItemLook look;
};

// The look of every kind without a row.
ItemLook default_item_look();

// The kind's look: its row, else the default look. Allocates nothing.
ItemLook item_look(std::uint8_t group, std::uint16_t index);

// The rows, sorted by group then index.
std::span<const ItemLookRow> item_look_rows();

// Hands the table to the assets module's look builders (once at start-up).
void install_item_looks();

}  // namespace orv::actors
