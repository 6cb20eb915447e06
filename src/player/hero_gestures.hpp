#pragma once
// The hero's gestures and poses: a gesture played and told to the server, the seat taken at the
// end of a walk to it, kneeling to heal, and the turn toward the clicked point at a walk's end.
#include "assets/models/animated.hpp"
#include "engine/core/transform.hpp"
#include "player/hero_seams.hpp"
#include "player_core/hero_look.hpp"
#include "player_core/seat_intent.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace orv::net {
struct Server;
}
namespace orv::terrain {
struct Terrain;
}

namespace orv::player {

// What the poses read and write of the hero's record.
struct PosingHero {
  Tile tile{0, 0};
  bool step_echo_pending = false;  // a step packet awaits the server's echo
  bool pending_facing = false;     // the walk is to end with a turn
  std::int32_t class_number = 1;
  std::optional<std::uint64_t> pose;
  std::optional<WornItem> mount;  // gear slot 8
  bool on_safe_tile = false;
};

// Plays `action` as a gesture (restarting it even when it plays already) and sends the gesture
// packet with the direction and the code; offline (no server) the packet is dropped.
void start_gesture(const net::Server* server, assets::Animated& model, std::uint8_t direction, std::uint64_t action,
                   std::uint8_t code);

// Seats the hero at the end of its walk to a seat; false (nothing changed, nothing sent) for a
// throne without mastery or a seat while mounted off a safe tile.
bool take_seat(const net::Server* server, PosingHero& hero, engine::Transform& transform, assets::Animated& model,
               const SeatIntent& intent, glm::vec3 seat_position, bool master);

// Kneels to heal where the hero stands; nothing while it already kneels.
void kneel_to_heal(const net::Server* server, PosingHero& hero, const glm::quat& rotation, assets::Animated& model);

// Turns the hero along the pending vector `v` from its ground position `s`, or toward the exact
// ground point under the cursor when `v` points at the centre of that point's tile.
void turn_to_clicked_point(glm::quat& rotation, const std::optional<MapRay>& cursor_ray,
                           const terrain::Terrain& terrain, glm::vec2 v, glm::vec2 s);

}  // namespace orv::player
