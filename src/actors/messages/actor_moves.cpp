/*
 * Applies the server's messages about a single actor to its tile, path, heading, animation and
 * shots. Each handler looks the actor up through the context first; those that return a bool give
 * false when it is not there and true once the message is used up, even if it was ignored. A walk
 * only fills the actor's path here, while swings, gestures and casts first end that path where
 * their rules ask for it, then turn the actor and start its action. Both cast entry points run
 * through one shared routine. Random choices draw from one shared generator, so the number and
 * order of draws are part of the behaviour.
 */
#include "actors/motion/frame_rules.hpp"
// What existing actors do with the server's placements, walks, attacks, actions, casts, look
// changes and the event pose.
#include "actors/messages/actor_bodies.hpp"
#include "actors/actor_seams.hpp"
#include "actors/messages/arrow_nocks.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/character_rebuild.hpp"
#include "actors/looks/monster_looks.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "actors/messages/message_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"
#include "shell/content.hpp"
#include "skills_core/swing_sound.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::actors {

namespace {

constexpr float kPi = 3.14159265f;

// An entity without a transform counts as standing at the origin, so callers can go on calculating
// without a check.
glm::vec3 position_of(engine::World& world, engine::Entity entity) {
  const auto* transform = world.get<engine::Transform>(entity);
  return transform != nullptr ? transform->translation : glm::vec3(0.0f);
}

// Only the action and speed of the motion are used, and the action does not loop. An entity
// without a model is left alone.
void play_once(engine::World& world, engine::Entity entity, Motion motion) {
  if (auto* model = world.get_mut<assets::Animated>(entity)) restart_action(*model, motion.action, motion.speed, false);
}

// The next attack action and its speed; raises the attack count.
Motion attack_motion(engine::World& world, engine::Entity entity, Actor& actor) {
  // The empty model takes the place of a missing one, so the choice is still made and the actor's
  // attack count still moves on.
  const assets::Animated none;
  const auto* model = world.get<assets::Animated>(entity);
  const auto [action, speed] = next_attack_action(actor, model != nullptr ? *model : none, &effects::shared_rng_draw);
  return Motion{action, speed, 0};
}

// Where a held cast pose stops.

// The cast action of an actor drawn as a player.
Motion cast_motion(std::uint16_t skill, const Actor& actor, std::uint16_t map) {
  const ActionPair p = skill_cast_action(skill, actor.body, gear_of(actor.look), actor.on_safe_tile,
                                         actor.attack_speed, actor.magic_speed, map, &effects::shared_rng_draw);
  return Motion{p.action, p.speed, 0};
}

// Whether the hands hold a bow or crossbow.
bool shoots_arrows(const ActorLook& look) {
  return hand_reach(gear_of(look), shell::content_enabled(12)) >= 2;
}

// Ends a walk at once at its end (gliding there when near); the distance in tiles when it moved.
std::optional<float> end_walk_here(MessageContext& ctx, engine::Entity entity, Actor& actor) {
  auto* transform = ctx.world.get_mut<engine::Transform>(entity);
  if (transform == nullptr) return std::nullopt;
  // Between maps there is no terrain to ask, so the stop runs against this empty one, which is
  // built a single time.
  static const terrain::Terrain kNoGround;
  const auto [moved, tiles] = stop_walk_here(actor, *transform, ctx.map ? ctx.map->terrain : kNoGround, ctx.siege);
  // No value means either that there was no transform or that nothing moved; callers use the
  // result only to log a shortened walk.
  return moved ? std::optional(tiles) : std::nullopt;
}

// The entity an index names: the hero's own for 512, else the actor's.
std::optional<engine::Entity> entity_by_index(MessageContext& ctx, std::uint16_t index) {
  const auto hero = ctx.world.single<const engine::Transform>(engine::With<player::Player>{});
  // Any other index may go on with a null hero entity, so the hero's own index has to be turned
  // away here while there is no hero.
  if (index == kHeroIndex && !hero) return std::nullopt;
  return actor_entity_by_index(hero ? std::get<0>(*hero) : engine::Entity::null(), ctx.world.resource<Actors>(), index);
}

}  // namespace

