#pragma once
// The party list: one small card per member at the top of the screen, left of the windows, as
// retained nodes rebuilt whole when what a card shows changes; its placement, hover and taps.
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::party {

struct CardLine {
  std::string name;
  bool leader = false;
  bool out_of_sight = false;
  bool marked = false;
  bool cross = false;
  std::uint8_t number = 0;
  std::uint8_t tenths = 0;
  friend bool operator==(const CardLine&, const CardLine&) = default;
};

// The cards' lines from the party, the hero's name and the characters in view.
std::vector<CardLine> card_lines(engine::World& world);

// A card name's size factor: 1, or less so that its estimated width fits the box.
float card_name_factor(std::string_view name, bool leader);

// The list's right edge on the canvas: left of the docked column and of any open pane in the
// band the list takes (`rects`: left, top, right, bottom), checked again until nothing blocks.
struct BlockRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
float list_edge(float width, std::size_t members, const std::vector<BlockRect>& rects);

// The phone layout's placement: under the fan key, above the chat key, shrunk to the free height
// (a unit at least 0.5 pixels); left and top in window pixels, rounded.
struct PhonePlacement {
  float left = 0, top = 0, scale = 1;
};
PhonePlacement phone_list_placement(const ui::WindowMetrics& window, const ui::PlacementEnv& env,
                                    const chat::CoveredRects& keys, std::size_t members);

void build_party_list(engine::World& world);
void place_party_list(engine::World& world);
void party_list_pointer(engine::World& world);

}  // namespace orv::party
