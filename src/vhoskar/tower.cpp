// The tower's scenery on map 39: its walk map opened and closed with the event, Nyrathe's body
// raised and sunk, the camera's flights to set points and the hero's fall after Nyrathe's end.
#include "effects/machinery/quake.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/screen_geometry.hpp"
#include "ui/panes.hpp"
#include "vhoskar/log_target.hpp"
#include "vhoskar/vhoskar.hpp"
#include "world/components.hpp"
#include "world/maps/map_loading.hpp"
#include "world/maps/map_records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace orv::vhoskar {
namespace {

// One unit below kShownAbove, so a body resting here always counts as hidden.
constexpr float kSunk = -2749.5f;
constexpr float kRisen = -749.5f;
constexpr float kShownAbove = -2748.5f;
// Units per second. The 2000 units from kSunk to kRisen take about 6.15 seconds, as long as the
// shaking in the Notify flight.
constexpr float kRiseSpeed = 325.0f;
// How far, on the ground plane, the hero may be from the start of the fall before he counts as
// having been moved elsewhere.
constexpr float kFallReach = 300.0f;

world::TerrainMap* tower_map(engine::World& world) {
  auto* map = world.get_resource_mut<world::TerrainMap>();
  return map != nullptr && map->record.map == kTowerMap ? map : nullptr;
}

// Compares the closed and the open attribute files and changes only tiles that the closed one
// blocks, so other flags in the live walk map survive. If either file cannot be read, nothing is
// touched.
void open_tower(world::TerrainMap& map) {
  const std::uint32_t n = world::data_folder_number(map.record);
  const std::filesystem::path folder = paths::data_dir() / fmt::format("World{}", n);
  const auto closed = terrain::read_terrain_attributes(folder / "EncTerrain40.att");
  const auto open = terrain::read_terrain_attributes(folder / "EncTerrain401.att");
  if (!closed || !open) {
    ORV_LOG(warn, kLog, "vhoskar: no EncTerrain40/401.att in {}: the tower's walk map stays closed", folder.string());
    return;
  }
  auto& walk = map.terrain.attributes;
  auto& layer = map.terrain.attributes_at_load;
  // The shortest of the four arrays sets the range, so no index runs past a smaller one.
  const std::size_t cells = std::min({walk.size(), layer.size(), closed->size(), open->size()});
  std::size_t freed = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    const std::uint8_t a = (*closed)[i], b = (*open)[i];
    // Values 0 and 1 have no bit above the lowest, so the closed file puts no wall here and the
    // tile is left alone.
    if (a < 2) continue;
    if (b < 2) {
      // A freed tile keeps only its lowest bit: 0x05 becomes 0x01. A tile still blocked in the
      // open file gets the closed file's upper bits added instead, without its lowest bit.
      walk[i] &= 0x01;
      ++freed;
    } else {
      walk[i] |= static_cast<std::uint8_t>(a & 0xFE);
    }
    // The layer kept from loading takes the open file's value too; the terrain is flagged as
    // changed only when a tile really differs.
    if (layer[i] != b) {
      layer[i] = b;
      map.terrain.changed = true;
    }
  }
  // Tile (79,183) in rows of 256 is 183 * 256 + 79 = 46927. The test only feeds the log line.
  const bool crystal = walk.size() >= 46928 && walk[46927] < 2;
  ORV_LOG(info, kLog, "vhoskar: tower walk map open: {} tiles freed as EncTerrain401.att has them; the crystal (79,183) {}",
          freed, crystal ? "walkable" : "blocked");
}

// The state and detail last logged. Empty means the body has not been handled since the hero came
// to the tower, which place_nyrathe_body treats as a first visit.
struct BodyMemory {
  std::optional<std::pair<std::uint8_t, std::uint8_t>> logged;
};

// A target in tiles and the camera's pace, which fly_and_fall multiplies by 25 to get map units
// per second.
struct Flight {
  DirectionKind kind;
  std::uint8_t tx, ty;
  float pace;
};

