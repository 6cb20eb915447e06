#pragma once
// The item windows of the right-hand column, built as nodes whenever what they show changes: the
// inventory (equipment and bag) and the Expanded Inventory, the vault and shop panes with the
// side window's grids, the Expanded Vault and the character window, in the original layout; in
// the docked layout the two docked panels and the character window in the slot that shows the
// stats. Their changing texts are empty lines with marker components (the text refresh fills
// them), their buttons carry the click components the windows' button systems act on.
#include "engine/core/world.hpp"
#include "windows/panels/panel_parts.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <cstdint>

namespace orv::windows {

// What one build reads.
struct PanelInputs {
  const Open& open;
  DockLayout layout;
  std::uint8_t open_extensions = 0;  // opened bag extension blocks, 0..4
  std::uint32_t class_number = 0;    // the hero's, 1-based
  std::uint16_t level = 0;
  bool vault_locked = false;
};

// Builds every window part for the inputs (the caller removed the old ones).
void build_panels(WinBuild& b, const PanelInputs& in);

// The original layout's two inventory windows at column x.
void build_inventory_window(WinBuild& b, float x, const PanelInputs& in);
void build_expanded_inventory(WinBuild& b, float x, std::uint8_t open_extensions);

// Every frame: when the open windows, the opened blocks, the vault's lock or the hero's class or
// level changed since the last build, removes every WinPart node and builds the panels again.
void build_item_panels(engine::World& world);

}  // namespace orv::windows
