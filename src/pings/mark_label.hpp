#pragma once
// The small framed name label of a mark, in world view and beside an edge arrow: white text in a
// dark box with a border in the owner's colour, placed by its centre in logical pixels.
#include "canvas/stacking.hpp"
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"

#include <string>

namespace orv::pings {

// A mark's label on the ground is a label of the world, beneath the HUD and the windows; an edge
// arrow's stays with the HUD.
engine::Entity spawn_mark_label(engine::World& world, engine::Color border, canvas::Layer layer);
// The label's estimated size in logical pixels for a text at the UI scale.
float mark_label_width(const std::string& text, float ui_scale);
// Shows (or hides) the label with the text, centred on (cx, cy), kept inside the window's width
// and height; each field written only when it changes.
void set_mark_label(engine::World& world, engine::Entity label, const std::string& text, float cx, float cy, bool shown,
                    float ui_scale, float window_w, float window_h);

}  // namespace orv::pings
