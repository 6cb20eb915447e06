/*
 * Turns the shared Events state into what is seen on the castle floor. The bits in fallen_rings
 * choose which pieces are drawn and end the warning for a ring already down, while the count in
 * castle_timer chooses the ring that smokes. A falling piece carries its own clock in a Sink
 * component, which is removed once the fall ends. Nothing here writes Events: ring_falls and
 * castle_state fill it from packets, and these functions only read it. Smoke and shake draw from
 * the same shared random sequence.
 */
#include "events/castle_floor.hpp"

#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "events/castle_rings.hpp"
#include "events/event_frame.hpp"
#include "events/events.hpp"
#include "events/field_helpers.hpp"
#include "events/log_target.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/components.hpp"

#include <fmt/format.h>

#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orv::events {
namespace {

std::optional<glm::vec3> hero_position(engine::World& world) {
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return std::nullopt;
  return std::get<1>(*hero).translation;
}

std::string debug_ring(const std::optional<std::size_t>& r) { return r ? fmt::format("Some({})", *r) : "None"; }

}  // namespace

// Each group of types stands for one stage, and bits 0 to 2 mark the rings down. With bits 0b001
// type 3 is hidden and type 32 drawn; with 0b011 type 32 is hidden and type 24 drawn. An empty
// result differs from false: the caller leaves such a piece's visibility untouched.
std::optional<bool> floor_piece_drawn(std::uint16_t t, std::uint8_t bits) {
  const bool b0 = bits & 1, b1 = bits & 2, b2 = bits & 4;
  if (t <= 5 || (t >= 13 && t <= 17)) return !b0;
  if (t >= 30 && t <= 35) return b0 && !b1;
  if (t >= 24 && t <= 29) return b1 && !b2;
  if (t >= 18 && t <= 21) return b2;
  return std::nullopt;
}

std::optional<std::size_t> warned_ring(std::uint16_t c, std::uint8_t bits) {
  std::optional<std::size_t> ring;
  if (c >= 41 && c <= 46) ring = 0;
  else if (c >= 31 && c <= 36) ring = 1;
  else if (c >= 21 && c <= 26) ring = 2;
  // A ring already down is not warned of again: count 33 gives ring 1 with bits 0b001, but nothing
  // with 0b011.
  if (ring && (bits & (1u << *ring))) return std::nullopt;
  return ring;
}

void show_floor_stage(engine::World& world) {
  std::uint16_t& remembered = world.local<std::uint16_t>();  // the bits plus one, 0 before the first run
  if (!is_zaldrin_map(current_map_of(world))) return;
  const Events* ev = world.get_resource<Events>();
  const std::uint8_t bits = ev ? ev->fallen_rings : 0;
  std::vector<std::pair<engine::Entity, bool>> pieces;
  for (auto [e, object] : world.query<const world::MapObject>())
    if (const auto drawn = floor_piece_drawn(object.type, bits)) pieces.emplace_back(e, *drawn);
  std::size_t drawn = 0;
  for (const auto& [e, shown] : pieces) {
    set_visibility(world, e, shown ? engine::Visibility::Inherited : engine::Visibility::Hidden);
    drawn += shown;
  }
  // Bits plus one reach at most 256, so the 16-bit memory never wraps back to 0, and the first run
  // logs even when no ring is down.
  if (remembered != bits + 1u) {
    remembered = static_cast<std::uint16_t>(bits + 1u);
    std::string binary = std::bitset<8>(bits).to_string();
    // Strips leading zeros but keeps one digit: 00000101 becomes 101. For 0 the search finds
    // nothing, and the minimum leaves the last 0.
    binary.erase(0, std::min(binary.find('1'), binary.size() - 1));
    ORV_LOG(info, kLog, "events: Zaldrin Castle floor pieces drawn {} (stages down 0b{})", drawn, binary);
  }
}

