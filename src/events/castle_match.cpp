// The castle matches' handlers of the packet pass: the castle states (timer, the end, the floor
// rings, the weapon's carrier), the tile rectangles, the invasion sky and the hero's death in
// Zaldrin Castle.
#include "audio_core/sfx.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "events/castle_rings.hpp"
#include "events/event_frame.hpp"
#include "events/field_helpers.hpp"
#include "events/log_target.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <vector>

namespace orv::events {
namespace {


void play(engine::World& world, const char* path) { world.write(audio::Sfx{path}); }

// Starts a ring's fall once. The bit in fallen_rings is the guard: a repeated message returns
// before it can restart the shake, the sound or the sinking. Ring 2 uses bit 0b100.
void ring_falls(EventFrame& f, std::size_t ring) {
  if (!is_zaldrin_map(f.current_map)) return;
  Events& ev = f.events();
  const auto bit = static_cast<std::uint8_t>(1u << ring);
  if (ev.fallen_rings & bit) return;
  ev.fallen_rings = static_cast<std::uint8_t>(ev.fallen_rings | bit);
  ev.shake_until = f.now + 0.4f;
  play(f.world, "Sound/eWallFall.wav");
  // Without a terrain map the tiles stay unmarked, but the pieces still sink, and the log then
  // reports the tile as not walkable.
  auto* map = f.world.get_resource_mut<world::TerrainMap>();
  if (map)
    for (const TileRect& r : kRings[ring]) mark_tile_rect(map->terrain, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 0x08, true);
  // Gathered before the insert, because adding a component while the query runs could disturb the
  // iteration. Sink starts at time 0, which sink_floor_pieces takes as the cue for its first puff.
  std::vector<engine::Entity> sinking;
  for (auto [e, object] : f.world.query<const world::MapObject>())
    if (sinks_with_ring(ring, object.type)) sinking.push_back(e);
  for (engine::Entity e : sinking) f.world.insert(e, Sink{0.0f, 0});
  ORV_LOG(info, kLog, "events: Zaldrin Castle floor stage {} falls; (24,80) walkable {}", ring + 1,
          map && tile_walkable(map->terrain, 24, 80));
}

}  // namespace

// Handles one castle state message. States 2 and 7 end the timer, 8 to 10 drop a ring, and the
// others store a new timer. Bytes 4 to 9 hold its three 16-bit numbers, low byte first.
void castle_state(EventFrame& f, std::span<const std::uint8_t> p) {
  const std::uint16_t m = f.map();
  if (!is_keep_map(m) && !is_zaldrin_map(m)) return;
  const std::uint8_t state = p[3];
  const CastleTimer timer{le16_at(p, 4), le16_at(p, 6), le16_at(p, 8), state};
  Events& ev = f.events();
  if (state == 2 || state == 7) {
    ORV_LOG(info, kLog, "events: castle timer off (state {})", state);
    // With the timer gone, warn_castle_ring has no count to go by and stops its smoke.
    ev.castle_timer.reset();
    if (state == 7 && is_zaldrin_map(m)) play(f.world, "Sound/aZaldrinEnd.wav");
    return;
  }
  if (state >= 8 && state <= 10) {
    // State 8 is ring 0 and state 10 is ring 2. Returning here leaves the running timer as it was.
    ring_falls(f, state - 8u);
    return;
  }
  // Compares with the stored timer, so this must come before the new one is saved below. Repeats
  // of the same state aren't logged.
  if (!ev.castle_timer || ev.castle_timer->state != state)
    ORV_LOG(info, kLog, "events: castle state {}, {} s, {}/{}", state, timer.secs, timer.count, timer.total);
  if (state == 5) {
    if (auto* panes = f.world.get_resource_mut<ui::Panes>()) panes->close_right();
    if (auto* open = f.world.get_resource<windows::Open>(); open && (open->inventory_open || open->expanded_open)) {
      windows::Open& o = f.world.resource_mut<windows::Open>();
      o.inventory_open = false;
      o.expanded_open = false;
    }
  }
  if (is_keep_map(m)) {
    // The top bit of the second byte is masked off: bytes 05 81 give 0x0105, or 261.
    const auto index = static_cast<std::uint16_t>(byte_at(p, 10) | (byte_at(p, 11) & 0x7F) << 8);
    const std::uint8_t level = byte_at(p, 12);
    // Tested on the raw bytes, since after masking FF FF would read as the ordinary index 0x7FFF.
    // Such a message leaves the stored carrier unchanged.
    const bool none = p.size() >= 12 && p[10] == 0xFF && p[11] == 0xFF;
    const std::pair<std::uint16_t, std::uint8_t> carrier{index, level};
    if (level >= 1 && level <= 3 && !none && ev.weapon_carrier != carrier) {
      ORV_LOG(info, kLog, "events: the Zozadurez's weapon is carried by {} (level {})", index, level);
      f.events().weapon_carrier = carrier;
    }
  }
  f.events().castle_timer = timer;
}

// Sets or clears attribute bits on a list of rectangles. Byte 5 equal to 1 clears, and other
// values set. Each rectangle takes four bytes from offset 7, so the third starts at 15.
void tile_rectangles(EventFrame& f, std::span<const std::uint8_t> p) {
  if (byte_at(p, 3) != 0) return;
  const std::uint8_t bits = byte_at(p, 4);
  const bool clear = byte_at(p, 5) == 1;
  const std::uint8_t count = byte_at(p, 6);
  auto* map = f.world.get_resource_mut<world::TerrainMap>();
  if (map)
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t o = 7 + 4 * i;
      mark_tile_rect(map->terrain, byte_at(p, o), byte_at(p, o + 1), byte_at(p, o + 2), byte_at(p, o + 3), bits, !clear);
    }
  // In the keep, clearing bit 0x08 also swaps the objects: types 9 and 10 appear and type 36
  // vanishes. Setting the bit again doesn't swap them back here.
  if (is_keep_map(f.current_map) && (bits & 0x08) && clear) {
    std::vector<std::pair<engine::Entity, engine::Visibility>> shown;
    for (auto [e, object] : f.world.query<const world::MapObject>()) {
      if (object.type == 9 || object.type == 10) shown.emplace_back(e, engine::Visibility::Inherited);
      else if (object.type == 36) shown.emplace_back(e, engine::Visibility::Hidden);
    }
    for (const auto& [e, v] : shown) set_visibility(f.world, e, v);
  }
  ORV_LOG(info, kLog, "events: tiles 0x{:02X} {} on {} rectangles; (14,77) walkable {}", bits, clear ? "cleared" : "set", count,
          map && tile_walkable(map->terrain, 14, 77));
}

