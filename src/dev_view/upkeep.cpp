/*
 * Runs small jobs again each frame, so that game code which changes a camera or the hero's model
 * is overruled on the next pass. Only the frame counter keeps state between frames.
 */
#include "dev_view/upkeep.hpp"

#include "assets/models/animated.hpp"
#include "dev_core/switches.hpp"
#include "dev_core/zoom_pin.hpp"
#include "dev_view/switches.hpp"
#include "dev_view/view_cam.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "shell/text.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <vector>

namespace orv::dev {

// "3:12.5" gives action 3 and frame 12.5. The first colon divides the text, and "3:" gives
// nothing.
std::optional<std::pair<std::uint64_t, float>> parse_pose(std::string_view value) {
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto action = shell::parse_unsigned<std::uint64_t>(value.substr(0, colon));
  const auto frame = parse_f32(value.substr(colon + 1));
  if (!action || !frame) return std::nullopt;
  return std::pair{*action, *frame};
}

void log_fps(engine::World& world) {
  struct Count {
    float secs = 0.0f;
    std::uint32_t frames = 0;
  };
  if (!present("ORV_FPS")) return;
  const auto* time = world.get_resource<engine::Time>();
  if (time == nullptr) return;
  Count& c = world.local<Count>();
  c.secs += time->delta_secs;
  ++c.frames;
  // 300 frames over 5 seconds log 60 fps; then both sums start again from zero.
  if (c.secs < 5.0f) return;
  ORV_LOG(info, kLog, "{:.0f} fps", std::round(float(c.frames) / c.secs));
  c = {};
}

void hold_pose_and_zoom(engine::World& world) {
  // The zoom is pinned before the pose is looked at, so it holds without ORV_POSE too.
  if (const auto* zoom = world.get_resource<ZoomPin>()) {
    for (auto [e, orbit] : world.query<player::OrbitCam>())
      if (orbit.distance != zoom->distance) orbit.distance = zoom->distance;
  }
  const auto pose_text = text("ORV_POSE");
  const auto pose = pose_text ? parse_pose(*pose_text) : std::nullopt;
  if (!pose) return;
  std::vector<engine::Entity> heroes;
  for (auto [e, hero] : world.query<const player::Player>()) heroes.push_back(e);
  // The pose is set only while there is exactly one hero.
  if (heroes.size() != 1) return;
  if (auto* model = world.get_mut<assets::Animated>(heroes.front())) {
    model->action = static_cast<std::size_t>(pose->first);
    model->frame = pose->second;
    // With no speed the animation does not move on from the frame just set.
    model->speed = 0.0f;
  }
}

// Nothing here turns the cameras or the map on again.
void clear_for_viewer(engine::World& world) {
  std::vector<engine::Entity> game_cameras;
  for (auto [e, camera] : world.query<const engine::Camera>(engine::Without<ViewCam>{}))
    if (camera.is_active) game_cameras.push_back(e);
  for (engine::Entity e : game_cameras) world.get_mut<engine::Camera>(e)->is_active = false;
  const auto* map = world.get_resource<world::TerrainMap>();
  // The map resource can outlast its root entity, so the root is checked before use.
  if (map == nullptr || !world.alive(map->root)) return;
  const engine::Entity root = map->root;
  const auto* visibility = world.get<engine::Visibility>(root);
  // Written only when not yet hidden, so later frames leave the component untouched.
  if (visibility != nullptr && *visibility != engine::Visibility::Hidden) *world.get_mut<engine::Visibility>(root) = engine::Visibility::Hidden;
}

}  // namespace orv::dev