bool place_actor(MessageContext& ctx, std::uint16_t index, Tile tile) {
  engine::Entity entity;
  Actor* actor = ctx.actor(index, &entity);
  if (actor == nullptr) return false;
  // Ends a looping gesture, since act sets this to 1 for as long as one runs.
  actor->acting = 0;
  // The kick is the tile difference times 400 on each axis: from 10,10 to 12,9 gives vx 800 and vy
  // -400, with a fixed upward 20. It has to be worked out before the actor takes the new tile
  // below, or the difference would be zero.
  if (auto* ball = ctx.world.get_mut<Ball>(entity)) {
    const float sx = static_cast<float>(tile.first - actor->tile.first);
    const float sy = static_cast<float>(tile.second - actor->tile.second);
    ball->vx = sx * 400.0f;
    ball->vy = sy * 400.0f;
    ball->vz = 20.0f;
    sound_at(ctx.world, "Sound/iButtonMove.wav", position_of(ctx.world, entity));
    ORV_LOG(info, "orv_client::actors", "actors: the ball is kicked {}",
            tile_text({tile.first - actor->tile.first, tile.second - actor->tile.second}));
  }
  // A dying actor is still moved, but without a glide, and it does not get the standing action,
  // which would replace its death action.
  snap_or_glide(ctx, entity, *actor, tile, !actor->dying);
  if (!actor->dying) play_standing(ctx.world, entity, *actor);
  return true;
}

// The route holds the start x and y, then the target x and y. The fresh flag only decides whether
// a walk for an absent actor is logged, so that trying a held walk again stays quiet.
bool walk_actor(MessageContext& ctx, const net::Walked& walk, bool fresh) {
  const Tile from{walk.route[0], walk.route[1]};
  const Tile target{walk.route[2], walk.route[3]};
  engine::Entity entity;
  Actor* actor = ctx.actor(walk.index, &entity);
  if (actor == nullptr) {
    if (fresh) {
      ORV_LOG(info, "orv_client::actors", "actors: walk of {} to {},{} held until it is in the world", walk.index,
              target.first, target.second);
    }
    return false;
  }
  // True drops the walk for good; false would have it held for an actor that is already falling.
  if (actor->dying) return true;
  if (is_trap_class(*actor, ctx.siege)) {
    ORV_LOG(info, "orv_client::actors", "actors: trap {} stays at {} (a walk to {},{} is ignored)", walk.index,
            tile_text(actor->tile), target.first, target.second);
    return true;
  }
  // Small gaps are walked off and large ones are closed first. With the actor on 10,12 a start of
  // 12,12 is 2 away and leaves it where it is, while 13,10 is 3 away and moves it to the start
  // before the path is laid.
  if (chebyshev(from, actor->tile) >= 3) {
    ORV_LOG(info, "orv_client::actors", "actors: {} catches up from {} to {} before its next walk", walk.index,
            tile_text(actor->tile), tile_text(from));
    snap_or_glide(ctx, entity, *actor, from, true);
  }
  // The path starts from the actor's own tile, not the server's start, so the drawn walk has no
  // jump in it.
  actor->path = path_between_tiles(ctx.attributes(), actor->tile, target);
  // The target is put last even when the search finds nothing or stops short. Other handlers take
  // the last path entry as the end of the walk.
  if (actor->path.empty() || actor->path.back() != target) actor->path.push_back(target);

  // The pace is worked out only for monsters that are not drawn as players; it compares the way
  // left on screen with the way the server counts.
  if (actor->is_monster() && !look_present(actor->look)) {
    const glm::vec3 at = position_of(ctx.world, entity);
    const glm::vec3 own = ctx.tile_centre(actor->tile);
    PaceInputs in;
    // The sum is in world units, 100 to a tile, and begins with the way from the drawn position to
    // the centre of the actor's tile. Being 30 off the centre with one straight and one diagonal
    // step ahead gives 30 + 100 + 141.4 = 271.4.
    in.remaining = std::hypot(at.x - own.x, at.y - own.y);
    Tile previous = actor->tile;
    for (const Tile& step : actor->path) {
      in.remaining += 100.0f * std::hypot(static_cast<float>(step.first - previous.first),
                                          static_cast<float>(step.second - previous.second));
      previous = step;
    }
    in.steps = path_between_tiles(ctx.attributes(), from, target).size();
    // When the search finds no route between two different tiles, the walk still counts as one
    // step; zero is kept for a walk that ends where it began.
    if (in.steps == 0 && from != target) in.steps = 1;
    const glm::vec3 server = ctx.tile_centre(from);
    // Measured in tiles from the drawn position to the server's start, hence the division by 100.
    in.behind = std::hypot(server.x - at.x, server.y - at.y) / 100.0f;
    in.summon = actor->owner.has_value();
    in.class_number = actor->class_number;
    actor->pace = walk_pace(in);
    ORV_LOG(info, "orv_client::actors",
            "actors: monster {} ({}) walks {} -> {}, {} steps, {:.1f} s a step, {:.1f} tiles behind the server: pace "
            "x{:.2f}",
            actor->class_number, walk.index, tile_text(actor->tile), tile_text(target), actor->path.size(),
            100.0f / walk_speed_of(in), in.behind, actor->pace);
  }
  return true;
}

