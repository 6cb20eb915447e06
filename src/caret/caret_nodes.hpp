#pragma once
// The caret's nodes on a toolkit text field: what the field showed last, and the caret bar.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"

#include <string>

namespace orv::caret {

// On a field's node: the text it showed last and whether it had the focus then. The field
// display writes it only when either changes.
struct Full {
  std::string shown;
  bool focused = false;
  friend bool operator==(const Full&, const Full&) = default;
};

// Marks the caret bar, the white child of a one-line field.
struct Bar {};

// Shows or hides the bar and puts it at `caret_x` in a box `field_width` units wide (2 units
// wide, in percent of the box). Writes the node only where a value differs.
void place_caret_bar(engine::World& world, engine::Entity bar, bool visible, engine::Color colour, float caret_x,
                     float field_width);

}  // namespace orv::caret
