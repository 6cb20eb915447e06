#pragma once
// Ripples asked of the sea: a point in half-tile steps, two values and a strength. Effects append
// them; the water reads and empties the list.
#include <vector>

namespace orv::world {

struct WaterRipple {
  float x = 0.0f;
  float y = 0.0f;
  float a = 0.0f;
  float b = 0.0f;
  float strength = 0.0f;
};

struct WaterRipples {
  std::vector<WaterRipple> list;
};

}  // namespace orv::world