void warn_castle_ring(engine::World& world) {
  struct Last {
    bool warned = false;
    std::size_t ring = 0;
  };
  Last& last = world.local<Last>();
  const Events* ev = world.get_resource<Events>();
  std::optional<std::size_t> ring;
  if (ev && ev->castle_timer && is_zaldrin_map(current_map_of(world))) ring = warned_ring(ev->castle_timer->count, ev->fallen_rings);
  // Logs only when the warning starts, stops or moves to another ring, though the function goes on
  // to make smoke on later runs too.
  if (last.warned != ring.has_value() || (ring && last.ring != *ring)) {
    last = {ring.has_value(), ring.value_or(0)};
    ORV_LOG(info, kLog, "events: Zaldrin Castle ring warned: {}", debug_ring(ring));
  }
  if (!ring) return;
  const auto hero = hero_position(world);
  const auto* clock = world.get_resource<effects::Clock>();
  if (!hero || !clock) return;
  // In 64 bits: a hero tile saturated at the 32-bit range stays a distance, not an overflow.
  const std::int64_t hx = orv::terrain::tile_of(hero->x), hy = orv::terrain::tile_of(hero->y);
  for (std::uint32_t step = 0; step < clock->ticks_due; ++step)
    for (const TileRect& r : kRings[*ring])
      for (std::int32_t y = r.y; y < r.y + r.h; ++y)
        for (std::int32_t x = r.x; x < r.x + r.w; ++x) {
          // Skipped before any draw, so tiles more than 12 away on either axis use up no random
          // numbers.
          if (std::abs(x - hx) > 12 || std::abs(y - hy) > 12) continue;
          // One tile in eight smokes per tick on average. The position is 100 units per tile with
          // a jitter of 15 either way, so x = 24 gives 2385 to 2415.
          if (8.0f * effects::shared_rng_draw() >= 1.0f) continue;
          const float u1 = effects::shared_rng_draw(), u2 = effects::shared_rng_draw();
          world.write(effects::CastleSmoke{100.0f * x + 30.0f * u1 - 15.0f, 100.0f * y + 30.0f * u2 - 15.0f, 1, true});
        }
}

void sink_floor_pieces(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  const float dt = time ? time->delta_secs : 0.0f;
  std::vector<engine::Entity> done;
  for (auto [e, sink, object, place] : world.query<Sink, const world::MapObject, engine::Transform>()) {
    const float t = sink.t, t2 = t + dt;
    sink.t = t2;
    // Negative for the first 0.4 s, when the piece only smokes; it then grows by 25 a second and
    // reaches 30 at 1.6 s.
    const float h = 25.0f * t2 - 10.0f;
    if (h < 0.0f) {
      // One puff at the start, then one whenever the clock enters a new tenth of a second, so the
      // rate doesn't follow the frame rate.
      if (t == 0.0f || std::floor(10.0f * t) != std::floor(10.0f * t2))
        world.write(effects::CastleSmoke{object.translation.x + 300.0f * effects::shared_rng_draw() - 150.0f, object.translation.y, 0, false});
      continue;
    }
    // Measured from the object's resting height, not the last frame's, so no error builds up. The
    // drop ends at 0.2 * 30 * 30 = 180 units.
    place.translation.z = object.translation.z - 0.2f * std::pow(std::min(h, 30.0f), 2.0f);
    if (h >= 30.0f) done.push_back(e);
  }
  for (engine::Entity e : done) {
    set_visibility(world, e, engine::Visibility::Hidden);
    world.commands().entity(e).remove<Sink>();
  }
}

void shake_camera(engine::World& world) {
  const Events* ev = world.get_resource<Events>();
  const auto* time = world.get_resource<engine::Time>();
  if (!ev || !time || !(ev->shake_until > time->elapsed_secs)) return;
  auto camera = world.single<engine::Transform>(engine::With<player::OrbitCam>{});
  if (!camera) return;
  engine::Transform& place = std::get<1>(*camera);
  // Separate initialisers fix the order of the draws; as constructor arguments their order would
  // be unspecified.
  const float ux = effects::shared_rng_draw(), uy = effects::shared_rng_draw(), uz = effects::shared_rng_draw();
  // The offset is added to the current position, so the camera must be placed anew each frame or
  // the shakes would add up.
  place.translation += glm::vec3((2.0f * ux - 1.0f) * 8.0f, (2.0f * uy - 1.0f) * 8.0f, (2.0f * uz - 1.0f) * 8.0f);
}

}  // namespace orv::events
