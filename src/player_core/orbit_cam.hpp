#pragma once
#include <numbers>

namespace orv::player {

// On the game's main 3D camera, the hero's orbit camera: its turn about the hero and its
// distance from the hero in world units.
struct OrbitCam {
  float yaw = -std::numbers::pi_v<float> / 4.0f;
  float distance = 1300.0f;
};

}  // namespace orv::player
