/*
 * Advances the hero by one frame: timers and camera zoom, then either a push slide or the walk,
 * then facing, pose, seat arrival, stance and camera. hero.tile runs ahead of the drawn position:
 * entering a tile sends the step and sets hero.tile at once, and the model then travels to that
 * tile's centre. WalkMemory keeps what must last between frames but belongs to this pass alone.
 * Later steps read what earlier ones settled, so the stance comes after movement and pose, and the
 * camera after the final translation.
 */
#include "player/walking.hpp"

#include "assets/models/animated.hpp"
#include "dev_core/dev_map.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "player/hero_access.hpp"
#include "player/hero_gestures.hpp"
#include "player/hero_seams.hpp"
#include "player/orbit_camera.hpp"
#include "player/seat_arrival.hpp"
#include "player/stance.hpp"
#include "engine/window/window.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/screen_geometry.hpp"
#include "player_core/path_areas.hpp"
#include "player_core/step_ring.hpp"
#include "orv/terrain/terrain.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace orv::player {
namespace {

// Seconds the walk may be held by more than one unechoed step before those steps are written off.
constexpr float kEchoWait = 10.0f;

struct WalkMemory {
  OrbitMemory camera;
  std::optional<std::uint8_t> turn_candidate;  // the idle turn's candidate direction
  float turn_time = 0.0f;
  bool logged_sword_wait = false;
  bool stalled = false;  // in a wait for echoes
};

// Height added to the ground under the hero while worn slot 8 holds item 13/3 outside the safe
// zone; zero otherwise.
float rider_float(const Player& hero, std::uint16_t map) {
  if (!hero.worn[8].holds(13, 3) || hero.in_safe_zone) return 0.0f;
  return map == 8 || map == 10 ? 90.0f : 30.0f;
}


bool buff_on(engine::World& world, std::uint8_t effect) {
  const auto* buffs = world.get_resource<effects::Buffs>();
  return buffs && buffs->has(kHeroIndex, effect);
}

// Reads the angle from z and w alone, so it holds only for rotations about the vertical axis. The
// result can lie anywhere from -360 to 360, so users fold it into one turn first.
float facing_degrees(const glm::quat& q) {
  return 2.0f * std::atan2(q.z, q.w) * 180.0f / std::numbers::pi_v<float>;
}

// The touch layout's game view is under 460 logical pixels high.
bool small_touch_view(engine::World& world) {
  const auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  return window && compact_touch_view(std::get<1>(*window));
}

// Whether a hero at rest may turn toward the cursor this frame; the stance reads it too (a held
// charge, action 72, keeps playing while it may not).
bool idle_turn_allowed(engine::World& world, const Player& hero, const assets::Animated* model, bool at_rest) {
  const auto* control = world.get_resource<HeroControl>();
  const auto* over = world.get_resource<windows::PointerOverUi>();
  return at_rest && hero.path.empty() && !hero.attack_target && !hero.dead && !hero.pose &&
         (!model || model->looping || at_last_frame(*model)) &&
         !(control && (control->typing || control->npc_talk || control->menu_open)) && !(over && over->value) &&
         !phone_layout_on() && !small_touch_view(world) && !buff_on(world, 61);
}

// A pending turn request is taken: toward its direction, or toward the exact ground point under
// the cursor when the direction ends on that point's tile.
void take_turn_request(engine::World& world, Player& hero, engine::Transform& tf) {
  if (!hero.turn_to) return;
  // Stands in for the ground when no terrain map resource exists, so the turn can still be worked
  // out.
  static const terrain::Terrain kNoGround{};
  const auto* map = world.get_resource<world::TerrainMap>();
  turn_to_clicked_point(tf.rotation, cursor_map_ray(world), map ? map->terrain : kNoGround,
                        {hero.turn_to->first, hero.turn_to->second}, {tf.translation.x, tf.translation.y});
  hero.turn_to.reset();
}

// Step 8: a hero standing still turns toward the cursor's side once it has stayed there 1.6 s.
void idle_turn(engine::World& world, engine::Transform& tf, WalkMemory& memory, float dt, bool allowed) {
  std::optional<std::uint8_t> candidate;
  if (allowed) {
    std::optional<engine::Entity> camera;
    for (auto [e, orbit] : world.query<const OrbitCam>()) camera = e;
    const OrbitCam* orbit = camera ? world.get<OrbitCam>(*camera) : nullptr;
    for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
      if (!orbit) break;
      const glm::quat r = orbit_camera_transform(glm::vec3(0.0f), orbit->yaw, orbit->distance).rotation;
      // A heading shorter than 16 gives no candidate, so a cursor almost on the hero does not make
      // it twitch between directions.
      if (auto heading = cursor_ground_direction(window, heading_canvas(window), r);
          heading && glm::length(heading->direction) >= 16.0f) {
        // The added 90 degrees matches facing_toward: a heading of (1, 0) gives 0 + 90 = 90, which
        // is direction 3.
        const float degrees =
            std::atan2(heading->direction.y, heading->direction.x) * 180.0f / std::numbers::pi_v<float> + 90.0f;
        candidate = direction_of_angle(degrees);
      }
      break;
    }
  }
  // Losing the candidate for one frame clears the timer, so the 1.6 s must be unbroken.
  if (!candidate) {
    memory.turn_candidate.reset();
    memory.turn_time = 0.0f;
    return;
  }
  // A different direction starts its own wait; time spent on the previous one does not count.
  if (candidate != memory.turn_candidate) {
    memory.turn_candidate = candidate;
    memory.turn_time = 0.0f;
  }
  memory.turn_time += dt;
  const float now_degrees = facing_degrees(tf.rotation);
  const std::uint8_t current = direction_of_angle(now_degrees);
  if (memory.turn_time < 1.6f || *candidate == current) return;
  memory.turn_time = 0.0f;
  // The inverse of direction_of_angle at the middle of each sector: direction 3 gives 90 degrees,
  // direction 0 gives -45.
  const float degrees = (static_cast<float>(*candidate) - 1.0f) * 45.0f;
  tf.rotation = glm::angleAxis(degrees * std::numbers::pi_v<float> / 180.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  // The server is told the new direction only when a turn really happens, not while the cursor
  // rests in the current one.
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x05, 0x18, *candidate, 0x7A});
  float from = std::fmod(now_degrees, 360.0f);
  if (from < 0.0f) from += 360.0f;
  ORV_LOG(info, "orv_client::player", "player: idle turn to dir {} (from {}, {:.0f}°)", *candidate, current, from);
}

}  // namespace

