#pragma once
// Small each-frame hooks: the frame rate every five seconds (ORV_FPS), the hero's pose and the
// camera's distance pinned (ORV_POSE; ORV_ZOOM as the plugin's ZoomPin), and, while a viewer is
// on, the game's own cameras off and the map hidden.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {
class World;
}

namespace orv::dev {

// ORV_POSE: "ACTION:FRAME", both parts required.
std::optional<std::pair<std::uint64_t, float>> parse_pose(std::string_view value);

void log_fps(engine::World& world);
void hold_pose_and_zoom(engine::World& world);
void clear_for_viewer(engine::World& world);

}  // namespace orv::dev
