#pragma once
// Whether the panes an immediate-mode window draws opened, closed or moved since it last drew.
// Many systems take the pane list for writing every frame without changing it, so its change flag
// alone would redraw a window every frame: its buttons would be respawned before any press could
// land on them.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::ui {

struct DrawnPanes {
  bool seen = false;
  std::vector<std::optional<canvas::Virt>> rects;  // per name, as last drawn
  std::vector<std::ptrdiff_t> order;               // per name, its place in the pane list (-1: closed)
};

// True (and `drawn` updated) on the first call and whenever one of the named panes' rectangles or
// places in the pane list (a pane reopened comes last, over the others) differ from `drawn`'s; a
// pane list whose change flag is clear is not looked at.
bool panes_moved(const engine::World& world, std::initializer_list<std::string_view> names, DrawnPanes& drawn);

// Takes the named panes' current rectangles into `drawn` (after a window resized its own pane).
void remember_panes(const engine::World& world, std::initializer_list<std::string_view> names, DrawnPanes& drawn);

}  // namespace orv::ui
