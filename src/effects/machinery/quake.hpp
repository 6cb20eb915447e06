#pragma once
// The camera quake: a pitch offset in degrees, applied to the hero camera after each frame and
// decaying to a fifth every tick.
namespace orv::effects {

struct Quake {
  float angle = 0.0f;
};

}  // namespace orv::effects
