// What existing actors do with the server's placements, walks, attacks, actions, casts, look
// changes and the event pose.
#include "actors/actor_seams.hpp"
#include "actors/message_context.hpp"
#include "assets/animated.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::actors {

namespace {

constexpr float kPi = 3.14159265f;

// An entity without a Transform counts as standing at the origin, so callers measure from 0,0,0
// instead of failing.
glm::vec3 position_of(engine::World& world, engine::Entity entity) {
  const auto* transform = world.get<engine::Transform>(entity);
  return transform != nullptr ? transform->translation : glm::vec3(0.0f);
}

void play_once(engine::World& world, engine::Entity entity, Motion motion) {
  if (auto* model = world.get_mut<assets::Animated>(entity)) start_action(*model, motion.action, motion.speed, false);
}

// Ends a walk at its last tile; the distance (tiles) from where the actor was drawn, when it moved.
std::optional<float> stop_walk_here(MessageContext& ctx, engine::Entity entity, Actor& actor) {
  if (actor.path.empty()) return std::nullopt;
  const Tile end = actor.path.back();
  const glm::vec3 was = position_of(ctx.world, entity);
  const glm::vec3 centre = ctx.tile_centre(end);
  snap_or_glide(ctx, entity, actor, end, false);
  // Uses the place from before snap_or_glide. A tile is 100 units wide, so an actor drawn 250
  // units from the centre of its last tile gives 2.5.
  return std::hypot(was.x - centre.x, was.y - centre.y) / 100.0f;
}

}  // namespace

bool place_actor(MessageContext& ctx, std::uint16_t index, Tile tile) {
  engine::Entity entity;
  Actor* actor = ctx.actor(index, &entity);
  if (actor == nullptr) return false;
  actor->acting = 0;
  if (auto* ball = ctx.world.get_mut<Ball>(entity)) {
    // The kick is the new tile minus the old one, so it is worked out before snap_or_glide is
    // given the new tile. A ball sent from 130,120 to 132,119 gets a velocity of 800,-400.
    const float sx = static_cast<float>(tile.first - actor->tile.first);
    const float sy = static_cast<float>(tile.second - actor->tile.second);
    ball->vx = sx * 400.0f;
    ball->vy = sy * 400.0f;
    sound_at(ctx.world, "Sound/iButtonMove.wav", position_of(ctx.world, entity));
    ORV_LOG(info, "orv_client::actors", "actors: the ball is kicked {}",
            tile_text({tile.first - actor->tile.first, tile.second - actor->tile.second}));
  }
  // A dying actor passes false as the last argument and skips the standing action, which would
  // replace the one it is playing.
  snap_or_glide(ctx, entity, *actor, tile, !actor->dying);
  if (!actor->dying) play_standing(ctx.world, entity, *actor);
  return true;
}