// Ends the attacker's walk at once, so that it strikes from the tile the walk was leading to and
// not from somewhere along the way. The distances before and after serve only the log and are 0
// without a hero.
void attack_on_hero(MessageContext& ctx, const net::Swing& swing) {
  engine::Entity entity;
  Actor* actor = ctx.actor(index_of_wire(swing.actor), &entity);
  if (actor == nullptr) return;
  const auto hero = ctx.hero_tile();
  const Tile drawn = tile_under(position_of(ctx.world, entity));
  const std::int32_t before = hero ? chebyshev(*hero, drawn) : 0;
  const std::size_t left = actor->path.size();
  if (!actor->path.empty()) snap_or_glide(ctx, entity, *actor, actor->path.back(), true);
  const std::int32_t after = hero ? chebyshev(*hero, actor->tile) : 0;
  ORV_LOG(info, "orv_client::actors", "actors: {} attacks us, drawn {} tiles off with {} of its walk left, now {}",
          swing.actor, before, left, after);
}

// Cases are tried in order: traps, then swings, then gestures. A case that matches returns, so a
// trap is never turned and a swing never reaches the gesture rules.
bool act(MessageContext& ctx, const RawAction& a) {
  engine::Entity entity;
  Actor* actor = ctx.actor(a.index, &entity);
  if (actor == nullptr) return false;
  ORV_LOG(info, "orv_client::actors", "actors: C1 18 {} ({}) dir {} action {} target {}", a.index, actor->name,
          a.direction, a.action, a.target);
  // Only the actor registry is asked here. If it does not know the target, the swing below faces
  // the direction in the message instead.
  std::optional<glm::vec3> target_at;
  if (a.target != 0) {
    if (const auto t = ctx.world.resource<Actors>().find(a.target)) target_at = position_of(ctx.world, *t);
  }
  const bool drawn_as_player = look_present(actor->look);
  if (is_trap_class(*actor, ctx.siege)) {
    // Of all traps only class 101 shows its action; the others just use the message up.
    if (actor->class_number == 101) play_once(ctx.world, entity, Motion{1, actor->attack.speed, 0});
    return true;
  }
  // For an actor not drawn as a player every action code is a swing. For one drawn as a player
  // only 120 and 121 are, and the rest are gestures.
  if (a.action == 120 || a.action == 121 || !drawn_as_player) {
    if (drawn_as_player) {
      // The walk is ended before the position is read for the heading, because ending it can move
      // the actor. Actors not drawn as players keep their path.
      if (const auto short_by = end_walk_here(ctx, entity, *actor)) {
        ORV_LOG(info, "orv_client::actors", "actors: player {} ({}) swings {:.1f} tiles short of its walk's end: stops there",
                actor->name, a.index, *short_by);
      }
    }
    const Motion swing = attack_motion(ctx.world, entity, *actor);
    play_once(ctx.world, entity, swing);
    // The spirits depend on the attack action that was just picked, so this test has to follow the
    // pick.
    if (actor->is_monster() && actor->class_number == 358 && swing.action == 4) {
      ctx.world.write(effects::PersonaSpirits{entity});
      ORV_LOG(info, "orv_client::actors", "actors: Persona {} bursts spirits (action 4)", a.index);
    }
    const glm::vec3 at = position_of(ctx.world, entity);
    face(ctx.world, entity,
         target_at ? heading_toward(target_at->x - at.x, target_at->y - at.y) : heading_of_direction(a.direction));
    // Unlike the lookup above, this one also resolves the hero's index, so arrows can be aimed at
    // the hero.
    const std::optional<engine::Entity> aimed = a.target != 0 ? entity_by_index(ctx, a.target) : std::nullopt;
    if (aimed && drawn_as_player) {
      if (shoots_arrows(actor->look)) shoot_arrow(ctx.world, entity, *aimed, gear_of(actor->look), 0);
    } else if (aimed && actor->is_monster() && actor->class_number != 54 && actor->class_number != 151) {
      if (const auto gear = monster_gear(actor->class_number)) {
        shoot_arrow(ctx.world, entity, *aimed, *gear, 0);
        ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) shoots its arrow", actor->class_number, a.index);
      }
    }
    return true;
  }
  const LookSlot& pet = actor->look[8];
  // With this item in slot 8 and off a safe tile the gesture is dropped whole: the walk goes on
  // and the heading stays.
  if (!pet.empty() && pet.group == 13 && pet.index == 4 && !actor->on_safe_tile) return true;
  // A gesture is made at the end of the walk, so the actor is put there without a glide before it
  // turns.
  if (!actor->path.empty()) snap_or_glide(ctx, entity, *actor, actor->path.back(), false);
  face(ctx.world, entity, heading_of_direction(a.direction));
  // Cleared before the lookup, so an action code without a gesture still ends a loop that was
  // running.
  actor->acting = 0;
  if (const auto g = gesture_for(a.action, actor->body)) {
    actor->gesture = g->action;
    actor->acting = g->loops ? 1 : 0;
    if (auto* model = ctx.world.get_mut<assets::Animated>(entity)) restart_action(*model, g->action, g->speed, g->loops);
    ORV_LOG(info, "orv_client::actors", "actors: {} acts {} ({}) at {}", actor->name, a.action, g->action,
            tile_text(actor->tile));
  } else if (a.action == 122 || a.action == 123) {
    play_standing(ctx.world, entity, *actor);
  }
  return true;
}

