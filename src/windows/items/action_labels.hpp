#pragma once
// What a click on the item under the pointer would do, as up to two labels by the pointer and the
// canvas x up to which they may stand; written into Pointed only when they change, and drawn in a
// small box level with the pointer whose right edge keeps to that x.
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

// The box of the labels and its two lines (0 the primary, 1 the secondary).
struct ActionLabelBox {};
struct ActionLabelLine {
  std::uint8_t line = 0;
};

// Start-up: the box, hidden, with its two empty lines.
void spawn_action_label_box(engine::World& world);

// Each frame in the world screen: the box shows Pointed's labels by the pointer, or hides.
void show_action_labels(engine::World& world);

}  // namespace orv::windows
