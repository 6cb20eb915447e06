#pragma once
// The wiki look-up's hot spots of the party window, the rules window and the party list: in
// look-up mode the area under the pointer leads to its party guide page.
#include "engine/core/world.hpp"

#include <optional>
#include <string>

namespace orv::party {

// A hot spot in canvas units with its guide page and its title.
struct HelpSpot {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string page;
  std::string title;
  friend bool operator==(const HelpSpot&, const HelpSpot&) = default;
};

// The window area under the canvas point, first match wins: the party window's rules button
// and member boxes, then the rules window's rows.
std::optional<HelpSpot> party_help_spot(engine::World& world, float x, float y);

void party_rules_help(engine::World& world);

}  // namespace orv::party
