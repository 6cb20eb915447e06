#pragma once
// How an item kind's model sits in a window cell: where its origin lies in the cell, its scale,
// offset, turns and a shift along its own z axis. A compiled table by group and index; kinds
// without a row of their own take the default pose.
#include "items/item_models.hpp"

#include <cstdint>

namespace orv::windows {

// (across, down, scale, offset x, y, z, turn about x, y, z in degrees, shift along the model's z).
using items::CellPose;

inline constexpr CellPose kDefaultCellPose = {0.5f, 0.6f, 0.0025f, 0, 0, 0, 270, -10, 0, 0};

CellPose item_box_pose(std::uint8_t group, std::uint16_t index);

}  // namespace orv::windows
