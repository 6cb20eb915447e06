#pragma once
// The open panes: every window of the client is a named pane on the canvas, with the rectangle it
// occupies and whether it sits in the right column, the 190-unit strip along the canvas's right
// edge that holds one pane at a time. Window modules open and close panes by name; the painter
// tags every node with its pane's name, which ties a pane's nodes to its entry here.
#include "canvas/canvas.hpp"
#include "ui/names.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::ui {

inline constexpr float kRightColumnWidth = 190.0f;
inline constexpr float kPaneAreaHeight = 429.0f;  // the canvas less the 51-unit bottom bar

enum class Column : std::uint8_t { Free = 0, Right = 1, RightNpc = 2 };

struct PaneEntry {
  std::string_view name;  // interned ("msgbox", "trade", "quest npc")
  canvas::Virt rect;      // min <= max
  Column column = Column::Free;
  std::uint64_t raised = 0;  // when it was (last) opened or raised: Panes::raises at that time
  PaneEntry() = default;
  PaneEntry(std::string_view pane, canvas::Virt rect = {}, Column column = Column::Free)
      : name(intern_name(pane)), rect(rect), column(column) {}
  // The place in the list says the order; `raised` only ranks panes against windows outside it.
  friend bool operator==(const PaneEntry& a, const PaneEntry& b) {
    return a.name == b.name && a.rect == b.rect && a.column == b.column;
  }
};

struct Panes {
  std::vector<PaneEntry> entries;  // in the order they were (last) opened
  std::uint32_t right_opened = 0;  // +1 (wrapping) per right-column opening
  float canvas_width = 0.0f;       // usable right edge; 0 or below means 640
  float finger_scale = 0.0f;       // touch hit-rectangle zoom, kept by phone growth
  // Set (to kClosedByItself) by a window that closes itself rather than at the player's hand (a
  // trading window the hero walked away from, the trade's cancel, the cash shop at death or off a
  // safe tile): for the frames it counts down, world clicks are ignored and a change of the open
  // windows makes no sound. The close buttons' system counts it down.
  std::uint8_t click_guard = 0;
  static constexpr std::uint8_t kClosedByItself = 4;
  std::uint64_t raises = 0;        // +1 per opening or raising, the windows' order stamp

  float right_edge() const { return canvas_width > 0.0f ? canvas_width : 640.0f; }

  // Opens (or reopens, moving it to the end) a free pane at (x, y, width, height).
  void open(std::string_view name, float x, float y, float w, float h);
  // Opens a free pane beneath every window open now, as a window the player did not ask for does;
  // an open pane of that name takes the new rectangle and keeps its place in the order.
  void open_beneath(std::string_view name, float x, float y, float w, float h);
  // Moves an open pane to the end of the list (over the others), keeping its place and column;
  // true when it was open.
  bool raise(std::string_view name);
  // The next order stamp (for windows drawn outside the list).
  std::uint64_t next_raise() { return ++raises; }
  // Removes the first entry of that name; true when there was one. A toggle for its callers.
  bool close(std::string_view name);
  // Opens the pane in the right column, closing whatever held it.
  void open_right(std::string_view name);
  // Closes the pane when it is open, else opens it in the right column; whether it is open now.
  bool toggle_right(std::string_view name);
  bool close_right();
  // Re-aligns the right column to the current right edge; true when a pane moved or the column
  // closed (a canvas narrower than the column).
  bool move_right();
  // Widens the right-column pane leftward to `width` units ending at the right edge.
  bool span_right(std::string_view name, float width);
  std::optional<canvas::Virt> rect_of(std::string_view name) const;
  const PaneEntry* find(std::string_view name) const;
  bool is_open(std::string_view name) const { return find(name) != nullptr; }
};

bool window_is_open(const Panes& panes, std::string_view name);

// The windows of NPCs, whose right-column entry is Column::RightNpc.
bool is_npc_window(std::string_view name);

// Where a touch counts as hitting the pane: the free, narrow panes grow with the finger scale.
canvas::Virt finger_rect(const PaneEntry& entry, float finger_scale);
// Whether a canvas point lies in the finger rectangle of any open pane (bounds included).
bool finger_hit(const Panes& panes, float x, float y);

}  // namespace orv::ui
