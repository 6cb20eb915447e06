#pragma once
// The orbit camera: the main 3D camera follows the hero at a fixed pitch; the wheel changes its
// distance inside a range that depends on the map; ORV_YAW and ORV_SPIN are the developer's
// switches, and the developer module's ZoomPin (ORV_ZOOM) starts the range.
#include "engine/core/world.hpp"
#include "player_core/orbit_cam.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace engine {
class App;
}

namespace orv::player {

struct ZoomRange {
  float near_limit = 1300.0f, far_limit = 1800.0f;
};
// The wheel's range on the map; `zoom` is the developer's pinned distance, when there is one.
ZoomRange zoom_range(std::optional<float> zoom, bool small_touch, std::uint16_t map, bool wheel_option);
// A number switch of the environment; none when unset or not a number.
std::optional<float> number_switch(const char* name);

// Start-up, after the login module has spawned the main camera: the main camera becomes the orbit
// camera (OrbitCam at the developer's pinned distance or 1300, the world's lens), on every screen.
void orbit_main_camera(engine::World& world);
void add_orbit_camera_startup(engine::App& app);

// What the camera remembers between frames.
struct OrbitMemory {
  float near_limit = -1.0f, far_limit = 0.0f;
  float logged_distance = -1.0f, logged_far = -1.0f;
  std::string refusal;  // why the wheel does not zoom now; empty: it does
  float far_plane = 0.0f;  // none yet: the first frame in the world sets the far plane (the login
                           // screens leave their own on the camera)
  float rider = 0.0f;
};

// Why the wheel does not zoom this frame, empty when it does: the pointer over a window (this
// wins), the touch controls in force with fewer than two fingers down (only a pinch zooms), or the
// pointer over the chat log.
std::string wheel_refusal(engine::World& world);

// Steps 1 to 5: the range, the wheel and the far plane. Makes the main camera the orbit camera
// on its first call in the world.
void update_orbit_zoom(engine::World& world, OrbitMemory& memory, std::uint16_t map);
// Step 8: the camera placed on the hero's translation (map frame).
void place_orbit_camera(engine::World& world, glm::vec3 hero);

}  // namespace orv::player
