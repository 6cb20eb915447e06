/*
 * Plays the hero's poses and gestures on the model and reports them to the server. take_seat and
 * kneel_to_heal both end in start_gesture, which switches the animation and sends the gesture
 * packet, and then record the pose in PosingHero. The facing must be settled before that call,
 * because the packet carries the direction. turn_to_clicked_point only changes the rotation and
 * sends nothing.
 */
#include "player/hero_gestures.hpp"

#include "engine/log/log.hpp"
#include "player/log_target.hpp"
#include "net/server.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/gestures.hpp"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace orv::player {

namespace {


template <std::size_t N>
void send(const net::Server* server, const std::array<std::uint8_t, N>& bytes) {
  if (server != nullptr) net::send_packet(*server, net::Packet(bytes.begin(), bytes.end()));
}

}  // namespace

void start_gesture(const net::Server* server, assets::Animated& model, std::uint8_t direction, std::uint64_t action,
                   std::uint8_t code) {
  ORV_LOG(info, "orv_client::player", "gesture: {} ({})", action, code);
  const GesturePlayback playback = gesture_playback(action);
  // Keeps the outgoing action and frame for the blend, so it must run before the two lines below
  // overwrite them.
  model.blend = assets::ActionBlend{model.action, model.frame};
  model.action = static_cast<std::size_t>(action);
  model.frame = 0.0f;
  model.speed = playback.speed;
  // A held pose repeats and stops at its last key until another action replaces it.
  model.looping = playback.held;
  model.hold_frame = 0.0f;
  if (playback.held && model.model && action < model.model->actions.size()) {
    const auto keys = model.model->actions[action].key_count;
    // An action of 5 keys holds at frame 4; one with a single key or none holds at 0.
    model.hold_frame = keys > 1 ? static_cast<float>(keys - 1) : 0.0f;
  }
  send(server, gesture_packet(direction, code));
}

bool take_seat(const net::Server* server, PosingHero& hero, engine::Transform& transform, assets::Animated& model,
               const SeatIntent& intent, glm::vec3 seat_position, bool master) {
  if (intent.kind == SeatKind::Throne && !master) {
    ORV_LOG(info, kLog, "player: the throne seats only a guild or alliance master");
    return false;
  }
  const bool seat = intent.kind == SeatKind::Sit || intent.kind == SeatKind::Throne;
  const auto& m = hero.mount;
  const bool mounted = m && m->group == 13 && (m->index == 2 || m->index == 3 || m->index == 4 || m->index == 37);
  // The mount matters only for Sit and Throne; other kinds go on even while mounted off a safe
  // tile.
  if (seat && mounted && !hero.on_safe_tile) {
    ORV_LOG(info, kLog, "player: no sitting on a mount");
    return false;
  }
  if (intent.has_angle) transform.rotation = heading_rotation(intent.angle);
  hero.pending_facing = false;
  // Read after the turn above, so both packets carry the seat's facing and not the one the hero
  // walked in with.
  const std::uint8_t d = direction_8_of(transform.rotation);
  const Pose pose = pose_for(intent.kind, hero.class_number);
  if (pose.on_seat_tile) {
    send(server, seat_packet(intent.tile.first, intent.tile.second, d));
    hero.tile = intent.tile;
    // The hero is put straight onto the seat's tile, so no earlier step's echo is waited for any
    // more.
    hero.step_echo_pending = false;
    transform.translation = seat_position;
  }
  start_gesture(server, model, d, pose.action, pose.code);
  hero.pose = pose.action;
  ORV_LOG(info, kLog, "player: {} at [{}, {}] facing {}", seat_kind_name(intent.kind), intent.tile.first,
          intent.tile.second, d);
  return true;
}

void kneel_to_heal(const net::Server* server, PosingHero& hero, const glm::quat& rotation, assets::Animated& model) {
  const std::uint64_t p = heal_pose_action(hero.class_number);
  // Returning here keeps a repeated call from restarting the animation and sending the packet
  // again.
  if (hero.pose == p) return;
  start_gesture(server, model, direction_8_of(rotation), p, 130);
  hero.pose = p;
  ORV_LOG(info, kLog, "player: kneels healing at [{}, {}]", hero.tile.first, hero.tile.second);
}

void turn_to_clicked_point(glm::quat& rotation, const std::optional<MapRay>& cursor_ray,
                           const terrain::Terrain& terrain, glm::vec2 v, glm::vec2 s) {
  bool used = false;
  if (cursor_ray) {
    for (int i = 0; i < 1000; ++i) {
      // Samples the ray every 20 lengths of its direction, at most 1000 times, and takes the first
      // sample at or below the ground.
      const glm::vec3 p = cursor_ray->origin + cursor_ray->direction * (20.0f * static_cast<float>(i));
      if (!(terrain::terrain_height_at(terrain, p.x, p.y) >= p.z)) continue;
      const glm::vec2 h(p.x, p.y);
      const glm::vec2 c((std::floor(h.x / 100.0f) + 0.5f) * 100.0f, (std::floor(h.y / 100.0f) + 0.5f) * 100.0f);
      // The exact point replaces v only if v led to the centre of that point's tile and the point
      // is over 1 unit from the hero, since a shorter vector gives no steady direction. With s
      // (1050, 550), v (200, 0) and a hit at (1234, 567), the centre is (1250, 550), so v becomes
      // (184, 17) and the heading about 95 degrees instead of 90.
      if (glm::length(c - s - v) < 1.0f && glm::length(h - s) > 1.0f) {
        v = h - s;
        used = true;
      }
      break;
    }
  }
  const float degrees = glm::degrees(std::atan2(v.y, v.x));
  rotation = heading_rotation(degrees + 90.0f);
  ORV_LOG(info, kLog, "player: turns to {:.0f}° (dir {}){}", degrees, direction_8_of(rotation),
          used ? " at the cursor's point" : "");
}

}  // namespace orv::player
