#pragma once
// The two window layouts: every frame the right edge of the visible screen, the corner margin,
// whether the docked (two-panel) layout is in force and its slots' geometry and Spots; the slot
// tabs; the wheel that scrolls a docked grid.
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::windows {

// What the layout reads of the window and the platform this frame.
struct LayoutInputs {
  float window_width = 640.0f;  // logical
  ui::CanvasPlacement fit;      // the main canvas placement
  float side_inset = 0.0f;      // the larger side safe-area inset
  float right_inset = 0.0f;     // the side inset plus the extra side shift
  bool small_touch = false;     // a touch device whose short side is under 460
  bool phone = false;           // the phone layout
  bool small_screen = false;    // the two-panel layout is chosen for this screen
  bool packs_open = false;      // the inventory has opened expansion packs
};

// The docking slots of a screen whose visible right edge is at canvas x `right_edge`, with the
// safe area's left edge at `safe_left`.
struct DockGeometry {
  float cell = 16.0f;
  PanelRect slot0, slot1;
};
DockGeometry dock_geometry(float right_edge, float safe_left);

// The layout step, with the last frame's side window, character flag and docked flag in `last`.
struct LayoutMemory {
  std::optional<std::string> side;  // the last frame's side window ("" for none); unset before the first
  bool character = false;
  bool docked = false;
};
// What the layout step makes of the record: its docking state, the character flag, and whether
// the vault's Expanded Vault is to be shown (true) or hidden (false); with the right edge of the
// visible screen on the canvas, for the right column of the panes.
struct LaidOutWindows {
  Docking dock;
  bool character_open = false;
  std::optional<bool> expanded_vault;
  std::optional<float> edge;
};
LaidOutWindows window_layout_of(const Open& open, LayoutMemory& last, const LayoutInputs& in);
// Whether the layout changes the record, and the change.
bool changes(const Open& open, const LaidOutWindows& laid);
void apply_window_layout(Open& open, const LaidOutWindows& laid);
// The step applied to the record; returns the right edge.
std::optional<float> lay_out_windows(Open& open, LayoutMemory& last, const LayoutInputs& in);

// The wheel over a docked grid: `lines` (pixels already / 30) move the first visible row of the
// slot under the canvas point that shows a Dock, within its grid's rows. True when it moved.
bool scroll_first_row(Open& open, float x, float y, float lines);

void update_window_layout(engine::World& world);
void press_slot_tabs(engine::World& world);
void scroll_docked_grid(engine::World& world);

}  // namespace orv::windows
