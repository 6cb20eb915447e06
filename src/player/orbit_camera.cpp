/*
 * Keeps the main camera on the hero at a distance the wheel sets. Start-up marks the main camera
 * with OrbitCam and gives it the world's lens; after that update_orbit_zoom changes the distance
 * stored in that component and place_orbit_camera turns it, with the hero's position and the yaw,
 * into the camera's transform. Zoom has to run before placing for a wheel turn to show in the same
 * frame. The caller's OrbitMemory carries the last limits, far plane and logged values between
 * calls, so changes are noticed and unchanged values are not logged again.
 */
#include "player/orbit_camera.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "dev_core/zoom_pin.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "login/scene/main_camera.hpp"
#include "menu/menu_options.hpp"
#include "player/hero_access.hpp"
#include "player_core/screen_geometry.hpp"
#include "touch_core/touch.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

namespace orv::player {
namespace {

// The far plane for camera distances up to 1800; beyond that it is scaled up from this value.
constexpr float kFar = 3500.0f;

// The first entity carrying OrbitCam, or none while no camera has been marked.
std::optional<engine::Entity> orbit_camera(engine::World& world) {
  for (auto [e, orbit] : world.query<const OrbitCam>()) return e;
  return std::nullopt;
}

// The pointer over the chat log: the box is shown with at least one line, and the cursor, mapped
// through the chat's placement, lies in x 4..285 and in the box's rows above canvas y 383.
bool pointer_over_chat_log(engine::World& world) {
  const auto* box = world.get_resource<chat::ChatBoxShown>();
  if (!box || !box->shown || box->lines == 0) return false;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics || !metrics->pointer_physical) return false;
  const auto* typing = world.get_resource<canvas::Typing>();
  const ui::CanvasPlacement at = ui::chat_line_placement(*metrics, ui::placement_env(), typing && typing->chat_typing);
  // Physical pixels become logical ones through the window's scale factor, then canvas units
  // through the placement's offset and scale.
  const float x = (metrics->pointer_physical->x / metrics->scale_factor - at.x) / at.scale;
  const float y = (metrics->pointer_physical->y / metrics->scale_factor - at.y) / at.scale;
  // Each line takes 15 units plus 10 for the box: 6 lines make 100, so the box starts at y 283.
  const float top = 383.0f - (15.0f * static_cast<float>(box->lines) + 10.0f);
  return x >= 4.0f && x < 285.0f && y >= top && y < 383.0f;
}

}  // namespace

void orbit_main_camera(engine::World& world) {
  // A camera already marked keeps its distance and lens, so a repeated call changes nothing.
  if (orbit_camera(world)) return;
  auto camera = main_camera(world);
  if (!camera) return;
  OrbitCam orbit;
  const auto* zoom = world.get_resource<dev::ZoomPin>();
  orbit.distance = zoom ? zoom->distance : 1300.0f;
  world.insert(*camera, orbit);
  if (auto* projection = world.get_mut<engine::Projection>(*camera); projection && projection->is_perspective()) {
    projection->perspective.fov = kMainCameraFov;
    projection->perspective.near = kMainCameraNear;
    projection->perspective.far = kFar;
  }
}

// The order matters: this runs once at start-up and gives up when it finds no main camera.
void add_orbit_camera_startup(engine::App& app) {
  app.add_systems(engine::Startup, orbit_main_camera).after(login::spawn_main_camera);
}

std::string wheel_refusal(engine::World& world) {
  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over && over->value) return "over a window";
  if (touch::touch_active()) {
    const auto* touches = world.get_resource<engine::Touches>();
    // Missing touch data counts as fewer than two fingers, so the wheel is refused.
    if (!touches || touches->active.size() < 2) return "a finger's wheel, only a pinch zooms";
  }
  if (pointer_over_chat_log(world)) return "over the chat log";
  return "";
}