// The few state and detail pairs that start a flight. For any other pair the empty answer makes
// fly_and_fall end a running flight.
std::optional<Flight> flight_for(std::uint8_t state, std::uint8_t detail) {
  if (state == 2 && detail == 2) return Flight{DirectionKind::Notify, 196, 85, 100.0f};
  if (state == 2 && detail == 16) return Flight{DirectionKind::NyratheEnd, 196, 85, 100.0f};
  if (state == 3 && detail == 2) return Flight{DirectionKind::NyratheFight, 80, 142, 100.0f};
  if (state == 3 && detail == 4) return Flight{DirectionKind::Victory, 113, 232, 300.0f};
  return std::nullopt;
}

// The phases a fall may last through: from state 2 detail 16 to state 3 detail 1. State 3 detail 2
// lies outside, so the fall is over before the fight's flight begins.
bool fall_state(std::uint8_t state, std::uint8_t detail) {
  return (state == 3 && detail <= 1) || (state == 2 && detail >= 16 && detail <= 18);
}

// Called on each update of a flight or fall. It raises the hold to at least 0.5 without shortening
// a longer one, and drops the path and goal so that no earlier walking order is left.
void hold_hero(player::Player& hero) {
  hero.push_hold = std::max(hero.push_hold, 0.5f);
  hero.path.clear();
  hero.goal.reset();
}

void place_camera(engine::World& world, glm::vec3 around, float scale) {
  // The new places are gathered first and written after the query has ended, so transforms are not
  // changed while they are being walked through.
  std::vector<std::pair<engine::Entity, engine::Transform>> placed;
  for (auto [e, orbit, place] : world.query<const player::OrbitCam, const engine::Transform>())
    placed.emplace_back(e, player::orbit_camera_transform(around, orbit.yaw, scale * orbit.distance));
  // The camera is no child of the map: its place over the map is carried into the world's frame.
  for (auto& [e, in_map] : placed) *world.get_mut<engine::Transform>(e) = world::map_to_world(world, in_map);
}

}  // namespace

const char* direction_name(DirectionKind kind) {
  switch (kind) {
    case DirectionKind::Notify: return "Notify";
    case DirectionKind::NyratheEnd: return "NyratheEnd";
    case DirectionKind::NyratheFight: return "NyratheFight";
    case DirectionKind::Victory: return "Victory";
  }
  return "?";
}

void apply_tower_walk_map(engine::World& world) {
  world::TerrainMap* map = tower_map(world);
  if (map == nullptr) return;
  Vhoskar& v = world.resource_mut<Vhoskar>();
  // Does work only when the wanted and the applied state differ. update_vhoskar clears
  // tower_applied after a map switch or a new wall packet, which makes an open tower be laid again
  // here. Off the tower the difference simply waits.
  if (v.tower_open == v.tower_applied) return;
  v.tower_applied = v.tower_open;  // first: a failure waits for the next change
  if (v.tower_open) {
    open_tower(*map);
    return;
  }
  world::load_walk_map_override(
      map->terrain, world::maps_dir() / fmt::format("Terrain{}.att", world::data_folder_number(map->record)));
  ORV_LOG(info, kLog, "vhoskar: tower walk map closed (the server's again)");
}

