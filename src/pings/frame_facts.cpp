/*
 * Reads a few per-frame values out of the world for the rest of the ping code. Each function looks
 * its source up afresh and falls back to zero, an empty value or nullopt when the resource or
 * entity is absent, so callers need no presence checks of their own.
 */
#include "pings/frame_facts.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::pings {

float now_secs(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

std::string hero_name(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->name : std::string();
}

std::uint16_t current_map(const engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  return map ? map->record.map : 0;
}

std::optional<std::pair<std::int32_t, std::int32_t>> hero_tile(engine::World& world) {
  // Returns on the first entity the query yields; with no player the body never runs and nullopt
  // follows.
  for (auto [e, hero] : world.query<const player::Player>()) return std::pair{hero.tile.first, hero.tile.second};
  return std::nullopt;
}

std::vector<std::string> party_names(const engine::World& world) {
  std::vector<std::string> names;
  if (const auto* party = world.get_resource<party::Party>())
    for (const party::PartyMember& m : party->members) names.push_back(m.name);
  return names;
}

}  // namespace orv::pings