void invasion_sky(EventFrame& f, std::span<const std::uint8_t> p) {
  Events& ev = f.events();
  const bool on = p[3] != 0;
  std::uint8_t bit = 1;
  // Without byte 4 the message means bit 0. A value of 3 selects 0x08, while 8 or more selects no
  // bit and leaves the sky as it was.
  if (p.size() > 4) bit = p[4] < 8 ? static_cast<std::uint8_t>(1u << p[4]) : 0;
  if (on) ev.sky_bits = static_cast<std::uint8_t>(ev.sky_bits | bit);
  else ev.sky_bits = static_cast<std::uint8_t>(ev.sky_bits & ~bit);
  // Only for the log: 0x08 wins over the other bits, so 0x09 reads Some(3) and 0x01 reads Some(1).
  const std::string sky = ev.sky_bits == 0 ? "None" : (ev.sky_bits & 0x08) ? "Some(3)" : "Some(1)";
  ORV_LOG(info, kLog, "events: invasion sky {}", sky);
}

void hero_died(EventFrame& f) {
  if (!is_zaldrin_map(f.current_map)) return;
  ORV_LOG(info, kLog, "events: the hero died in Zaldrin Castle: out of the match");
  Events& ev = f.events();
  // A second death in the same match must not queue another result; out_of_match, set below, stops
  // it.
  if (ev.out_of_match) return;
  const EventResult failure = CastleResult{true, false, 0, 0, 0};
  ORV_LOG(info, kLog, "events: Zaldrin Castle failure box at the death: result {}", debug_form(failure));
  ev.pending_result = failure;
  ev.out_of_match = true;
}

}  // namespace orv::events