namespace {

bool nethrine_map(std::uint16_t map) { return (map >= 24 && map <= 29) || map == 36; }

bool one_of(std::uint16_t c, std::initializer_list<std::uint16_t> list) {
  for (const std::uint16_t v : list) {
    if (v == c) return true;
  }
  return false;
}

// The weapon sound of a skill-24 cast by an actor drawn as a player; the draw is always taken.
std::optional<std::string> weapon_sound(const ActorLook& look) {
  // Drawn before the hands are looked at, so the shared sequence moves on equally whether or not a
  // sound is found.
  const float draw = effects::shared_rng_draw();
  const auto hand = [](const LookSlot& slot) { return skills::HandItem{slot.index, slot.group, slot.empty()}; };
  if (const auto sound = skills::swing_sound_for(hand(look[0]), hand(look[1]), draw)) return std::string(*sound);
  return std::nullopt;
}

// The cast action of a monster drawn as a monster, by its own rules; none: the rules after them.
std::optional<Motion> monster_cast_action(MessageContext& ctx, Actor& actor, std::uint16_t skill,
                                          std::size_t model_actions) {
  const std::uint16_t c = actor.class_number;
  // On these maps the class lists come before everything else. The first list takes action 4 or 3
  // by a draw, the second takes 4 for skill 17 and 3 otherwise, and the third answers only for
  // skill 17. Class 149 with another skill therefore falls through to the rules below.
  if (actor.is_monster() && nethrine_map(ctx.map_number())) {
    const float speed = actor.attack.speed;
    if (one_of(c, {160, 161, 180, 181, 188, 189, 196, 197, 266, 267, 274, 275})) {
      return Motion{effects::shared_rng_draw() >= 0.5f ? 4u : 3u, speed, 0};
    }
    if (one_of(c, {145, 147, 148, 175, 177, 178, 183, 185, 186, 191, 193, 194, 261, 263, 264, 269, 271, 272})) {
      return Motion{skill == 17 ? 4u : 3u, speed, 0};
    }
    if (one_of(c, {149, 179, 187, 195, 265, 273}) && skill == 17) return Motion{3, speed, 0};
  }
  std::optional<std::uint64_t> fixed;
  if (c == 10 && skill == 41) fixed = 4;
  if (c == 150 && skill == 13) fixed = 9;
  if (c == 151 && skill == 24) fixed = 4;
  if (c == 732 && skill == 39) fixed = 4;
  if (c == 760 && skill == 9) fixed = 9;
  // Actions count from 0, so action 9 needs a model with at least ten. A model with fewer falls
  // through to the next rule.
  if (fixed && model_actions > *fixed) {
    ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) casts {} with action {}", c, actor.index, skill,
            *fixed);
    return Motion{*fixed, actor.attack.speed, 0};
  }
  if (actor.player_look && skill != 24 && skill != 51 && skill != 52) {
    // Works on a copy with body 0 and no gear, so the cast action is chosen as for a bare player
    // while the real actor stays as it is. Skills 24, 51 and 52 are left to the caller, which
    // falls back to an attack action.
    Actor bare = actor;
    bare.body = 0;
    bare.look = ActorLook{};
    const Motion m = cast_motion(skill, bare, ctx.map_number());
    ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) casts {} as a player with action {}", c, actor.index,
            skill, m.action);
    return m;
  }
  return std::nullopt;
}

