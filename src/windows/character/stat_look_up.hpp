#pragma once
// The character window's lines as wiki look-up spots: each frame the line under the pointer (the
// level, the points, the experience, the fruits, a stat's value or one of its figures) is the
// "stat" hot spot, with the guide page that explains it.
#include "engine/core/world.hpp"
#include "windows_core/dock_layout.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::windows {

struct StatSpot {
  std::string_view target;  // the guide page, with its anchor
  PanelRect rect;           // on the canvas
  std::string_view label;   // a text key, or the label itself
};

// The spots of the character window as the layout shows it, in the order they are tried; empty
// when the window is not shown.
std::vector<StatSpot> stat_look_up_spots(const DockLayout& layout, std::uint32_t class_number);
// The first spot holding the canvas point (edges included).
std::optional<StatSpot> stat_spot_at(const std::vector<StatSpot>& spots, float x, float y);

void stat_look_up_spot(engine::World& world);

}  // namespace orv::windows