void place_nyrathe_body(engine::World& world) {
  const Vhoskar& v = world.resource<Vhoskar>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const bool on_tower = map != nullptr && map->record.map == kTowerMap;
  // Off the tower this is false, so leaving during the fight brings the ground back for the next
  // map.
  const bool hide = on_tower && v.state != 3 && v.state != 4 && v.state != 5;
  auto& ground = world.resource_mut<world::GroundHidden>();
  if (ground.hidden != hide) {
    ground.hidden = hide;
    ORV_LOG(info, kLog, "vhoskar: Nyrathe scene {} (state {} detail {})", hide ? "on, no ground" : "off, ground drawn",
            v.state, v.detail);
  }
  BodyMemory& memory = world.local<BodyMemory>();
  if (!on_tower) {
    memory.logged.reset();
    return;
  }
  const float dt = world.resource<engine::Time>().delta_secs;
  std::optional<engine::Entity> found;
  // The first map object of type 0 is taken as the body.
  for (auto [e, object] : world.query<const world::MapObject>())
    if (object.type == 0) {
      found = e;
      break;
    }
  engine::Transform* place = found ? world.get_mut<engine::Transform>(*found) : nullptr;
  if (place == nullptr) return;
  const bool first = !memory.logged;
  float z = place->translation.z;
  // On the first visit a body loaded at a visible height starts sunk. The state rules below may
  // then raise it in the same call.
  if (first && z > kShownAbove) z = kSunk;
  // State 2 detail 2 raises the body by time, about 5.2 units in a frame of 0.016 seconds. Details
  // 3 to 17 set it to full height at once, so arriving late or a cut rise ends in the right place.
  // States without a rule leave the height as it is.
  if (v.state == 1) z = kSunk;
  else if (v.state == 2 && v.detail == 2) z = std::min(z + kRiseSpeed * dt, kRisen);
  else if (v.state == 2 && v.detail == 18) z = kSunk;
  else if (v.state == 2 && v.detail >= 3 && v.detail <= 17) z = kRisen;
  if (z != place->translation.z) place->translation.z = z;
  const engine::Visibility want = z <= kShownAbove ? engine::Visibility::Hidden : engine::Visibility::Inherited;
  if (world.has<engine::Visibility>(*found)) world.set_if_neq(*found, want);
  else world.insert(*found, want);
  const std::pair pair{v.state, v.detail};
  if (first || memory.logged != pair) {
    ORV_LOG(info, kLog, "vhoskar: Nyrathe's body at z {:.1f} ({}), state {} detail {}", z,
            z > kShownAbove ? "shown" : "sunk", v.state, v.detail);
    memory.logged = pair;
  }
}

