// The siege field's overlays: the foe count in the log and the siege objects shown only while the
// battle runs.
#include "actors/actor.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "siege/log_target.hpp"
#include "siege/war_systems.hpp"
#include "world/terrain_map.hpp"

#include <algorithm>
#include <map>

namespace orv::siege_war {
namespace {

bool holds(std::span<const std::uint8_t> list, std::uint8_t b) { return std::ranges::find(list, b) != list.end(); }

bool on_siege_field(const engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  return world.resource<War>().battle != 0 && map && map->record.map == kSiegeMap;
}

}  // namespace

std::uint8_t foe_kind(std::uint8_t our, std::span<const std::uint8_t> buffs) {
  if (our == 1) {
    if (holds(buffs, 14)) return 2;
  } else if (our >= 2 && our <= 4) {
    if (holds(buffs, 15) || holds(buffs, 16) || holds(buffs, 17)) return 2;
  } else {
    return 2;
  }
  return holds(buffs, 18) ? 0 : 1;
}

std::optional<std::uint8_t> mark_kind(std::uint8_t side, bool leader) {
  const std::uint8_t f = leader ? 1 : 0;
  if (side == 1) return static_cast<std::uint8_t>(6 + f);
  if (side >= 2 && side <= 4) return static_cast<std::uint8_t>(side - 2 + 3 * f);
  return std::nullopt;
}

void track_foes(engine::World& world) {
  using Foes = std::map<std::uint16_t, std::uint8_t>;
  Foes& kept = world.local<Foes>();
  Foes now;
  const std::uint8_t our = our_side(world);
  if (our != 0 && on_siege_field(world)) {
    const auto* buffs = world.get_resource<effects::Buffs>();
    for (auto [e, a] : world.query<const actors::Actor>()) {
      if (a.is_monster()) continue;
      std::span<const std::uint8_t> list;
      if (buffs)
        if (const auto it = buffs->by_index.find(a.index); it != buffs->by_index.end()) list = it->second;
      if (const std::uint8_t k = foe_kind(our, list); k != 2) now[a.index] = k;
    }
  }
  if (now == kept) return;
  const auto count = [&](std::uint8_t k) { return std::ranges::count_if(now, [k](const auto& p) { return p.second == k; }); };
  ORV_LOG(info, siege::kLog, "siege_war: {} foes, {} cloaked (our side {})", count(1), count(0), our);
  kept = std::move(now);
}

void show_siege_objects(engine::World& world) {
  const bool battle = world.resource<War>().battle != 0;
  const engine::Visibility wanted = battle ? engine::Visibility::Inherited : engine::Visibility::Hidden;
  std::vector<engine::Entity> change;
  for (auto [e, a, v] : world.query<const actors::Actor, const engine::Visibility>()) {
    const std::uint16_t c = a.class_number;
    if (a.is_monster() && (c == 217 || c == 218 || c == 283 || c == 288) && v != wanted) change.push_back(e);
  }
  for (const engine::Entity e : change)
    if (auto* v = world.get_mut<engine::Visibility>(e)) *v = wanted;
}

}  // namespace orv::siege_war
