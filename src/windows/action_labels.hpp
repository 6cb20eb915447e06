#pragma once
// What a click on the item under the pointer would do, as up to two labels by the pointer and the
// canvas x up to which they may stand; written into Pointed only when they change.
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <optional>

namespace orv::windows {

// The labels for a canvas point (none: the pointer is off the canvas or over a floating pane).
Pointed action_labels(const Open& open, const SlotItems& inventory, std::uint8_t open_blocks,
                      std::optional<std::pair<float, float>> point);

void update_action_labels(engine::World& world);

}  // namespace orv::windows
