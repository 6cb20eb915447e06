// Monsters under the fortress's veil (effect 27) vanish on map 34 and come back when it lifts or
// the hero leaves the map; players are never hidden by it.
#include "actors/actor.hpp"
#include "brennisk/brennisk.hpp"
#include "brennisk/log_target.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "siege_war/brennisk.hpp"
#include "world/terrain/terrain_map.hpp"

#include <set>
#include <vector>

namespace orv::brennisk {
namespace {

constexpr std::uint8_t kVeilEffect = 27;

// The actors this system has hidden. Comparing the wanted state with this set finds the changes,
// so visibility is written only when the veil's effect on an actor changes.
struct Hidden {
  std::set<engine::Entity> actors;
};

}  // namespace

void hide_veiled_monsters(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  const bool fortress = map != nullptr && map->record.map == kFortressMap;
  const auto* buffs = world.get_resource<effects::Buffs>();
  Hidden& hidden = world.local<Hidden>();
  // Changes wait until the query ends, because inserting a component during the loop could move
  // the entities being walked.
  std::vector<std::pair<engine::Entity, bool>> changes;
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    const bool hide = fortress && actor.is_monster() && buffs != nullptr && buffs->has(actor.index, kVeilEffect);
    if (hide == hidden.actors.contains(e)) continue;
    ORV_LOG(info, kLog, "brennisk: {} ({}) {}", actor.name, actor.index, hide ? "hidden" : "back");
    changes.emplace_back(e, hide);
  }
  for (auto [e, hide] : changes) {
    if (hide) hidden.actors.insert(e);
    else hidden.actors.erase(e);
    // Inherited gives the choice back to the parent instead of forcing the actor visible.
    const engine::Visibility v = hide ? engine::Visibility::Hidden : engine::Visibility::Inherited;
    if (world.has<engine::Visibility>(e)) world.set_if_neq(e, v);
    else world.insert(e, v);
  }
  // Despawned actors no longer turn up in the query above, so their entries have to be dropped
  // here.
  std::erase_if(hidden.actors, [&](engine::Entity e) { return !world.alive(e); });
}

}  // namespace orv::brennisk
