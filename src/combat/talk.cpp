// Talking at the walk's end: the talk intent walks the hero to within two tiles of the NPC (onto
// the altar's own tile for a Brennisk altar), waits until the hero stands on its tile, closes a
// talk that is still open and asks for the new one.
#include "player_core/hero_state.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat/combat_systems.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "npc/talk.hpp"
#include "player_core/path_search.hpp"
#include "siege_war/brennisk.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <cstdlib>

namespace orv::combat {
namespace {

// Carries a pending talk from the walk to the request. While talk_target is set, talk_at_walk_end
// looks the NPC up again on each run, then either sets a path and returns, waits for the hero to
// settle, or finishes the talk. The altar test here changes three things: the tile to reach, the
// way the hero turns and the event sent at the end.
bool brennisk_altar(engine::World& world, const player::Player& c, const actors::Actor& actor, std::uint16_t map) {
  const auto* event = world.get_resource<brennisk::Brennisk>();
  return map == 34 && c.class_code == 3 && event && (event->state == 3 || event->state == 4) &&
         actor.kind != actors::ActorKind::Player && actor.class_number >= 205 && actor.class_number <= 209;
}

}  // namespace

void talk_at_walk_end(engine::World& world) {
  auto* control = player::hero_state(world);
  if (!control || !control->talk_target) return;
  player::Player& c = *control;
  const std::uint16_t index = *c.talk_target;
  const auto* registry = world.get_resource<actors::Actors>();
  const auto entity = registry ? registry->find(index) : std::nullopt;
  const actors::Actor* found = entity ? world.get<actors::Actor>(*entity) : nullptr;
  // An NPC that has gone ends the intent, so the hero does not wait for it.
  if (!found) {
    c.talk_target.reset();
    return;
  }
  const actors::Actor npc = *found;
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::uint16_t map_no = map ? map->record.map : 0;
  const std::span<const std::uint8_t> attributes =
      map ? std::span<const std::uint8_t>(map->terrain.attributes) : std::span<const std::uint8_t>{};
  const bool altar = brennisk_altar(world, c, npc, map_no);
  const std::int32_t dx = npc.tile.first - c.tile.first;
  const std::int32_t dy = npc.tile.second - c.tile.second;
  // The larger axis counts, so a diagonal costs no more: offsets (2, -2) are 2 tiles off and in
  // reach, (3, 0) is not.
  const std::int32_t off = std::max(std::abs(dx), std::abs(dy));
  const bool in_reach = altar ? (dx == 0 && dy == 0) : off <= 2;

  bool from_afar = false;
  if (!in_reach) {
    // Without this test the path would be searched again on each run of the walk.
    if (c.goal == npc.tile && !c.path.empty()) return;  // already walking there
    std::deque<player::Tile> path =
        player::find_path_to_tile(player::path_hero(c), player::WalkGrid{attributes, map_no}, npc.tile.first,
                                  npc.tile.second);
    // The NPC's own tile is dropped so the hero stops beside it; an altar keeps it, since the hero
    // must stand on it.
    if (!altar && !path.empty() && path.back() == npc.tile) path.pop_back();
    c.path = std::move(path);
    c.goal = npc.tile;
    if (!c.path.empty()) return;
    from_afar = true;  // nowhere closer: talk from here
  }

  for (auto [e, place] : world.query<const engine::Transform>(engine::With<player::Player>{})) {
    // Tiles are 100 units wide, so tile 10 has its centre at 1050. The hero must be drawn within 1
    // unit of it; until then talk_target stays set and the next run checks again.
    const float cx = (static_cast<float>(c.tile.first) + 0.5f) * 100.0f;
    const float cy = (static_cast<float>(c.tile.second) + 0.5f) * 100.0f;
    if (std::hypot(place.translation.x - cx, place.translation.y - cy) >= 1.0f) return;  // still stepping
  }
  if (from_afar) {
    ORV_LOG(info, "orv_client::combat", "combat: talking to {} at the walk's end, {} tiles off", npc.name, off);
  }
  // The intent is cleared before the gate and the altar branch, so a refused talk or an altar
  // click is not repeated on the next run.
  c.talk_target.reset();
  c.path.clear();
  c.goal.reset();
  c.turn_to = altar ? std::pair{0.0f, 0.0f} : std::pair{static_cast<float>(dx), static_cast<float>(dy)};

  const auto* stats = world.get_resource<canvas::Stats>();
  // Without stats the level counts as 0. A true answer ends the talk before any open one is closed
  // or a request is sent.
  if (npc::zaldrin_goblin_gate(npc.is_monster(), npc.class_number, stats ? stats->level : std::uint16_t{0},
                               world.get_resource_mut<chat::ChatLog>()))
    return;
  if (altar && npc.is_monster()) {
    world.write(brennisk::AltarClick{npc.tile.first, npc.tile.second, index, npc.class_number});
    return;
  }
  const auto* server = world.get_resource<net::Server>();
  auto* open = world.get_resource_mut<windows::Open>();
  // The old talk is ended before the new request goes out, because the record of it in open is
  // overwritten below.
  if (open && open->talk) {
    npc::end_npc_talk(*open, server);
    windows::close_side_window(*open);
  }
  if (server) net::send_talk(*server, index);
  if (open) open->talk = windows::Open::Talk{npc.name, npc.tile.first, npc.tile.second};
}

}  // namespace orv::combat
