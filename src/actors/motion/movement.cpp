/*
 * Moves every living actor once a frame and picks the action that fits. move_actors gathers the
 * frame's shared values, hands move_one a copy of the transform and writes it back if it changed.
 * move_one tries the cases in a fixed order: placed actors, then a running glide, then the walk
 * along the path; only the walk goes on to poses and the choice of action. An actor's tile is the
 * one it is heading for, and its path holds the tiles after that.
 */
#include "actors/log_target.hpp"
#include "actors/looks/animation_rules.hpp"
// Actors walking, gliding and standing, each frame.
#include "actors/motion/frame_rules.hpp"
#include "actors/motion/frame_seams.hpp"
#include "actors/motion/frame_systems.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::actors {
namespace {

constexpr std::uint8_t kSlowBuff = 56;

glm::quat turn_about_up(float radians) { return glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f)); }

// How high above the terrain the actor stands.
float lift_of(const Actor& actor, std::uint16_t map) {
  // Actors not drawn as players use their own flight height, and the mount rule below is never
  // asked for them.
  if (!drawn_as_player(actor)) return actor.flight_height;
  if (rides_pothrak(actor) && !actor.on_safe_tile) return map == 8 || map == 10 ? 90.0f : 30.0f;
  return 0.0f;
}

// These two classes keep the step-timed pace even with an owner, and are left out of the summon
// log.
bool winged_class(const Actor& actor) {
  return actor.is_monster() && (actor.class_number == 700 || actor.class_number == 701);
}

std::string optional_text(std::uint64_t acting, std::uint64_t gesture) {
  return acting ? "Some(" + std::to_string(gesture) + ")" : "None";
}

// Speed of a step-timed monster: its steps are paced by whole server ticks.
float timed_step_speed(glm::vec2 d, float buff, float pace) {
  const float ax = std::abs(d.x), ay = std::abs(d.y);
  // The shorter side must exceed 40 % of the longer: (100, 30) is straight, (100, 50) diagonal.
  const bool diagonal = std::min(ax, ay) > 0.4f * std::max(ax, ay);
  const float length = diagonal ? 141.42f : 100.0f;
  const float millis = diagonal ? 520.0f : 400.0f;
  // Step time is rounded up to the next 0.3 s tick. A straight step of 400 ms takes two ticks, so
  // 100 / 0.6 = 167 units a second; under the slow buff 800 ms takes three, giving 111 rather than
  // half.
  return length / ((std::floor(millis / buff / 300.0f) + 1.0f) * 0.3f) * pace;
}

// What every actor's step reads of the frame.
struct Frame {
  // Map and buffs may both be null; the ground is then at 0 and nobody is slowed.
  const world::TerrainMap* map;
  const effects::Buffs* buffs;
  float dt;
  float now;
  std::uint16_t map_no;
};

