#pragma once
// The update notice's two-state pictures draw from a sprite sheet whose rows hold both looks
// (rows 87 pixels high, 324 wide: three texels per interface unit). UpdatePlugin registers
// picture_rows_system to run every frame.
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"

#include <cstdint>

namespace orv::update {

// The state a picture shows: 0 or 1.
struct TwoState {
  std::uint8_t value = 0;
  friend bool operator==(const TwoState&, const TwoState&) = default;
};

// The sheet row of a state: state 1 is y 87..174, state 0 (and anything else) y 174..261.
engine::ImageRect two_state_row(TwoState state);

// Points every picture whose TwoState was added or changed since the last run at its row.
// Setting the state to the value it had still counts as a change.
void picture_rows_system(engine::World& world);

}  // namespace orv::update
