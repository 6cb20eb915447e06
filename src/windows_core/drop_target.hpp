#pragma once
// Where a carried item would land in the inventory if it were put down at the pointer: an
// expansion or bag cell for its whole footprint (the pointer holds it by its centre), else an
// equipment slot.
#include "windows_core/dock_layout.hpp"

#include <cstdint>

namespace orv::windows {

struct DropTarget {
  bool found = false;
  std::uint8_t slot = 0;  // meaningful only when found
  friend bool operator==(const DropTarget&, const DropTarget&) = default;
};

// An expansion block whose band holds the point answers for good, inside the block or not; the
// blocks are offered whether they are open or not (the callers test that).
DropTarget inventory_drop_target(const DockLayout& layout, std::uint16_t index, std::uint8_t group, float x, float y);

}  // namespace orv::windows
