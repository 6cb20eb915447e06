// The target rules' facts kept current: the hero's and the party's names and the PK levels from
// the raw player packets; and the record of which Arena ground the hero stands on.
#include "player_core/hero_state.hpp"
#include "canvas/canvas.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "party_core/party.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

namespace orv::combat {

// Copies the hero's name, the party's names and the PK levels found in raw packets into PkStates,
// and separately logs the hero's Arena ground when it changes. The names are refreshed from the
// canvas stats and the party resource, the levels from this run's network events.
// report_arena_ground keeps its last ground in world-local state, empty while the hero is off the
// Arena.
void track_pk_states(engine::World& world) {
  PkStates& pk = world.resource_mut<PkStates>();
  if (const auto* stats = world.get_resource<canvas::Stats>(); stats && stats->name != pk.hero_name) {
    pk.hero_name = stats->name;
  }
  // The list is rebuilt whole on a change, so members who left drop out.
  if (world.resource_changed<party::Party>()) {
    pk.party_names.clear();
    for (const party::PartyMember& member : world.resource<party::Party>().members) pk.party_names.push_back(member.name);
  }
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&event);
    if (!raw) continue;
    const auto level = pk_level_of_packet(raw->bytes);
    if (!level) continue;
    // The level is recorded by this call on every matching packet; its answer decides only whether
    // a line is logged.
    if (note_pk_level(pk, *level)) {
      ORV_LOG(info, "orv_client::combat", "combat: player {} is a murderer (state {})", level->index, level->level);
    }
  }
}

bool map_terrain_present(engine::World& world) { return world.has_resource<world::TerrainMap>(); }

void report_arena_ground(engine::World& world) {
  std::optional<ArenaGround>& last = world.local<std::optional<ArenaGround>>();
  auto switches = world.read<world::MapSwitched>();
  if (!switches.empty()) {
    // Consuming the switch events delays the report to a later run instead of blocking it for
    // good.
    switches.clear();  // the new map's terrain may not be in place yet
    return;
  }
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* control = player::hero_state(world);
  if (!map || !control || world.count<player::Player>() == 0) return;
  const std::uint16_t number = map->record.map;
  if (number == kArenaMap) {
    const ArenaGround ground = arena_ground(map->terrain.attributes, control->tile.first, control->tile.second);
    // An empty last differs from any ground, so the first sight of the Arena is logged too.
    if (last != ground) {
      last = ground;
      ORV_LOG(info, "orv_client::combat", "combat: the Arena at {},{}: {}", control->tile.first, control->tile.second,
              arena_ground_text(ground));
    }
  } else if (last) {
    ORV_LOG(info, "orv_client::combat", "combat: off the Arena (map {}), its free PvP is over", number);
    // Emptied so that leaving is logged once and a return to the Arena is reported afresh.
    last.reset();
  }
}

}  // namespace orv::combat
