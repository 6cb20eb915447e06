/*
 * Keeps a map from object index to last told health byte, fed each frame by map switches first and
 * then by network events in arrival order. Hit notices write entries; fresh creations and deaths
 * erase them. An absent entry is the one sign of unknown health.
 */
#include "hud/targets/target_health.hpp"

#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud/packet_bytes.hpp"
#include "net/events.hpp"
#include "world/world_state.hpp"

#include <variant>

namespace orv::hud {
namespace {

// Never stored by the notices here: it erases the entry instead, so readers need only test for
// presence.
constexpr std::uint8_t kUnknownHealth = 255;

// Needs 7 bytes, which the caller checks. The index is read low byte first here, but high byte
// first in the view records.
void take_hit_notice(engine::World& world, std::span<const std::uint8_t> p) {
  const std::uint16_t id = packet_le_index(p, 4);
  const std::uint8_t health = p[6];
  ORV_LOG(info, kLog, "hud: monster {} health {}% from a hit on it by someone else", id, health_percent(health));
  auto& known = world.resource_mut<TargetHealth>().health;
  if (health == kUnknownHealth) known.erase(id);
  else known[id] = health;
}

// Monsters (or a summon, only its first record) coming into view: a creation starts unknown, a
// monster back in view keeps what it had.
void take_view_records(engine::World& world, std::span<const std::uint8_t> p, bool first_only) {
  const std::size_t count = first_only ? (p[4] != 0 ? 1 : 0) : p[4];
  for (std::size_t i = 0; i < count; ++i) {
    // Records are 10 bytes apart from byte 5 on, so the third starts at 25.
    const std::size_t at = 5 + 10 * i;
    // The count comes from the packet itself, so a record whose two index bytes would run past the
    // end is skipped.
    if (at + 1 >= p.size()) continue;
    const std::uint16_t id = packet_be_index(p, at);
    // The top bit marks a new creation. Its index may have served another monster before, whose
    // health must not pass to this one.
    if (p[at] & 0x80) {
      world.resource_mut<TargetHealth>().health.erase(id);
      continue;
    }
    const auto& known = world.resource<TargetHealth>().health;
    if (const auto it = known.find(id); it != known.end())
      ORV_LOG(info, kLog, "hud: monster {} back in view, health {}% kept from its last hit", id, health_percent(it->second));
  }
}

}  // namespace

void track_target_health(engine::World& world) {
  world.init_resource<TargetHealth>();
  bool switched = false;
  for ([[maybe_unused]] const orv::world::MapSwitched& m : world.read<orv::world::MapSwitched>()) switched = true;
  // Cleared before the events are read, so health told in the same frame as the switch is kept.
  if (switched) world.resource_mut<TargetHealth>().health.clear();

  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const std::span<const std::uint8_t> p = raw->bytes;
      // Seven bytes cover both the health byte of a hit notice and the index of a first view
      // record.
      if (p.size() < 7) continue;
      if (p[0] == 0xC1 && p[2] == 0x1E) take_hit_notice(world, p);
      else if (p[0] == 0xC2 && p[3] == 0x13) take_view_records(world, p, false);
      else if (p[0] == 0xC2 && p[3] == 0x1F) take_view_records(world, p, true);
    } else if (const auto* killed = std::get_if<net::Killed>(&event); killed && killed->victim) {
      world.resource_mut<TargetHealth>().health.erase(*killed->victim);
    }
  }
}

void add_target_health_systems(engine::App& app) {
  app.init_resource<TargetHealth>();
  app.add_message<net::NetEvent>();
  app.add_message<orv::world::MapSwitched>();
  app.add_systems(engine::Update, track_target_health);
}

}  // namespace orv::hud
