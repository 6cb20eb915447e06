// The nock turning into a flying arrow, and the flight with its end on the server's hit.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "effects_core/bomb.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::combat {
namespace {

constexpr const char* kArrowLog = "orv_client::combat";
// While the shooter keeps the action it started with, the arrow leaves at this time or at
// kLooseFrame, whichever comes first.
constexpr float kLooseAfter = 0.56f;  // seconds
constexpr float kLooseFrame = 5.0f;
constexpr float kReach = 100.0f;      // units on the ground plane

float now_of(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time != nullptr ? time->elapsed_secs : 0.0f;
}

ShotGear gear_copy(const ShotGear& gear) { return gear; }

// The shooter's facing: its rotation applied to the model's forward axis, on the ground plane.
glm::vec2 facing_of(const engine::Transform& t) {
  const glm::vec3 ahead = t.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  const glm::vec2 ground{ahead.x, ahead.y};
  const float length = glm::length(ground);
  // A shooter facing straight up or down has no usable ground direction, and dividing by a length
  // near zero would give a meaningless one, so the model's forward axis is used.
  if (!(length > 1e-6f) || !std::isfinite(length)) return {0.0f, -1.0f};
  return ground / length;
}

// Returns none when the target is the shooter itself, is gone, has no Transform or stands within 1
// unit on the ground. The caller then falls back to the shooter's facing.
std::optional<glm::vec2> direction_to(const engine::World& world, engine::Entity from_entity, glm::vec3 from,
                                      engine::Entity target) {
  if (target == from_entity || !world.alive(target)) return std::nullopt;
  const auto* t = world.get<engine::Transform>(target);
  if (t == nullptr) return std::nullopt;
  const glm::vec2 d{t->translation.x - from.x, t->translation.y - from.y};
  const float length = glm::length(d);
  if (!(length > 1.0f) || !std::isfinite(length)) return std::nullopt;
  return d / length;
}

struct Candidate {
  engine::Entity entity;
  glm::vec2 ground{0.0f};
  std::uint16_t index = 0;
  bool dying = false;
};

// An Actor's own index comes first; kHeroIndex serves a Player that has no Actor component.
std::uint16_t index_of(const engine::World& world, engine::Entity e) {
  if (const auto* actor = world.get<actors::Actor>(e)) return actor->index;
  if (world.has<player::Player>(e)) return actors::kHeroIndex;
  return 0;
}

std::string kind_text(const Arrow& a) {
  switch (a.kind) {
    case ArrowKind::Shot: return "shot";
    case ArrowKind::Ours: return a.kind_target ? "our shot" : "our Trine Shot";
    case ArrowKind::Through: return "through everyone";
  }
  return "shot";
}

std::string end_reason(const engine::World& world, const Arrow& a, const std::optional<engine::Entity>& on) {
  if (!on) return "at its range";
  const bool ours = a.kind == ArrowKind::Ours;
  const std::uint16_t index = index_of(world, *on);
  // The intended target is tested before the actor's type, so the "in its way" wordings are left
  // for actors the arrow was not meant for.
  if (a.target && *a.target == *on) return fmt::format("on its target {}{}", index, ours ? " (the server's hit)" : "");
  if (ours) return fmt::format("on {}, the server's hit", index);
  const auto* actor = world.get<actors::Actor>(*on);
  if (actor != nullptr && actor->plain_monster) return fmt::format("on another monster in its way ({})", index);
  if (actor != nullptr && !actor->player_look) return "on an NPC in its way";
  return fmt::format("on a player in its way ({})", index);
}

}  // namespace

