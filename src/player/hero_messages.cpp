/*
 * Applies the frame's network events to the hero: world entry, step echoes, moves, deaths and
 * respawns. hero_messages gathers the events, handles a map switch first, then passes each event
 * on in order to on_raw, on_moved or placement. The count of unechoed steps and the ring of sent
 * steps describe the same steps, so code that zeroes the one also clears the other. A large move
 * places the hero at once, a small one starts a glide.
 */
#include "player/hero_messages.hpp"

#include "assets/models/animated.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player/hero_access.hpp"
#include "player/stance.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/step_ring.hpp"
#include "world/world_state.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace orv::player {
namespace {

bool about_hero(const std::vector<std::uint8_t>& p) {
  // The id is big-endian with its top bit masked off, so both 02 00 and 82 00 read as 512.
  return p.size() >= 5 && (((p[3] & 0x7F) << 8) | p[4]) == kHeroIndex;
}

struct Hero {
  Player& player;
  engine::Transform* transform;
  assets::Animated* model;
};

// Puts the hero on a tile at once and drops what belonged to the old position: steps awaiting an
// echo, awaited moves, path, goal, glide and pose.
void placement(engine::World& world, Hero& h, Tile tile) {
  Player& p = h.player;
  p.tile = tile;
  p.unechoed = 0;
  p.awaited_moves.clear();
  ring_clear_sent();
  p.path.clear();
  p.goal.reset();
  p.glide = 0.0f;
  if (p.pose) {
    ORV_LOG(info, "orv_client::player", "player: pose {} ends", *p.pose);
    p.pose.reset();
  }
  if (h.transform) {
    const float x = tile_centre(tile.first), y = tile_centre(tile.second);
    h.transform->translation = glm::vec3(x, y, ground_height(world, x, y));
  }
}

bool sword_action_playing(const assets::Animated* m) {
  if (!m || m->looping || at_last_frame(*m)) return false;
  return (m->action >= 60 && m->action <= 64) || m->action == 97;
}

void on_raw(engine::World& world, Hero& h, const std::vector<std::uint8_t>& p, std::uint16_t map) {
  if (p.size() < 3 || p[0] != 0xC1) return;
  const std::uint8_t code = p[2];
  if (code == 0xD4 && p.size() >= 9 && about_hero(p)) {
    // Stops at 0, because an echo can still arrive after a move or map switch has reset the count.
    if (h.player.unechoed > 0) --h.player.unechoed;
    std::uint32_t stalls = 0;
    if (auto samples = ring_take_echo(StepClock::now(), &stalls)) {
      std::vector<float> copy(samples->begin(), samples->end());
      if (auto s = step_echo_summary(copy, stalls)) {
        ORV_LOG(info, "orv_client::player", "net: rtt median {} ms, p95 {} ms, stalls {}", s->median, s->p95, s->stalls);
      }
    }
  } else if (code == 0xA3 && p.size() >= 7 && about_hero(p) && (p[5] == 0xCC || p[5] == 0xC9)) {
    const std::uint8_t bits = (p[6] >> 3) & 3;
    // 0x10 has bits 2 and gives step 2; 0x18 has bits 3 and gives 3; 0x60 has bits 0 but lies in
    // 96..159 and also gives 3; 0x08 gives 1.
    h.player.class_step = bits == 2 ? 2 : (bits == 3 || (p[6] >= 96 && p[6] <= 159)) ? 3 : 1;
    ORV_LOG(info, "orv_client::player", "player: class step now {}", h.player.class_step);
  } else if (code == 0x9B && p.size() >= 4 && h.model) {
    const bool keep = (map >= 11 && map <= 17) || map == 52;
    const bool castle = (map >= 18 && map <= 23) || map == 53;
    if ((keep && p[3] == 0) || (castle && p[3] == 5)) start_castle_rush(*h.model);
  }
}

void on_moved(engine::World& world, Hero& h, const net::Moved& m, std::uint16_t map) {
  Player& p = h.player;
  const bool teleport = m.map.has_value();
  const Tile tile{m.x, m.y};
  p.unechoed = 0;
  if (teleport) p.awaited_moves.clear();
  else if (!p.awaited_moves.empty() && p.awaited_moves.front() != kHeroIndex) p.awaited_moves.pop_front();
  ring_clear_sent();
  if (teleport) {
    if (const auto* server = world.get_resource<net::Server>()) net::clear_warp_request(*server);
  }
  // A move back to the tile the last step left means the server refused that step. After a step
  // from (10, 10) to (11, 10), a move to (10, 10) marks (11, 10) as avoided.
  if (p.stepped && tile == p.last_step.first) {
    // The refused tile is the one the step entered.
    const Tile refused = p.last_step.second;
    ORV_LOG(warn, "orv_client::player", "server refused tile ({}, {}); avoiding it", refused.first, refused.second);
    p.avoided.insert(refused);
    p.avoid_left = 30.0f;
    p.push_hold = 0.4f;
  }
  // Cleared so that a later move cannot blame the same step again.
  p.stepped = false;
  const glm::vec2 here = h.transform ? glm::vec2(h.transform->translation) : glm::vec2(0.0f);
  const glm::vec2 there{tile_centre(tile.first), tile_centre(tile.second)};
  // 600 units are six tiles: a push of five tiles in a straight line glides, one of six is placed
  // at once.
  if (teleport || glm::length(there - here) >= 600.0f) {
    placement(world, h, tile);
    return;
  }
  // The tile changes now, while the transform is left where it is and only the glide time is set.
  p.tile = tile;
  p.path.clear();
  p.goal.reset();
  p.glide = 0.6f;
  // The maximum keeps a longer hold that is already running.
  p.push_hold = std::max(p.push_hold, 0.6f);
  const bool sword = sword_action_playing(h.model);
  // A sword skill still in progress keeps its animation; switching to the standing stance would
  // cut it off.
  if (h.model && !sword) set_stance(*h.model, hero_stances(p, map).stand);
  ORV_LOG(info, "orv_client::player", "player: pushed to ({}, {}), gliding{}", tile.first, tile.second,
          sword ? ", the sword skill plays on" : "");
}

}  // namespace

