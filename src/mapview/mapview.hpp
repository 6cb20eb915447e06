#pragma once
// The map view: Tab opens and closes the full map (the pane "map") and keeps every other key from
// the game while it is up; the map's picture, overlay, marks, drawing, input and markers; a
// one-line label names the marker under the pointer, or the close button while it is hovered.
#include "engine/core/app.hpp"
#include "mapview/map_state.hpp"

#include <cstdint>
#include <string>

namespace orv::mapview {

// The map's close button (with an Interaction and a Virt), its picture (two frames of 36 x 29
// stacked), and the label node (a Virt whose first child is a text node).
struct MapClose {};
struct MapCloseArt {};
struct MapLabel {};

// The label box of a text of n characters under a reference point: 5n + 6 wide, centred, kept on
// the canvas, from ref y - 14 to ref y - 2.
struct LabelBox {
  float x0, y0, x1, y1;
  friend bool operator==(const LabelBox&, const LabelBox&) = default;
};
LabelBox map_label_box(std::size_t chars, float centre_x, float ref_y);

// The modifier keys, followed from the key events (the open map takes the presses from the rest
// of the game).
struct MapKeys {
  bool ctrl = false, shift = false;
};

void map_tab_toggle(engine::World& world);
void map_hover_label(engine::World& world);

// Adds the Tab toggle (early, after the input) and the map's systems, each frame in the world
// screen, and forgets the served marks on leaving it.
struct MapViewPlugin {
  void build(engine::App& app);
};

}  // namespace orv::mapview