// A nock is stamped when first seen, held while the shot's animation plays, then replaced by an
// arrow or dropped. Spawns and despawns go through Commands, so the query is not altered while it
// is being walked.
void loose_nocked_arrows(engine::World& world) {
  const float now = now_of(world);
  const auto* map = world.get_resource<world::TerrainMap>();
  engine::Commands commands = world.commands();
  for (auto [entity, nock] : world.query<Nock>()) {
    const auto* model = world.alive(nock.shooter) ? world.get<assets::Animated>(nock.shooter) : nullptr;
    const auto* at = world.alive(nock.shooter) ? world.get<engine::Transform>(nock.shooter) : nullptr;
    if (model == nullptr || at == nullptr) {
      // Without a living shooter that has a model and a position there is no frame to watch and no
      // start point, so the nock goes without an arrow.
      commands.entity(entity).despawn();
      continue;
    }
    if (!nock.started) {
      nock.started = true;
      nock.start_time = now;
      nock.start_action = model->action;
    }
    const float elapsed = now - nock.start_time;
    if (model->action == nock.start_action) {
      // At 0.3 s and frame 3 the nock waits; at 0.3 s and frame 5.2, or at 0.6 s and frame 3, it
      // is loosed.
      if (elapsed < kLooseAfter && model->frame < kLooseFrame) continue;
    } else {
      // After a change of action the frame number belongs to another animation, so only the time
      // counts.
      if (elapsed < kLooseAfter) continue;
      // Judged by the action playing once the time is up: 50 followed by 53 still looses, 50
      // followed by 0 drops the nock. A nock that began in a non-shooting action is not cut off.
      if (is_shooting_action(nock.start_action) && !is_shooting_action(model->action)) {
        ORV_LOG(info, kArrowLog, "combat: arrow cut off, the shooter plays {}", model->action);
        commands.entity(entity).despawn();
        continue;
      }
    }
    ORV_LOG(info, kArrowLog, "combat: arrow loosed at frame {:.1f} of action {}{}", model->frame, model->action,
            model->frame >= kLooseFrame ? "" : " (attack time 15)");

    glm::vec2 direction;
    // The nock's own direction comes first, then the bearing to the target, then the shooter's
    // facing.
    if (nock.aimed) {
      direction = nock.direction;
    } else if (const auto toward = direction_to(world, nock.shooter, at->translation, nock.target)) {
      direction = *toward;
    } else {
      direction = facing_of(*at);
    }

    ArrowShot shot;
    shot.map = map;
    shot.gear = gear_copy(nock.gear);
    shot.shooter_at = at->translation;
    shot.shooter = nock.shooter;
    // An aimed shot gets no target, which also leaves kind_target empty below.
    if (!nock.aimed && world.alive(nock.target)) shot.target = nock.target;
    shot.direction = direction;
    // Dated from when the nock was first seen, not from the loosing: fly_arrows compares server
    // hits with this time, and a hit may arrive while the arrow is still nocked.
    shot.shot_time = nock.start_time;
    if (world.has<player::Player>(nock.shooter)) {
      shot.kind = ArrowKind::Ours;
      shot.kind_target = shot.target;
    } else if (nock.aimed) {
      // fly_arrows has no hit test for this kind, so the arrow flies until its life runs out.
      shot.kind = ArrowKind::Through;
    } else {
      shot.kind = ArrowKind::Shot;
      shot.kind_target = shot.target;
    }
    spawn_arrow(commands, shot);
    if (nock.skill == 51) world.write(audio::SfxAt{"Sound/eIceArrow.wav", at->translation});
    commands.entity(entity).despawn();
  }
}