void move_one(Actor& actor, assets::Animated& model, engine::Transform& place, const Frame& f) {
  const world::TerrainMap* map = f.map;
  const float dt = f.dt;
  const float now = f.now;
  const std::uint16_t map_no = f.map_no;
  const float h = lift_of(actor, map_no);
  const bool as_player = drawn_as_player(actor);

  // Placed actors stand (or hover) where their placement puts them.
  if (actor.placement.mode != 2) {
    const glm::vec2 at = tile_centre(actor.tile) + glm::vec2(actor.placement.offset_x, actor.placement.offset_y);
    // Mode 1 bobs 5.8 units about its own height and ignores the terrain; the other placed modes
    // stand on the ground plus the lift.
    const float z = actor.placement.mode == 1 ? actor.placement.height + 5.8f * std::sin(2.0f * now)
                                              : ground_height(map, at.x, at.y) + h;
    place.translation = glm::vec3(at, z);
    place.rotation = turn_about_up(glm::radians(actor.placement.angle));
    return;
  }

  const float buff = f.buffs && f.buffs->has(actor.index, kSlowBuff) ? 0.5f : 1.0f;
  const glm::vec2 start(place.translation.x, place.translation.y);

  // A short glide onto a tile the server put the actor on.
  if (actor.glide > 0.0f) {
    // Counts down in seconds. While it runs the function returns early, so the path waits
    // untouched.
    actor.glide -= dt;
    const glm::vec2 target = tile_centre(actor.tile);
    // The power makes the approach independent of the frame rate: 0.04 s covers 20 % of what is
    // left, 0.08 s covers 36 %. The end of the countdown snaps onto the tile centre, which the
    // curve alone would never reach.
    const glm::vec2 at =
        actor.glide <= 0.0f ? target : start + (target - start) * (1.0f - std::pow(0.8f, dt * 25.0f));
    place.translation = glm::vec3(at, ground_height(map, at.x, at.y) + h);
    if (actor.is_monster() && actor.acting == 0 && (model.looping || action_at_last_frame(model, actor.held())))
      start_action(model, actor.walk.action, buff * actor.walk.speed, true);
    return;
  }

  float v = 0.0f;
  bool step_timed = false;
  if (!as_player) {
    const float base = actor.is_monster() && actor.class_number == 11 ? 375.0f : 250.0f;
    v = base * buff * actor.pace;
    // Monsters without an owner are paced by server ticks; summons use the plain speed above,
    // except the winged classes.
    step_timed = actor.is_monster() && (!actor.owner || winged_class(actor));
  } else {
    // The safe bit is read under the tile being walked to, and the time walked so far feeds the
    // speed rule.
    v = move_speed_for(actor.body, actor.look, safe_tile(map, actor.tile), map_no == 7, actor.walk_time) * buff *
        actor.pace;
  }

  // Spend the frame's time tile by tile along the path.
  float budget = dt;
  glm::vec2 p = start;
  for (;;) {
    const glm::vec2 target = tile_centre(actor.tile);
    const glm::vec2 d = target - p;
    // Worked out again for each tile, since a path can mix straight and diagonal steps.
    const float s = step_timed ? timed_step_speed(d, buff, actor.pace) : v;
    const float dist = glm::length(d);
    if (!(s > 0.0f) || !std::isfinite(s)) break;  // no speed: stays where it is
    if (dist > budget * s) {
      // The distance is above zero here, as it exceeds a reach that is not negative, so the
      // division holds.
      p += d / dist * s * budget;
      break;
    }
    // Landing on the exact centre keeps rounding errors from adding up, and lets the comparison
    // below see a standing actor as unmoved.
    p = target;
    if (actor.path.empty()) break;
    budget -= dist / s;
    actor.tile = actor.path.front();
    actor.path.pop_front();
    ++actor.tiles_walked;
  }

  const bool moved = p.x != start.x || p.y != start.y;
  if (!moved) {
    // An actor held up with tiles still ahead keeps its pace.
    if (actor.path.empty()) actor.pace = 1.0f;
    if (actor.tiles_walked > 0) {
      if (actor.owner && !winged_class(actor) && actor.walk_time > 0.0f)
        ORV_LOG(info, kLog, "actors: summon {} walked {} tiles in {:.2f} s ({:.2f} tiles a second)", actor.index,
                actor.tiles_walked, actor.walk_time, static_cast<float>(actor.tiles_walked) / actor.walk_time);
      actor.tiles_walked = 0;
    }
    // One frame without movement starts the walking time over, and with it whatever the speed rule
    // draws from it.
    actor.walk_time = 0.0f;
  } else {
    actor.walk_time += dt;
  }

  // Height is set even when standing, so a change in ground or lift still takes effect.
  place.translation.z = ground_height(map, p.x, p.y) + h;
  if (moved) {
    place.translation.x = p.x;
    place.translation.y = p.y;
    // The quarter turn matches a model that faces -y unrotated: walking towards +x gives 90
    // degrees, towards -y gives 0.
    place.rotation = turn_about_up(std::atan2(p.y - start.y, p.x - start.x) + glm::half_pi<float>());
  }

  // A held gesture lasts until the actor moves or its action changes.
  if (actor.acting != 0) {
    if (!moved && model.action == actor.gesture) return;
    ORV_LOG(info, kLog, "actors: {} ends pose {} (moving {}, action {})", actor.name,
            optional_text(actor.acting, actor.gesture), moved, model.action);
    // Falls through, so the same frame can already choose the next action.
    actor.acting = 0;
  }

  // A held cast pose stays while the actor stands; walking ends it.
  if (assets::holds_pose(model) && !moved) return;

  // An action that plays once: walking cuts it; standing lets it finish.
  if (!model.looping) {
    if (moved) {
      if (as_player && !action_at_last_frame(model, actor.held()))
        ORV_LOG(debug, kLog, "actors: player {} ({}) walks {:.2f} units (glide {:.2f}, path {}): its action {} cut at frame {:.1f}",
                actor.name, actor.index, glm::length(p - start), actor.glide, actor.path.size(), model.action,
                model.frame);
    } else if (model.frame < static_cast<float>(key_span(model)) - 1.0f) {
      return;
    }
  }

  if (!moved) {
    // Called every frame on purpose: start_action keeps the frame of an action already playing and
    // only refreshes its speed and flags.
    start_action(model, actor.idle.action, actor.idle.speed, true);
  } else if (v > 300.0f && as_player) {
    start_action(model, actor.run.action, buff * actor.run.speed, true);
  } else {
    start_action(model, actor.walk.action, buff * actor.walk.speed, true);
  }
}

}  // namespace

void move_actors(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const engine::Time& time = world.resource<engine::Time>();
  const Frame frame{map, world.get_resource<effects::Buffs>(), time.delta_secs, time.elapsed_secs, map_number(map)};
  for (auto [entity, actor, model, current] : world.query<Actor, assets::Animated, const engine::Transform>()) {
    // A dying actor keeps its place and action, leaving both to the death systems.
    if (actor.dying) continue;
    // Written back only when it moved, so standing actors leave the transforms quiet.
    engine::Transform place = current;
    move_one(actor, model, place, frame);
    if (!(place == current)) *world.get_mut<engine::Transform>(entity) = place;
  }
}

}  // namespace orv::actors