// The two callers pass either a target or a spot, never both. The steps run in order: end the
// walk, turn, sound, action, arrows. Skill 59 stops after the turn, and skill 77 has neither sound
// nor action.
bool cast(MessageContext& ctx, std::uint16_t skill, std::uint16_t caster, std::optional<std::uint16_t> target,
          std::optional<std::pair<Tile, std::uint8_t>> spot) {
  engine::Entity entity;
  Actor* actor = ctx.actor(caster, &entity);
  if (actor == nullptr) return false;
  if (is_trap_class(*actor, ctx.siege)) return true;
  const bool drawn_as_player = look_present(actor->look);
  std::optional<engine::Entity> target_found;
  // A target that is not in the registry does not stop the cast; the caster then keeps its heading
  // and still plays its action.
  if (target) target_found = ctx.world.resource<Actors>().find(*target);
  if (drawn_as_player) {
    const glm::vec3 at = position_of(ctx.world, entity);
    std::string aim;
    if (spot) {
      aim = fmt::format("toward {},{} rotation {}", spot->first.first, spot->first.second, spot->second);
    } else {
      aim = fmt::format("at {}{}", target.value_or(0), target_found ? "" : " (not in view)");
    }
    const Tile end = actor->path.empty() ? actor->tile : actor->path.back();
    const glm::vec3 end_at = ctx.tile_centre(end);
    ORV_LOG(info, "orv_client::actors",
            "actors: player {} ({}) casts {} {}; its walk ends at {}, drawn at {} ({:.1f} tiles off), path {}",
            actor->name, caster, skill, aim, tile_text(end), tile_text(tile_under(at)),
            std::hypot(at.x - end_at.x, at.y - end_at.y) / 100.0f, actor->path.size());
    if (const auto short_by = end_walk_here(ctx, entity, *actor)) {
      ORV_LOG(info, "orv_client::actors", "actors: player {} ({}) casts {:.1f} tiles short of its walk's end: stops there",
              actor->name, caster, *short_by);
    }
  }
  if (actor->is_monster() && actor->class_number == 732) {
    ORV_LOG(info, "orv_client::actors", "ice_elemental: {} casts {} ({})", caster, skill == 39 ? "Ice Storm" : "Ice bolt",
            skill);
  }
  // Read after the walk was ended, since heading, sound and arrows must start from where the
  // caster now stands.
  const glm::vec3 at = position_of(ctx.world, entity);
  std::optional<glm::vec3> target_at;
  if (target_found) target_at = position_of(ctx.world, *target_found);
  if (target_at) {
    // A caster aiming at itself or at something on the same spot has no direction to turn to, so
    // it keeps its heading.
    if (std::hypot(target_at->x - at.x, target_at->y - at.y) > 0.001f) {
      face(ctx.world, entity, heading_toward(target_at->x - at.x, target_at->y - at.y));
    }
  } else if (spot) {
    // The rotation byte splits a full turn into 256 parts: 64 gives 64 * 2 * pi / 256, a quarter
    // turn.
    face(ctx.world, entity, static_cast<float>(spot->second) * 2.0f * kPi / 256.0f);
  }
  if (skill == 59) return true;
  if (skill != 24 && skill != 46 && skill != 77) {
    if (const auto sound = skill_sound_path(skill)) sound_at(ctx.world, *sound, at);
  } else if (skill == 24 && drawn_as_player) {
    if (const auto sound = weapon_sound(actor->look)) sound_at(ctx.world, *sound, at);
  }

  if (skill != 77) {
    auto* model = ctx.world.get_mut<assets::Animated>(entity);
    // Zero without a model, which makes the fixed monster actions fail their check.
    const std::size_t actions = model != nullptr && model->model ? model->model->actions.size() : 0;
    std::optional<Motion> action;
    if (drawn_as_player) {
      action = cast_motion(skill, *actor, ctx.map_number());
    } else {
      action = monster_cast_action(ctx, *actor, skill, actions);
    }
    // Reached only when no cast rule matched, because asking for an attack action also raises the
    // attack count.
    if (!action) action = attack_motion(ctx.world, entity, *actor);
    if (model != nullptr) {
      // Kept for the log, as the restart below overwrites both.
      const std::uint64_t was = model->action;
      const float was_frame = model->frame;
      restart_action(*model, action->action, action->speed, false);
      set_cast_loop_back(*model, skill);
      if (drawn_as_player) {
        ORV_LOG(info, "orv_client::actors",
                "actors: player {} ({}) plays cast action {} at {:.1f} ({} keys), was {} frame {:.1f}", actor->name,
                caster, action->action, action->speed,
                model->model && action->action < actions ? model->model->actions[action->action].key_count : 0, was,
                was_frame);
      }
    }
  }

  if (skill == 24 && drawn_as_player && spot) {
    const float heading = static_cast<float>(spot->second) * 2.0f * kPi / 256.0f;
    const LookSlot& right = actor->look[0];
    const LookSlot& left = actor->look[1];
    // Items 18 and 19 of group 4 in the right hand or 22 in the left loose four arrows, at 5 and
    // 15 degrees to both sides; other gear looses three, at -15, 0 and 15. With the heading at 90
    // degrees that is 95, 105, 85 and 75, or 75, 90 and 105.
    const bool four = (!right.empty() && right.group == 4 && (right.index == 18 || right.index == 19)) ||
                      (!left.empty() && left.group == 4 && left.index == 22);
    constexpr float kDeg = kPi / 180.0f;
    if (four) {
      const float headings[] = {heading + 5 * kDeg, heading + 15 * kDeg, heading - 5 * kDeg, heading - 15 * kDeg};
      loose_arrows(ctx.world, entity, gear_of(actor->look), headings, 24);
    } else {
      const float headings[] = {heading - 15 * kDeg, heading, heading + 15 * kDeg};
      loose_arrows(ctx.world, entity, gear_of(actor->look), headings, 24);
    }
  }
  if (skill == 24 && drawn_as_player && target && actor->plain_monster) {
    glm::vec3 toward = target_at.value_or(glm::vec3(0.0f));
    // Without a target in view the volley goes straight ahead: the model's forward is its local
    // -y, turned by its rotation, and the aim lies 600 units along it.
    if (!target_at) {
      const auto* transform = ctx.world.get<engine::Transform>(entity);
      const glm::vec3 ahead = transform != nullptr ? transform->rotation * glm::vec3(0.0f, -1.0f, 0.0f) : glm::vec3(0.0f);
      toward = at + ahead * 600.0f;
    }
    spawn_arrow_volley(ctx.world, entity, gear_of(actor->look), at, toward);
    ORV_LOG(info, "orv_client::actors", "actors: {} ({}) looses Trine Shot", actor->name, caster);
  }
  if (skill == 51 && drawn_as_player && target_found) {
    shoot_arrow(ctx.world, entity, *target_found, gear_of(actor->look), 51);
  }
  return true;
}

}  // namespace

