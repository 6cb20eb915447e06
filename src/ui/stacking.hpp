#pragma once
// The interface's drawing order (canvas/stacking.hpp) applied to the nodes: each frame every node
// of a pane, of a window drawn outside the pane list, of a layer or of a world label gets the
// engine's stacking rank of its place. The windows come in the order they were opened or last
// clicked: the panes by their place in `Panes`, the windows drawn without a pane (the docked
// inventory and side windows) from the frame their nodes appeared. A left press on a window
// raises it over the other windows at the end of the frame, once the frame's clicks were handled.
#include "canvas/canvas.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/world.hpp"
#include "ui/names.hpp"
#include "ui/panes.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::ui {

// A node of a window that is not drawn through the painter (the docked inventory and side
// windows): it stacks with that window.
struct WindowOf {
  std::string_view window;
  WindowOf() = default;
  WindowOf(std::string_view name) : window(intern_name(name)) {}
  friend bool operator==(const WindowOf&, const WindowOf&) = default;
};

// The window the docked inventory, character and side windows' nodes and item models stack with.
inline constexpr std::string_view kDockedWindows = "docked";

// Where a pane's nodes go: their layer and the window they stack with (a window's parts drawn
// under names of their own stack with it: the chat window's body, the console's body).
struct PaneClass {
  canvas::Layer layer = canvas::Layer::Interface;
  std::string_view window;
};
// A pane in the pane list is a window unless named otherwise; a pane drawn without an entry there
// is part of the HUD (the news badge, the party list) unless it is a message box, a menu or a tip.
PaneClass pane_class(std::string_view pane, bool listed);

// A window drawn outside the pane list, with the order stamp of its appearance or last raise and
// the canvas rectangle its nodes cover.
struct OffListWindow {
  std::string_view name;
  std::uint64_t raised = 0;
  canvas::Virt extent;
  friend bool operator==(const OffListWindow&, const OffListWindow&) = default;
};

// A window's place in the drawing order.
struct StackedWindow {
  std::string_view name;
  canvas::Layer layer = canvas::Layer::Windows;
  std::int64_t rank = 0;
  canvas::Virt rect;
  bool listed = false;  // a pane of the pane list (else a window or box drawn without one)
};

// Resource: the windows outside the pane list, and every window's rank as last ranked, bottom first.
struct WindowStack {
  std::vector<OffListWindow> off_list;
  std::vector<StackedWindow> order;
  const StackedWindow* find(std::string_view name) const;
  // The rank of a window's nodes (a closed window's: the bottom of its layer).
  std::int64_t rank_of(std::string_view window) const;
  // Whether a window of the windows' layer ranked above `rank` covers any part of `rect`: there the
  // item models in cells, drawn over the whole interface by their own camera, must not show.
  bool covered_above(std::int64_t rank, const canvas::Virt& rect) const;
  // Whether a window or box ranked above `window` (a window, or a pane drawn in one) holds the
  // canvas point: there the pointer is on that window, not on `window`.
  bool covered_at(std::string_view window, float x, float y) const;
};

// Whether the window (a window, or a pane drawn in one; the HUD's panes too) has the pointer at the
// canvas point: no window or box of the drawing order, with the panes as they stand now, lies over
// it there. A tip stays only while the window it explains has the pointer.
bool has_pointer(const engine::World& world, std::string_view window, float x, float y);

// The order of the windows from the pane list and the windows outside it, bottom first, each
// layer's places counted from 1.
std::vector<StackedWindow> window_order(const Panes& panes, const std::vector<OffListWindow>& off_list);

// The window a press at a canvas point raises: the top window of the windows' layer whose
// rectangle holds the point, unless a box or menu over it holds the point first, or it is on top.
std::optional<std::string_view> window_to_raise(const std::vector<StackedWindow>& order, float x, float y);

// Systems (PostUpdate, before the engine's UI stacking): the raise of a pressed window, then the
// ranks of every node.
void raise_pressed_window(engine::World& world);
void rank_interface(engine::World& world);

}  // namespace orv::ui