void hero_messages(engine::World& world) {
  std::optional<engine::Entity> entity;
  for (auto [e, p] : world.query<Player>()) entity = e;
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) events.push_back(e);
  bool switched = false;
  for (const world::MapSwitched& s : world.read<world::MapSwitched>()) {
    (void)s;
    switched = true;
  }
  // The world entry comes a frame or two before the hero's entity: it waits for it.
  struct Waiting {
    std::vector<net::NetEvent> entry;
  };
  auto& waiting = world.local<Waiting>();
  if (!entity) {
    for (const net::NetEvent& e : events) {
      // Only the entry is kept, the latest one if there are several; other events read before the
      // hero exists are dropped.
      if (std::holds_alternative<net::EnteredWorld>(e)) waiting.entry = {e};
    }
    return;
  }
  if (!waiting.entry.empty()) {
    // Goes in front, so class, scale and starting tile are set before this frame's other events
    // act on the hero.
    events.insert(events.begin(), waiting.entry.begin(), waiting.entry.end());
    waiting.entry.clear();
  }
  Hero h{*world.get_mut<Player>(*entity), world.get_mut<engine::Transform>(*entity),
         world.get_mut<assets::Animated>(*entity)};
  Player& p = h.player;
  const std::uint16_t map = walk_grid(world).map;

  if (switched) {
    p.unechoed = 0;
    p.awaited_moves.clear();
    ring_clear_sent();
    // Avoided tiles are coordinates on the old map and mean nothing on the new one. This whole
    // block runs before the events, so a placement among them is not undone.
    p.avoided.clear();
    forget_walk_and_intents(p);
    if (h.model) end_action_at_map_change(*h.model, p, map);
  }
  for (const net::NetEvent& event : events) {
    if (const auto* raw = std::get_if<net::Raw>(&event)) {
      on_raw(world, h, raw->bytes, map);
    } else if (const auto* entered = std::get_if<net::EnteredWorld>(&event)) {
      p.class_code = static_cast<std::uint8_t>(entered->class_code);
      p.class_step = entered->stage;
      const float scale = p.class_code == 3 ? 0.88f : p.class_code == 4 ? 0.95f : p.class_code == 5 ? 0.92f : 0.9f;
      if (h.transform) h.transform->scale = glm::vec3(scale);
      placement(world, h, Tile{entered->x, entered->y});
    } else if (const auto* moved = std::get_if<net::Moved>(&event); moved && !moved->who) {
      on_moved(world, h, *moved, map);
    } else if (const auto* killed = std::get_if<net::Killed>(&event); killed && killed->victim) {
      const std::uint16_t victim = *killed->victim;
      const auto before = p.awaited_moves.size();
      // A dead victim's moves will not come, and leaving them in would make later moves use up the
      // wrong entries. With 700, 512, 700 awaited, the death of 700 leaves only 512.
      std::erase(p.awaited_moves, victim);
      if (const auto dropped = before - p.awaited_moves.size(); dropped > 0) {
        ORV_LOG(info, "orv_client::player", "player: {} died, {} sword skill move(s) of us no longer due", victim, dropped);
      }
    } else if (const auto* back = std::get_if<net::Respawned>(&event)) {
      forget_walk_and_intents(p);
      // Takes the map from the event, since the one read at the top may still be the map the hero
      // died on.
      if (h.model) set_stance(*h.model, hero_stances(p, back->map).stand);
      placement(world, h, Tile{back->x, back->y});
    }
  }
}

}  // namespace orv::player