// False means that the actor is not known yet; a walk dropped for a dying actor or a trap answers
// true, so it counts as handled. The fresh flag decides nothing but whether the unknown case is
// logged.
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
  if (actor->dying) return true;
  if (is_trap_class(*actor, ctx.siege)) {
    ORV_LOG(info, "orv_client::actors", "actors: trap {} stays at {} (a walk to {},{} is ignored)", walk.index,
            tile_text(actor->tile), target.first, target.second);
    return true;
  }
  // With the actor on 127,121 and a route from 130,120 the distance is 3, and the actor is brought
  // to the route's start. At 2 it keeps its place and walks from there.
  if (chebyshev(from, actor->tile) >= 3) {
    ORV_LOG(info, "orv_client::actors", "actors: {} catches up from {} to {} before its next walk", walk.index,
            tile_text(actor->tile), tile_text(from));
    snap_or_glide(ctx, entity, *actor, from, true);
  }
  actor->path = path_between_tiles(ctx.attributes(), actor->tile, target);
  // The search may end at the closest reachable tile or find nothing, so the target is appended.
  // The path is then never empty and ends at the server's target, which the code that finishes a
  // walk at path.back() relies on.
  if (actor->path.empty() || actor->path.back() != target) actor->path.push_back(target);

  if (actor->is_monster() && !look_present(actor->look)) {
    const glm::vec3 at = position_of(ctx.world, entity);
    const glm::vec3 own = ctx.tile_centre(actor->tile);
    PaceInputs in;
    // Length still to walk: from the drawn point to the centre of its own tile, then step by step.
    // Drawn 20 units off, with one straight and one diagonal step ahead, it is 20 + 100 + 141.4 =
    // 261.4.
    in.remaining = std::hypot(at.x - own.x, at.y - own.y);
    Tile previous = actor->tile;
    for (const Tile& step : actor->path) {
      in.remaining += 100.0f * std::hypot(static_cast<float>(step.first - previous.first),
                                          static_cast<float>(step.second - previous.second));
      previous = step;
    }
    // Counts the steps of the server's route, not of the actor's own path. A route that moves but
    // yields no steps counts as one; walk_pace checks for 0 before it divides.
    in.steps = path_between_tiles(ctx.attributes(), from, target).size();
    if (in.steps == 0 && from != target) in.steps = 1;
    const glm::vec3 server = ctx.tile_centre(from);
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

// Sends the attacker to the end of its remaining walk, so that it strikes from its goal. The swing
// itself is not played here, and an unknown attacker is ignored.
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

bool act(MessageContext& ctx, const RawAction& a) {
  engine::Entity entity;
  Actor* actor = ctx.actor(a.index, &entity);
  if (actor == nullptr) return false;
  ORV_LOG(info, "orv_client::actors", "actors: C1 18 {} ({}) dir {} action {} target {}", a.index, actor->name,
          a.direction, a.action, a.target);
  std::optional<glm::vec3> target_at;
  // Target 0 means none. A target missing from the registry also leaves target_at empty, and the
  // facing falls back to the direction byte.
  if (a.target != 0) {
    if (const auto t = ctx.world.resource<Actors>().find(a.target)) target_at = position_of(ctx.world, *t);
  }
  const bool drawn_as_player = look_present(actor->look);
  if (is_trap_class(*actor, ctx.siege)) {
    if (actor->class_number == 101) play_once(ctx.world, entity, Motion{1, actor->attack.speed, 0});
    return true;
  }
  // Bytes 120 and 121 are swings. An actor without a player's look swings at any action byte and
  // keeps its path, while a player-like one is first stopped at the end of its walk.
  if (a.action == 120 || a.action == 121 || !drawn_as_player) {
    if (drawn_as_player) {
      if (const auto short_by = stop_walk_here(ctx, entity, *actor)) {
        ORV_LOG(info, "orv_client::actors", "actors: player {} ({}) swings {:.1f} tiles short of its walk's end: stops there",
                actor->name, a.index, *short_by);
      }
    }
    play_once(ctx.world, entity, next_attack_action(*actor));
    if (actor->is_monster() && actor->class_number == 358 && actor->attack.action == 4) {
      ORV_LOG(info, "orv_client::actors", "actors: Persona {} bursts spirits (action 4)", a.index);
    }
    const glm::vec3 at = position_of(ctx.world, entity);
    face(ctx.world, entity,
         target_at ? heading_toward(target_at->x - at.x, target_at->y - at.y) : heading_of_direction(a.direction));
    return true;
  }
  // Group 13, index 4 is the pair that mount_of reads as ZavuRizer. Off a safe tile such an actor
  // ignores gestures entirely, including the stop and the turn below.
  const LookSlot& pet = actor->look[8];
  if (!pet.empty() && pet.group == 13 && pet.index == 4 && !actor->on_safe_tile) return true;
  // Stopping and turning come before the gesture lookup, so an action byte with no gesture still
  // ends the walk and turns the actor.
  if (!actor->path.empty()) snap_or_glide(ctx, entity, *actor, actor->path.back(), false);
  face(ctx.world, entity, heading_of_direction(a.direction));
  // Cleared first, so that an earlier looping gesture does not stay marked when the new byte does
  // not loop.
  actor->acting = 0;
  if (const auto g = gesture_for(a.action, actor->body)) {
    actor->gesture = g->action;
    actor->acting = g->loops ? 1 : 0;
    if (auto* model = ctx.world.get_mut<assets::Animated>(entity)) start_action(*model, g->action, g->speed, g->loops);
    ORV_LOG(info, "orv_client::actors", "actors: {} acts {} ({}) at {}", actor->name, a.action, g->action,
            tile_text(actor->tile));
  } else if (a.action == 122 || a.action == 123) {
    play_standing(ctx.world, entity, *actor);
  }
  return true;
}

namespace {

// Common path of both cast messages; the callers pass either a target or a spot. False is kept for
// an unknown caster, so a cast without sound or action still counts as handled.
bool cast(MessageContext& ctx, std::uint16_t skill, std::uint16_t caster, std::optional<std::uint16_t> target,
          std::optional<std::pair<Tile, std::uint8_t>> spot) {
  engine::Entity entity;
  Actor* actor = ctx.actor(caster, &entity);
  if (actor == nullptr) return false;
  if (is_trap_class(*actor, ctx.siege)) return true;
  const bool drawn_as_player = look_present(actor->look);
  std::optional<engine::Entity> target_entity_found;
  if (target) target_entity_found = ctx.world.resource<Actors>().find(*target);
  const glm::vec3 at = position_of(ctx.world, entity);
  if (drawn_as_player) {
    std::string aim;
    if (spot) {
      aim = fmt::format("toward {},{} rotation {}", spot->first.first, spot->first.second, spot->second);
    } else {
      aim = fmt::format("at {}{}", target.value_or(0), target_entity_found ? "" : " (not in view)");
    }
    const Tile end = actor->path.empty() ? actor->tile : actor->path.back();
    const Tile under = tile_under(at);
    const glm::vec3 end_at = ctx.tile_centre(end);
    ORV_LOG(info, "orv_client::actors",
            "actors: player {} ({}) casts {} {}; its walk ends at {}, drawn at {} ({:.1f} tiles off), path {}",
            actor->name, caster, skill, aim, tile_text(end), tile_text(under),
            std::hypot(at.x - end_at.x, at.y - end_at.y) / 100.0f, actor->path.size());
    if (const auto short_by = stop_walk_here(ctx, entity, *actor)) {
      ORV_LOG(info, "orv_client::actors", "actors: player {} ({}) casts {:.1f} tiles short of its walk's end: stops there",
              actor->name, caster, *short_by);
    }
  }
  if (actor->is_monster() && actor->class_number == 732) {
    ORV_LOG(info, "orv_client::actors", "ice_elemental: {} casts {} ({})", caster, skill == 39 ? "Ice Storm" : "Ice bolt",
            skill);
  }
  if (target_entity_found) {
    const glm::vec3 t = position_of(ctx.world, *target_entity_found);
    // A caster aiming at itself has no offset, and atan2 of 0,0 would turn it to a fixed heading,
    // so it keeps its facing instead.
    if (std::hypot(t.x - at.x, t.y - at.y) > 0.001f) face(ctx.world, entity, heading_toward(t.x - at.x, t.y - at.y));
  } else if (spot) {
    // The rotation byte splits a full turn into 256 parts: 64 is a quarter turn and 128 is kPi. It
    // is not the eight-way direction byte that act uses.
    face(ctx.world, entity, static_cast<float>(spot->second) * 2.0f * kPi / 256.0f);
  }
  if (skill == 59) return true;
  // Skills 24, 46 and 77 make no sound at this point, and a skill without a sound path is silent
  // too. Of the three, 77 also skips the action.
  if (skill != 24 && skill != 46 && skill != 77) {
    if (const auto sound = skill_sound_path(skill)) sound_at(ctx.world, *sound, at);
  }
  if (skill == 77) return true;
  const Motion action = drawn_as_player ? skill_cast_action(skill, *actor, ctx.map_number()) : next_attack_action(*actor);
  play_once(ctx.world, entity, action);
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
  // Gear changes for unknown actors are dropped, not held. Slots 0 to 8 are accepted, and the
  // check comes before the slot number indexes the look.
  if (actor == nullptr || !look_present(actor->look) || change.slot >= 9) return;
  LookSlot& slot = actor->look[change.slot];
  slot.index = change.item;
  slot.group = change.group;
  slot.level = change.level;
  slot.grade = change.grade;
  // Group 0xFF marks an emptied slot, stored as state 2.
  slot.state = change.group == 0xFF ? 2 : 0;
  spawn_player_model_parts(ctx.world, entity, actor->body, actor->stage, actor->look, actor->weapons_on_back);
}

void event_pose(MessageContext& ctx, std::uint8_t byte3) {
  const std::uint16_t map = ctx.map_number();
  // Each map group answers to its own byte: map 14 needs 0 and map 20 needs 5, so map 20 with 0
  // changes nothing.
  const bool event_maps = ((map >= 11 && map <= 17) || map == 52) && byte3 == 0;
  const bool castle_maps = ((map >= 18 && map <= 23) || map == 53) && byte3 == 5;
  if (!event_maps && !castle_maps) return;
  for (const auto& [index, entity] : ctx.world.resource<Actors>().by_index) {
    Actor* actor = ctx.world.get_mut<Actor>(entity);
    if (actor == nullptr || !look_present(actor->look) || actor->dying) continue;
    actor->acting = 0;
    face(ctx.world, entity, kPi);
    // Action 228 at speed 8 is also what gesture_for gives for byte 148. The heading kPi set
    // before it faces the +y direction.
    play_once(ctx.world, entity, Motion{228, 8.0f, 0});
  }
}

}  // namespace orv::actors