void fly_and_fall(engine::World& world) {
  const Vhoskar& v = world.resource<Vhoskar>();
  Direction& d = world.resource_mut<Direction>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const bool on_tower = map != nullptr && map->record.map == kTowerMap;
  const float s = world.resource<engine::Time>().delta_secs;
  player::Player* hero = nullptr;
  engine::Transform* body = nullptr;
  for (auto [e, p, place] : world.query<player::Player, engine::Transform>()) {
    hero = &p;
    body = &place;
  }

  // Checked before the return for other maps, so the hero gets his upright rotation back even when
  // he leaves the tower in mid-fall. His old height is restored only while he is near the start,
  // since elsewhere it would belong to the wrong ground.
  if (d.fall && body != nullptr) {
    const glm::vec2 from(d.fall->start.translation.x, d.fall->start.translation.y);
    const bool near = glm::distance(glm::vec2(body->translation.x, body->translation.y), from) <= kFallReach;
    if (!on_tower || !fall_state(v.state, v.detail) || !near) {
      ORV_LOG(info, kLog, "vhoskar: the hero's fall ends (state {} detail {})", v.state, v.detail);
      body->rotation = d.fall->start.rotation;
      if (near) body->translation.z = d.fall->start.translation.z;
      d.fall.reset();
    }
  }
  if (!on_tower) {
    if (d.kind || d.seen) {
      d.fall.reset();
      d.kind.reset();
      d.point = glm::vec3(0.0f);
      d.held = 0.0f;
      d.ticks = 0.0f;
      d.seen.reset();
    }
    return;
  }
  const std::pair now_pair{v.state, v.detail};
  // A flight starts on a change of the pair, so the same state sent again does not restart it.
  if (d.seen != now_pair) {
    d.seen = now_pair;
    if (const auto f = flight_for(v.state, v.detail)) {
      // The middle of the tile: 196 gives 19650 and 85 gives 8550.
      const float x = 100.0f * f->tx + 50.0f, y = 100.0f * f->ty + 50.0f;
      const float ground = map->terrain.heights.empty() ? 0.0f : terrain::terrain_height_at(map->terrain, x, y);
      d.target = {x, y, ground};
      // The flight sets out from the hero, where the view already rests.
      d.point = body != nullptr ? body->translation : glm::vec3(0.0f);
      d.held = 0.0f;
      d.kind = f->kind;
      d.pace = f->pace;
      if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close_right();
      ORV_LOG(info, kLog, "vhoskar: direction {}: the camera flies to ({},{})", direction_name(f->kind), f->tx, f->ty);
    } else if (d.kind) {
      ORV_LOG(info, kLog, "vhoskar: direction ends (state {} detail {})", v.state, v.detail);
      d.kind.reset();
    }
  }

  if (d.kind) {
    if (hero != nullptr) hold_hero(*hero);
    // A pace of 100 covers 2500 units a second, the Victory pace of 300 covers 7500.
    const float step = d.pace * 25.0f * s;
    const float left = glm::distance(d.point, d.target);
    // The last step lands exactly on the target, which the equality test below relies on, and the
    // hold time counts from then. In the other branch the distance is larger than the step, so it
    // is never zero when divided by.
    if (left <= step) {
      d.point = d.target;
      d.held += s;
    } else {
      d.point += (d.target - d.point) * (step / left);
    }
    bool done = false;
    if (d.point == d.target) {
      switch (*d.kind) {
        case DirectionKind::Notify:
          // The view shakes for the first 6.15 seconds after arrival and then rests for three
          // more. A draw of 0.5 gives angle 0, a draw of 0.9 gives 4.
          if (d.held < 6.153846f) {
            if (auto* quake = world.get_resource_mut<effects::Quake>())
              quake->angle = 2.0f * (std::floor(6.0f * effects::shared_rng_draw()) - 3.0f);
          }
          done = d.held >= 9.153846f;
          break;
        case DirectionKind::NyratheEnd:
        case DirectionKind::NyratheFight: done = d.held >= 6.0f; break;
        // Has no end of its own: the camera stays until the state changes or the hero leaves the
        // tower.
        case DirectionKind::Victory: break;
      }
    }
    if (done) {
      // Kept aside because the reset clears the kind, while the test for the fall still needs it.
      const DirectionKind ended = *d.kind;
      ORV_LOG(info, kLog, "vhoskar: direction {} done", direction_name(ended));
      d.kind.reset();
      if (ended == DirectionKind::NyratheEnd && body != nullptr) {
        // The hero's transform is saved as the start; the whole fall is measured from it and its
        // end restores from it.
        d.fall = Fall{0.0f, 0.0f, 0.0f, *body};
        d.ticks = 0.0f;
        ORV_LOG(info, kLog, "vhoskar: the hero falls");
      }
    } else {
      place_camera(world, d.point, 1.75f);
    }
  }

  if (d.fall && body != nullptr) {
    if (hero != nullptr) hold_hero(*hero);
    // Runs in steps of 1/25 second with the remainder carried over, so the fall looks the same at
    // any frame rate. Depth is 1.5 after one step and 4.5 after two; it reaches the limit of 6000
    // after 89 steps, about 3.6 seconds, and the tilt reaches -90 after 45.
    d.ticks += 25.0f * s;
    for (; d.ticks >= 1.0f; d.ticks -= 1.0f) {
      d.fall->speed = std::min(d.fall->speed + 1.5f, 150.0f);
      d.fall->depth += d.fall->speed;
      d.fall->tilt = std::max(d.fall->tilt - 2.0f, -90.0f);
    }
    d.fall->depth = std::min(d.fall->depth, 6000.0f);
    const engine::Transform& start = d.fall->start;
    // Set from the start on every update, not added to the last place, so the hero stays on his
    // spot and only sinks.
    body->translation = {start.translation.x, start.translation.y, start.translation.z - d.fall->depth};
    body->rotation = start.rotation * glm::angleAxis(glm::radians(d.fall->tilt), glm::vec3(1.0f, 0.0f, 0.0f));
    place_camera(world, body->translation, 1.0f);
  }
}

}  // namespace orv::vhoskar