// The quarter turn is there because an unrotated hero faces (0, -1): atan2 gives -90 degrees
// there, and adding 90 yields 0.
glm::quat facing_toward(float dx, float dy) {
  const float angle = std::atan2(dy, dx) + std::numbers::pi_v<float> / 2.0f;
  return glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

std::uint8_t direction_of_angle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -45 has to become 315 before the sectors are counted.
  if (a < 0.0f) a += 360.0f;
  // Half a sector is added so that each direction is centred on its angle: 0 gives 1.5 and so
  // direction 1, while 315 gives 8.5, and 8 masked with 7 is direction 0.
  const float v = std::clamp((a + 22.5f) / 45.0f + 1.0f, 0.0f, 255.0f);
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) & 7u);
}

void walk_hero(engine::World& world) {
  std::optional<engine::Entity> entity;
  for (auto [e, p] : world.query<Player>()) entity = e;
  if (!entity) return;
  Player& hero = *world.get_mut<Player>(*entity);
  engine::Transform* tf = world.get_mut<engine::Transform>(*entity);
  if (!tf) return;
  assets::Animated* model = world.get_mut<assets::Animated>(*entity);
  auto& memory = world.local<WalkMemory>();
  const float dt = world.resource<engine::Time>().delta_secs;
  const WalkGrid grid = walk_grid(world);

  // 1. Timers.
  hero.push_hold = std::max(0.0f, hero.push_hold - dt);
  if (!hero.awaited_moves.empty()) {
    hero.steps_wait -= dt;
    if (hero.steps_wait <= 0.0f) {
      ORV_LOG(info, "orv_client::player", "player: {} sword skill move(s) of us never came; walking on", hero.awaited_moves.size());
      hero.awaited_moves.clear();
    }
  }
  if (hero.avoid_left > 0.0f) {
    hero.avoid_left -= dt;
    if (hero.avoid_left <= 0.0f) hero.avoided.clear();
  }
  // Without a path a dead hero still finishes the move onto the tile it has already entered, but
  // sends no further step.
  if (hero.dead) hero.path.clear();

  // 2. The camera's range and wheel.
  update_orbit_zoom(world, memory.camera, grid.map);

  const float rider = rider_float(hero, grid.map);
  if (rider != memory.camera.rider) {
    memory.camera.rider = rider;
    ORV_LOG(info, "orv_client::player", "player: the rider floats {:.0f} over map {}", rider, grid.map);
  }
  // Kept unchanged through the pass; comparing it with the final position decides whether the hero
  // moved, and the difference gives the facing.
  const glm::vec2 start{tf->translation.x, tf->translation.y};
  glm::vec2 pos = start;
  const glm::vec2 centre{tile_centre(hero.tile.first), tile_centre(hero.tile.second)};
  const auto stand_on = [&](glm::vec2 p) {
    tf->translation = glm::vec3(p, ground_height(world, p.x, p.y) + rider);
  };

  // 3. A push slide.
  if (hero.glide > 0.0f) {
    hero.glide = std::max(0.0f, hero.glide - dt);
    // The remaining distance shrinks to 0.8 of itself every 1/25 s whatever the frame rate: a
    // frame of 0.04 s covers 20 percent of it. The curve never quite arrives, so the end of the
    // slide snaps to the centre.
    if (hero.glide <= 0.0f) pos = centre;
    else pos += (centre - pos) * (1.0f - std::pow(0.8f, 25.0f * dt));
    stand_on(pos);
    // The slide is passed as not moved, so the hero stands instead of walking while it is pushed.
    if (model) choose_stance(*model, hero, grid.map, false, false, false);
    take_turn_request(world, hero, *tf);
    place_orbit_camera(world, tf->translation);
    // Leaving here keeps steps, the echo watch and seat arrival out of the slide.
    return;
  }

  // 4. Speed.
  float speed = move_speed_for(hero.class_code, hero.worn, tile_is_safe(grid, hero.tile), grid.map == 7, hero.moving_for);
  if (buff_on(world, 56)) speed *= 0.5f;
  // Decided after the halving, so a slowed hero can fall back to the walk stance.
  bool run = speed > kBaseSpeed;
  // With item 13/37 worn outside the safe zone the stance follows time instead of speed: it runs
  // after 0.8 s of unbroken movement, since moving_for returns to zero at rest.
  if (hero.worn[8].holds(13, 37) && !hero.in_safe_zone) run = hero.moving_for >= 0.8f;
  float budget = speed * dt;

  // 5. A map shown locally (ORV_MAP): the server knows nothing of it, so no steps; the hero only
  // finishes the move onto its tile, after the same waits (6.1 to 6.5), and the path goes.
  const auto* server = world.get_resource<net::Server>();
  const bool local_map = world.has_resource<dev::DevMap>();
  // 6. Along the path, one step packet per tile entered.
  for (;;) {
    // Each turn of the loop first reaches the centre of the tile already entered, then may enter
    // another. Unused budget carries over: with 20 left to the centre and a budget of 30, 10
    // remain for the next tile.
    const glm::vec2 target{tile_centre(hero.tile.first), tile_centre(hero.tile.second)};
    const glm::vec2 to = target - pos;
    const float distance = glm::length(to);
    if (distance > budget) {
      pos += to / distance * budget;
      break;
    }
    pos = target;
    budget -= distance;
    // The echo watch runs at rest too: steps lost before the hero stopped must not hold the
    // next walk for another 10 s.
    if (hero.unechoed > 1) {
      // One unanswered step is tolerated so the walk need not pause for every echo; from two on it
      // waits. The flag makes a wait count as one stall however many frames it lasts.
      if (!memory.stalled) {
        memory.stalled = true;
        ring_count_stall();
      }
      hero.stall_time += dt;
      if (hero.stall_time > kEchoWait) {
        // The steps count as echoed; the walk goes on from the next frame.
        ORV_LOG(warn, "orv_client::player", "player: no echo for our steps in 10 s; walking on");
        // The count and the ring of sent steps are cleared together, so later echoes are not
        // matched against steps already written off.
        hero.unechoed = 0;
        ring_clear_sent();
      }
      // The hero waits exactly on a tile centre with its path kept, ready to go on.
      break;
    }
    // Reached only with at most one step outstanding, so the next stall is counted and timed
    // afresh.
    memory.stalled = false;
    hero.stall_time = 0.0f;
    if (hero.path.empty()) break;
    // The wait cannot last forever: the timer at the top of the pass clears this list when
    // steps_wait runs out.
    if (!hero.awaited_moves.empty()) {
      if (!memory.logged_sword_wait) {
        memory.logged_sword_wait = true;
        ORV_LOG(info, "orv_client::player", "player: walk waits for the sword skill's move ({} due, {:.1f} s at most)",
                hero.awaited_moves.size(), hero.steps_wait);
      }
      break;
    }
    memory.logged_sword_wait = false;
    // A recent warp request drops the path altogether, whereas the waits for echoes, sword moves
    // and attacks keep it.
    if (server && net::warp_requested_recently(*server)) {
      hero.path.clear();
      break;
    }
    if (attack_playing(model)) {
      ORV_LOG(info, "orv_client::player", "player: walk waits for action {} to end (frame {:.1f})", model->action, model->frame);
      break;
    }
    if (local_map) {
      hero.path.clear();
      break;
    }
    const Tile next = hero.path.front();
    const auto direction = direction_of(hero.tile, next);
    const auto attribute = tile_attribute(grid, next);
    // One refused tile ends the whole path; no way around it is sought here. The checks run before
    // the tile is removed or anything is sent, so the server hears nothing of a refused step.
    if (!direction || !attribute || *attribute >= 2 ||
        (!wears_cape(hero.worn) && in_flight_only_area(grid.map, next.first, next.second))) {
      hero.path.clear();
      break;
    }
    hero.path.pop_front();
    // The packet carries the tile being left and a direction, so it must go out before hero.tile
    // is overwritten below.
    if (server) {
      net::send_step(*server, static_cast<std::uint8_t>(hero.tile.first), static_cast<std::uint8_t>(hero.tile.second),
                     *direction);
    }
    ring_push_sent(StepClock::now());
    // Held at 255, because wrapping to 0 in the 8-bit counter would look as if every step had been
    // echoed.
    hero.unechoed = static_cast<std::uint8_t>(std::min(255, hero.unechoed + 1));
    hero.stepped = true;
    hero.last_step = {hero.tile, next};
    hero.tile = next;
  }
  stand_on(pos);
  const bool moved = pos != start;

  // 7. Facing.
  const glm::vec2 rest{tile_centre(hero.tile.first), tile_centre(hero.tile.second)};
  // Walking overrides a pending turn request. On the frame that ends within 1 unit of the last
  // centre the request is honoured instead.
  if (moved && (!hero.path.empty() || glm::length(rest - pos) >= 1.0f)) {
    const glm::vec2 d = pos - start;
    tf->rotation = facing_toward(d.x, d.y);
    hero.turn_to.reset();
  } else {
    take_turn_request(world, hero, *tf);
  }

  // 8. The idle turn toward the cursor.
  const bool may_turn = idle_turn_allowed(world, hero, model, !moved && glm::length(rest - pos) < 1.0f);
  idle_turn(world, *tf, memory, dt, may_turn);

  // 9. Moving time and a held pose.
  if (moved) hero.moving_for += dt;
  else hero.moving_for = 0.0f;
  // Runs before the seat arrival, so a pose begun there is first tested on the next frame.
  // Clearing it before choose_stance lets the stance return at once.
  if (hero.pose && (moved || hero.dead || (model && model->action != *hero.pose))) {
    ORV_LOG(info, "orv_client::player", "player: pose {} ends", *hero.pose);
    hero.pose.reset();
  }
  // At rest on the tile's centre at the end of a walk to a seat or lean spot: it is taken.
  if (!moved && hero.path.empty() && glm::length(rest - pos) < 1.0f && hero.operate) {
    // Must come before choose_stance: a pose set here makes that call return early, so the seat's
    // action is not replaced by the stand stance.
    arrive_at_operate_spot(world, hero, *tf, model);
  }

  // 10. Stance and camera.
  if (model) choose_stance(*model, hero, grid.map, moved, run, may_turn);
  place_orbit_camera(world, tf->translation);
}

}  // namespace orv::player