// For each arrow, works out the next position, decides whether it ends on an actor, then moves,
// ages and perhaps removes it. The hero's arrows need a recorded server hit to end on someone; a
// Shot ends by distance alone.
void fly_arrows(engine::World& world) {
  const float now = now_of(world);
  const auto* time = world.get_resource<engine::Time>();
  // The frame's length in ticks. A 0.04 s frame gives 1, which moves an arrow of speed 70 by 70
  // units; a life of 30 ticks then lasts 1.2 s and covers 2100 units.
  const float k = (time != nullptr ? time->delta_secs : 0.0f) * 25.0f;
  const auto* map = world.get_resource<world::TerrainMap>();
  Landed* landed = world.get_resource_mut<Landed>();
  engine::Commands commands = world.commands();

  // The actors as this frame sees them, in a stable order (lowest network index first).
  std::vector<Candidate> actors_now;
  for (auto [entity, actor, t] : world.query<const actors::Actor, const engine::Transform>()) {
    actors_now.push_back({entity, {t.translation.x, t.translation.y}, actor.index, actor.dying});
  }
  // The hit tests below take the first match, not the nearest, so this order decides between
  // several actors in reach.
  std::sort(actors_now.begin(), actors_now.end(),
            [](const Candidate& a, const Candidate& b) { return a.index < b.index; });

  for (auto [entity, arrow, t, lead] : world.query<Arrow, engine::Transform, engine::Maybe<const Lead>>()) {
    const glm::vec3 old = t.translation;
    glm::vec2 ground = glm::vec2(old) + arrow.direction * arrow.speed * k;
    float height = old.z + arrow.slope * arrow.speed * k;
    if (arrow.falls) {
      height += arrow.vertical_speed * k;
      // Without a map the floor lies so far down that the arrow never bounces.
      const float floor = map != nullptr ? terrain::terrain_height_at(map->terrain, ground.x, ground.y) : -1e30f;
      if (floor > height) {
        // A bounce turns a fall of 10 into a rise of 4 and cuts a forward speed of 30 to 12 for
        // the rest of the flight.
        arrow.vertical_speed *= -0.4f;
        arrow.speed *= 0.4f;
        height = floor;
      } else {
        arrow.vertical_speed -= k;
      }
    }
    const bool holy = arrow.model == kHolyArrow;
    bool can_hit = true;
    if (holy) {
      // The Lead's position replaces the computed one. Without a Lead a Holy arrow still flies
      // straight and ages, but cannot hit.
      if (lead != nullptr) {
        ground = lead->ground;
        height = lead->height;
        arrow.led = true;
      } else {
        can_hit = false;
      }
    }

    std::optional<engine::Entity> ended_on;
    bool keep_old = false;
    // Measured on the ground from the arrow's new position; height plays no part.
    const auto near = [&](const Candidate& c) { return glm::length(c.ground - ground) <= kReach; };
    if (can_hit && arrow.kind == ArrowKind::Ours) {
      std::vector<const Candidate*> candidates;
      for (const Candidate& c : actors_now) {
        if (c.dying || c.entity == arrow.shooter || !near(c)) continue;
        if (std::find(arrow.passed.begin(), arrow.passed.end(), c.entity) != arrow.passed.end()) continue;
        candidates.push_back(&c);
      }
      for (const Candidate* c : candidates) {
        if (landed == nullptr) break;
        const auto hit = std::find_if(landed->hits.begin(), landed->hits.end(), [&, &arrow = arrow](const auto& h) {
          // Hits up to 0.1 s older than the shot still count; anything earlier belongs to a
          // previous shot.
          return h.first == c->index && h.second >= arrow.shot_time - 0.1f;
        });
        if (hit != landed->hits.end()) {
          // A hit is used up by the arrow that ends on it, so one record cannot end two arrows.
          landed->hits.erase(hit);
          ended_on = c->entity;
          break;
        }
      }
      if (!ended_on) {
        std::optional<float> earliest;
        if (landed != nullptr) {
          for (const float answer : landed->answers) {
            if (answer >= arrow.shot_time - 0.1f && (!earliest || answer < *earliest)) earliest = answer;
          }
        }
        // The wait lasts until 0.15 s after the earliest answer to this shot, or 1 s after the
        // shot if none comes. For a shot at 10.0 answered at 10.3 it ends at 10.45; later answers
        // do not extend it.
        const bool waits = !candidates.empty() && now - arrow.shot_time < 1.0f && (!earliest || now - *earliest < 0.15f);
        if (waits) {
          // Holds the arrow in place, but its ticks keep counting, so a wait uses up its life.
          keep_old = true;
          const engine::Entity first = candidates.front()->entity;
          // Logs once per actor waited for, not once per frame.
          if (!arrow.waits_at || *arrow.waits_at != first) {
            ORV_LOG(info, kArrowLog, "effects: arrow {} waits at {} for the server's answer, {:.2f} s after its shot",
                    arrow.model, candidates.front()->index, now - arrow.shot_time);
          }
          arrow.waits_at = first;
        } else if (arrow.waits_at) {
          ORV_LOG(info, kArrowLog, "effects: arrow {} flies on past {}: the server didn't hit it", arrow.model,
                  index_of(world, *arrow.waits_at));
          if (arrow.kind_target) arrow.passed.push_back(*arrow.kind_target);
          arrow.waits_at.reset();
        }
      }
    } else if (can_hit && arrow.kind == ArrowKind::Shot) {
      if (arrow.target && world.alive(*arrow.target)) {
        // Read from the target itself, because actors_now holds only entities with an Actor
        // component.
        if (const auto* tt = world.get<engine::Transform>(*arrow.target)) {
          const auto* actor = world.get<actors::Actor>(*arrow.target);
          const bool dying = actor != nullptr && actor->dying;
          if (!dying && glm::length(glm::vec2(tt->translation) - ground) <= kReach) ended_on = *arrow.target;
        }
      }
      if (!ended_on) {
        for (const Candidate& c : actors_now) {
          if (!c.dying && c.entity != arrow.shooter && near(c)) {
            ended_on = c.entity;
            break;
          }
        }
      }
    }

    if (!keep_old) t.translation = glm::vec3(ground, height);
    arrow.ticks += k;

    if (!ended_on && arrow.ticks < arrow.life) continue;
    // The last frame can overshoot the life, so 30.4 ticks of 30 are logged as 30.
    ORV_LOG(info, kArrowLog, "effects: arrow {} ({}) ends {} after {:.0f} ticks", arrow.model, kind_text(arrow),
            end_reason(world, arrow, ended_on), std::min(arrow.ticks, arrow.life));
    // A Holy arrow bursts only on an actor, the bomb arrow at any end, and the Carow arrow only
    // when it runs out of range. The position was written above, so the burst appears where the
    // arrow ended.
    const bool bomb = (holy && arrow.led && ended_on) || arrow.model == kBombArrow ||
                      (arrow.model == kCarowArrow && !ended_on);
    if (bomb) world.write(effects::Bomb{t.translation});
    commands.entity(entity).despawn();
  }
}

}  // namespace orv::combat