std::optional<float> number_switch(const char* name) {
  const char* raw = std::getenv(name);
  if (!raw) return std::nullopt;
  std::string_view text(raw);
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number, so "90deg" gives none; "inf" and "nan" do parse and are
  // turned away by the finite test.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Without a pin the range is 1300 to 1800, or 1100 to 1300 on a small touch screen; map 6 adds 400
// to the far end.
ZoomRange zoom_range(std::optional<float> zoom, bool small_touch, std::uint16_t map, bool wheel_option) {
  ZoomRange r;
  r.near_limit = zoom.value_or(small_touch ? 1100.0f : 1300.0f);
  float far = (small_touch ? 1300.0f : 1800.0f) + (map == 6 ? 400.0f : 0.0f);
  // A pin of 2500 lifts the far end to 2500, because the clamps need near no greater than far.
  // With the wheel option off both ends meet and the distance is fixed.
  r.far_limit = wheel_option ? std::max(far, r.near_limit) : r.near_limit;
  return r;
}

void update_orbit_zoom(engine::World& world, OrbitMemory& m, std::uint16_t map) {
  auto camera = orbit_camera(world);
  if (!camera) return;
  OrbitCam& orbit = *world.get_mut<OrbitCam>(*camera);
  const auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  const bool compact = window && compact_touch_view(std::get<1>(*window));
  const auto* options = world.get_resource<menu::MenuOptions>();
  const auto* zoom = world.get_resource<dev::ZoomPin>();
  const ZoomRange range =
      zoom_range(zoom ? std::optional(zoom->distance) : std::nullopt, compact, map, !options || options->wheel_zoom);
  // The remembered limit starts at -1, so the first call puts the camera at the near limit. Later
  // only a new pin or a switch to or from the compact view does; a map change alone keeps the
  // player's distance.
  if (range.near_limit != m.near_limit) {
    m.near_limit = range.near_limit;
    orbit.distance = range.near_limit;
  }
  float notches = 0.0f;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) {
    // Pixel scrolling counts 40 pixels as one notch, so 120 pixels are 3.
    notches += w.unit == engine::MouseScrollUnit::Line ? w.y : w.y / 40.0f;
  }
  if (notches != 0.0f) {
    const std::string reason = wheel_refusal(world);
    if (!reason.empty()) {
      // A refusal is logged when its reason changes, not for every wheel turn.
      if (reason != m.refusal) {
        m.refusal = reason;
        ORV_LOG(info, "orv_client::player", "player: the wheel does not zoom: {} (camera {} of {} to {})", reason,
                orbit.distance, range.near_limit, range.far_limit);
      }
    } else {
      if (!m.refusal.empty()) {
        m.refusal.clear();
        ORV_LOG(info, "orv_client::player", "player: the wheel zooms again (camera {} of {} to {})", orbit.distance,
                range.near_limit, range.far_limit);
      }
      const float before = orbit.distance;
      // A positive notch moves 40 units closer: from 1400 one notch gives 1360, and from 1300 it
      // stays at a near limit of 1300.
      orbit.distance = std::clamp(orbit.distance - 40.0f * notches, range.near_limit, range.far_limit);
      ORV_LOG(info, "orv_client::player", "player: wheel {:.2f} notches, camera {} -> {}", notches, before, orbit.distance);
    }
  }
  // Needed without any wheel turn as well: leaving map 6 at 2200 brings the camera back to 1800.
  orbit.distance = std::clamp(orbit.distance, range.near_limit, range.far_limit);
  // Stays 3500 up to distance 1800, then grows in proportion: 2200 gives about 4278.
  const float far = kFar * std::max(1.0f, orbit.distance / 1800.0f);
  if (far != m.far_plane) {
    if (auto* projection = world.get_mut<engine::Projection>(*camera); projection && projection->is_perspective()) {
      projection->perspective.far = far;
    }
    // Logs only when the plane passes 3500 in either direction; the starting 0 counts as below, so
    // an ordinary first call is silent.
    if ((m.far_plane <= kFar) != (far <= kFar)) {
      ORV_LOG(info, "orv_client::player", "player: far plane {} at camera {} on map {} (wheel out to {})", far,
              orbit.distance, map, range.far_limit);
    }
    m.far_plane = far;
  }
  // Must compare before logged_far is overwritten below; its starting -1 keeps the first call from
  // reporting a change.
  if (m.logged_far > 0.0f && range.far_limit != m.logged_far) {
    ORV_LOG(info, "orv_client::player", "player: map {} lets the wheel out to {} (was {})", map, range.far_limit, m.logged_far);
  }
  if (orbit.distance != m.logged_distance || range.far_limit != m.logged_far) {
    m.logged_distance = orbit.distance;
    m.logged_far = range.far_limit;
    ORV_LOG(info, "orv_client::player", "player: camera at {} ({} to {})", orbit.distance, range.near_limit, range.far_limit);
  }
}

void place_orbit_camera(engine::World& world, glm::vec3 hero) {
  auto camera = orbit_camera(world);
  if (!camera) return;
  const OrbitCam& orbit = *world.get<OrbitCam>(*camera);
  const float elapsed = world.resource<engine::Time>().elapsed_secs;
  // Both switches are in degrees, ORV_SPIN per second, while the camera's own yaw is added in
  // radians. ORV_YAW 90 with ORV_SPIN 10 after 3 seconds is 120 degrees, about 2.09 radians.
  const float yaw = (number_switch("ORV_YAW").value_or(0.0f) + number_switch("ORV_SPIN").value_or(0.0f) * elapsed) *
                        std::numbers::pi_v<float> / 180.0f +
                    orbit.yaw;
  // The orbit is worked out in the hero's map frame and converted to the world frame before it is
  // stored.
  const engine::Transform placed = world::map_to_world(world, orbit_camera_transform(hero, yaw, orbit.distance));
  if (auto* tf = world.get_mut<engine::Transform>(*camera)) *tf = placed;
  else world.insert(*camera, placed);
}

}  // namespace orv::player
