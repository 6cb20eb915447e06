#pragma once
// Which BMD model draws an item kind and how many bag cells it takes, the model a few items take
// at particular levels, and the pose a window shows an item's model in.
#include "items/item.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::items {

struct ItemModelRow {
  std::string_view path;  // relative to the game-data folder, "/" separators
  std::uint8_t width = 1;   // cells across
  std::uint8_t height = 1;  // cells down
  friend bool operator==(const ItemModelRow&, const ItemModelRow&) = default;
};

// The kind's model and cell size; nothing for a kind without a model (its users treat it as a
// 1x1 item that draws nothing). The table is built on first use; later calls only read it.
std::optional<ItemModelRow> item_model_file(std::uint8_t group, std::uint16_t index);

// The model for this copy: a level look when the item has one, else the kind's model.
std::optional<std::string_view> item_model_file_for(const Item& item);

// Number of kinds with a model row.
std::size_t item_model_row_count();

// A window's pose of an item model in its cells: placement across and down, scale, offset x, y,
// z, rotation about x, y and z in degrees, and a tenth value.
using CellPose = std::array<float, 10>;

// The pose for this copy: a level pose when the item has one, else kind_pose unchanged.
CellPose item_view_pose(const Item& item, const CellPose& kind_pose);

// As above with the kind's pose from the installed source (a zero pose until the window code
// installs one).
using ItemBoxPose = CellPose (*)(std::uint8_t group, std::uint16_t index);
void set_item_box_pose(ItemBoxPose source);
CellPose item_view_pose(const Item& item);

}  // namespace orv::items