bool cast_on_target(MessageContext& ctx, const net::SkillUsed& c) {
  return cast(ctx, c.skill, index_of_wire(c.caster), index_of_wire(c.target), std::nullopt);
}

bool cast_at_spot(MessageContext& ctx, const net::AreaSkill& c) {
  return cast(ctx, c.skill, index_of_wire(c.caster), std::nullopt, std::pair{Tile{c.x, c.y}, c.direction});
}

void change_look(MessageContext& ctx, const net::GearChanged& change) {
  engine::Entity entity;
  Actor* actor = ctx.actor(index_of_wire(change.index), &entity);
  // Only slots 0 to 8 can be changed, and only on an actor drawn as a player; the slot check must
  // come before the slot is indexed.
  if (actor == nullptr || !look_present(actor->look) || change.slot >= 9) return;
  LookSlot& slot = actor->look[change.slot];
  slot.index = change.item;
  slot.group = change.group;
  slot.level = change.level;
  slot.grade = change.grade;
  // Written in both cases, so that a slot does not keep the state of the item it held before. The
  // body is rebuilt once the whole slot is filled in.
  slot.state = change.group == 0xFF ? 2 : 0;
  rebuild_actor_body(ctx, entity, *actor);
}

void event_pose(MessageContext& ctx, std::uint8_t byte3) {
  const std::uint16_t map = ctx.map_number();
  // Each group of maps answers to its own byte: map 12 needs 0 and map 20 needs 5, while map 12
  // with 5 does nothing.
  const bool event_maps = ((map >= 11 && map <= 17) || map == 52) && byte3 == 0;
  const bool castle_maps = ((map >= 18 && map <= 23) || map == 53) && byte3 == 5;
  if (!event_maps && !castle_maps) return;
  for (const auto& [index, entity] : ctx.world.resource<Actors>().by_index) {
    Actor* actor = ctx.world.get_mut<Actor>(entity);
    if (actor == nullptr || !look_present(actor->look) || actor->dying) continue;
    actor->acting = 0;
    // A heading of pi turns everyone toward +y, since a heading h faces (sin h, -cos h).
    face(ctx.world, entity, kPi);
    play_once(ctx.world, entity, Motion{228, 8.0f, 0});
  }
}

}  // namespace orv::actors
