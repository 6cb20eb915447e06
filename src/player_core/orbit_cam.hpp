#pragma once
#include <numbers>

namespace orv::player {

// The lens of the game's one main 3D camera, on every screen: its vertical field of view
// (30.5 degrees) and its near plane. The login screens spawn the camera with it; at start-up it
// becomes the hero's orbit camera.
inline constexpr float kMainCameraFov = 0.53232545f;
inline constexpr float kMainCameraNear = 20.0f;

// On the game's main 3D camera, the hero's orbit camera: its turn about the hero and its
// distance from the hero in world units.
struct OrbitCam {
  float yaw = -std::numbers::pi_v<float> / 4.0f;
  float distance = 1300.0f;
};

}  // namespace orv::player
