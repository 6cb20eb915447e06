/*
 * Turns one in-view record into a drawn, registered actor. create_actor first tries to keep a
 * monster that is already there; otherwise it uses up the one-time notes left in the message state
 * (just created, summon owner, time gone), removes the old actor and fills a local Actor. It then
 * spawns an entity, builds the body by one of three routes (monster or NPC, ringed player,
 * ordinary player) and adds the class's extras. The Actor component and the index entry come last,
 * so a record given up on the way leaves no entry behind.
 */
#include "actors/motion/frame_rules.hpp"
// Actors made from the server's records of players, monsters, NPCs and summons: sent again,
// replaced, ghosts removed, placed, modelled, and registered; and actors leaving view.
#include "actors/messages/actor_bodies.hpp"
#include "actors/actor_seams.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/monster_looks.hpp"
#include "actors/names/name_box.hpp"
#include "actors/looks/npc_looks.hpp"
#include "actors/messages/actor_messages.hpp"
#include "actors/messages/message_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/models/shadow.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "monsters/look_class.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "shell/content.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::actors {

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr std::uint16_t kStandInNpcBody = 230;  // the robed NPC of the common body and its four parts

// Three fields change name on the way from the wire: glow becomes level, extra becomes grade and
// flag becomes state. A mix-up here would still compile.
LookSlot look_slot(const net::GearPiece& piece) {
  LookSlot s;
  s.index = piece.index;
  s.group = piece.group;
  s.level = piece.glow;
  s.grade = piece.extra;
  s.state = piece.flag;
  return s;
}

// For the fixed gear of dressed NPCs. GearLook gives no grade, so a literal 0 is passed in its
// place; the other four values come from the slot.
ActorLook look_of(const GearLook& gear) {
  ActorLook look;
  for (std::size_t k = 0; k < look.size(); ++k) {
    const GearSlot& g = gear[k];
    look[k] = LookSlot{g.index, g.group, g.level, 0, g.state};
  }
  return look;
}

// For the gear a player record carries, slot by slot in the same order, with the grade kept.
ActorLook look_of(const net::Gear& gear) {
  ActorLook look;
  for (std::size_t k = 0; k < look.size(); ++k) look[k] = look_slot(gear[k]);
  return look;
}

// A monster record for a monster already in view of the same class only moves it.
bool sent_again(MessageContext& ctx, const net::InView& view, std::uint16_t monster_class) {
  engine::Entity entity;
  Actor* actor = ctx.actor(view.index, &entity);
  // A dying monster, or another class under the same index, is not kept: false sends create_actor
  // on to remove it and build anew.
  if (actor == nullptr || !actor->is_monster() || actor->class_number != monster_class || actor->dying) return false;
  ctx.state.summon_owners.erase(view.index);
  const Tile tile{view.x, view.y};
  // On an unchanged tile the transform and any path are left alone, so the monster doesn't jump.
  // On a new tile the old path has to go, or the monster would walk on along it from the wrong
  // place.
  if (tile != actor->tile) {
    actor->tile = tile;
    actor->path.clear();
    if (auto* transform = ctx.world.get_mut<engine::Transform>(entity)) transform->translation = ctx.tile_centre(tile);
  }
  ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) sent again at {},{}: kept, no fade", monster_class,
          view.index, view.x, view.y);
  return true;
}

// The just-created decision: a flagged index fades in unless it is a summon back within 3 s.
bool take_just_created(MessageContext& ctx, std::uint16_t index) {
  // Erasing is also the test: the flag is used up by the first record that asks, so a later record
  // for the same index doesn't fade in again.
  if (ctx.state.new_indices.erase(index) == 0) return false;
  const auto gone = ctx.state.gone_at.find(index);
  if (gone == ctx.state.gone_at.end()) return true;
  // Worked through: gone at 10.0 and back at 12.5 is 2.5 s, so no fade; back at 14.0 is 4 s, so it
  // fades. The time is erased either way.
  const bool recent = ctx.now - gone->second < 3.0f;
  ctx.state.gone_at.erase(gone);
  return !recent;
}

// Removes other actors that have a look and bear the same name, for a player who comes back under
// a new index. The indices are gathered first because remove_actor erases from by_index, which
// would break the loop walking it.
void remove_ghosts(MessageContext& ctx, const std::string& name, std::uint16_t index) {
  std::vector<std::uint16_t> ghosts;
  for (const auto& [other, entity] : ctx.world.resource<Actors>().by_index) {
    const Actor* actor = ctx.world.get<Actor>(entity);
    if (other != index && actor != nullptr && look_present(actor->look) && actor->name == name) ghosts.push_back(other);
  }
  for (const std::uint16_t old : ghosts) {
    ORV_LOG(info, "orv_client::actors", "actors: player {} came into view as {}, old actor {} removed (a ghost)", name,
            index, old);
    remove_actor(ctx, old);
  }
}

// Drawn size by class code; any code but 3, 4 and 5 gets 0.9.
float player_scale(std::int32_t class_code) {
  switch (class_code) {
    case 3: return 0.88f;
    case 4: return 0.95f;
    case 5: return 0.92f;
    default: return 0.9f;
  }
}

// The monster a ringed player is drawn as, when both its model and the player model load.
std::optional<monsters::MonsterInfo> ring_skin(MessageContext& ctx, const Actor& actor) {
  // An empty result sends create_actor to the ordinary player branch, so a ringed player is still
  // drawn when a model is lacking. The models are tried here because the ring branch doesn't look
  // at the result of building the skin.
  if (actor.ring_flag != 1) return std::nullopt;
  const auto info = monsters::monster_info(actor.ring_class);
  if (!info || !model_loads(ctx.world, info->model) || !model_loads(ctx.world, "Player/player.bmd")) {
    return std::nullopt;
  }
  return info;
}

}  // namespace

// A record that holds no MonsterLook is taken to hold a PlayerLook, and that pointer is followed
// without a test. The hero's own index is ignored.
void create_actor(MessageContext& ctx, const net::InView& view) {
  const auto* player = std::get_if<net::PlayerLook>(&view.kind);
  const auto* monster = std::get_if<net::MonsterLook>(&view.kind);
  // An index that already carries the client bit is used as it is; any other is converted from its
  // wire form first.
  const std::uint16_t index = view.index & kClientIndexBit ? view.index : index_of_wire(view.index);
  if (index == kHeroIndex) return;
  if (monster != nullptr && sent_again(ctx, view, monster->monster)) return;

  const bool just_created = take_just_created(ctx, index);
  std::optional<std::string> owner;
  // The owner is moved out of the notes, so a later actor that reuses this index doesn't inherit
  // it.
  if (const auto it = ctx.state.summon_owners.find(index); it != ctx.state.summon_owners.end()) {
    owner = it->second;
    ctx.state.summon_owners.erase(it);
  }
  // Must come before the new entity is registered: writing over the index entry would leave the
  // old body in the world with nothing pointing to it.
  remove_actor(ctx, index);

  const Tile tile{view.x, view.y};
  const Tile target{view.target_x, view.target_y};
  Actor actor;
  actor.index = index;
  actor.tile = tile;
  actor.owner = owner;
  float heading = heading_of_direction(view.direction);
  glm::vec3 at = ctx.tile_centre(tile);
  const std::uint16_t map = ctx.map_number();

  if (monster != nullptr) {
    const std::uint16_t c = monster->monster;
    actor.kind = ActorKind::Monster;
    actor.class_number = c;
    // Marks a monster as having no look of its own. A class dressed as a player has the whole look
    // replaced further down.
    actor.look[0].state = kNoLook;
    ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) at {},{} target {},{} dir {}", c, index, view.x,
            view.y, view.target_x, view.target_y, view.direction);
    actor.flight_height = monster_placement(c);
    // On map 10 these two classes get fixed heights in place of the class's usual one: 180 for 700
    // and 260 for 701.
    if ((c == 700 || c == 701) && map == 10) actor.flight_height = c == 700 ? 180.0f : 260.0f;
    if (actor.flight_height != 0.0f) {
      ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) made {} above the ground (placement)", c, index,
              actor.flight_height);
    }
    // Class 367 stands off its tile centre and turns in quarter steps: direction 3 gives (3 - 1) *
    // 90 = 180 degrees. The ground height is read again at the shifted spot. Class 368 has a fixed
    // angle and a fixed height of -60 instead.
    if (c == 367) {
      actor.placement = Placement{-20.0f, -200.0f, static_cast<float>((view.direction % 8) - 1) * 90.0f, 0, -60.0f};
      at = ctx.tile_centre(tile) + glm::vec3(-20.0f, -200.0f, 0.0f);
      at.z = ctx.height_at(at.x, at.y);
      heading = actor.placement.angle * kDegrees;
    } else if (c == 368) {
      actor.placement = Placement{100.0f, -100.0f, 0.0f, 1, -60.0f};
      at = ctx.tile_centre(tile) + glm::vec3(100.0f, -100.0f, 0.0f);
      at.z = -60.0f;
      heading = 0.0f;
    } else if (c == 236 && (map == 0 || map == 2)) {
      heading = (map == 0 ? 90.0f : 0.0f) * kDegrees;
    }
    if (c == 367 || c == 368) {
      ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) stands at angle {} offset {},{} height {}", c, index,
              actor.placement.angle, actor.placement.offset_x, actor.placement.offset_y, at.z);
    }
    // A monster of content that is off is not shown: the record is passed over.
    if (const auto tier = monster_content_tier(c); tier && !shell::content_enabled(*tier)) return;
  } else {
    actor.kind = ActorKind::Player;
    actor.name = player->name;
    actor.body = static_cast<std::int32_t>(player->class_code);
    actor.stage = player->stage;
    actor.look = look_of(player->gear);
    // The ring's class is kept apart from class_number; ring_skin reads it to choose the monster
    // to draw.
    if (player->ring) {
      actor.ring_flag = 1;
      actor.ring_class = *player->ring;
    }
    remove_ghosts(ctx, actor.name, index);
    ORV_LOG(info, "orv_client::actors", "actors: player {} at {}", actor.name, tile_text(tile));
  }

  // With no map there is no root to hang from, and the alive test below leaves the actor without a
  // parent.
  const engine::Entity root = ctx.map != nullptr ? ctx.map->root : engine::Entity::null();
  const engine::Entity entity =
      ctx.world.spawn(engine::Transform{at, glm::angleAxis(heading, glm::vec3(0.0f, 0.0f, 1.0f)), glm::vec3(1.0f)},
                      engine::Visibility::Inherited, assets::Shadow{});
  if (ctx.world.alive(root)) ctx.world.insert(entity, engine::ChildOf{root});

  float scale = 1.0f;
  BuiltModel model;
  const bool safe = ctx.safe_tile(tile);
  if (monster != nullptr) {
    const std::uint16_t c = actor.class_number;
    const auto info = monsters::monster_info(c);
    if (info) actor.name = std::string(info->name);
    // Some NPC classes are drawn as a dressed player of body 1 and stage 1. An always-armed one is
    // treated as off safe ground, so its weapons stay in its hands even in town.
    if (const auto dressed = npc_player_look(c)) {
      const bool s = dressed->always_armed ? false : safe;
      actor.look = look_of(dressed->gear);
      actor.body = 1;
      take_motion_set(actor, motion_set_on_map(map, 1, gear_of(actor.look), s, s), true);
      model = build_player_body(ctx.world, entity, 1, 1, actor.look, s);
      scale = (c == 34 && map == 9) ? 1.0f : dressed->scale;
      actor.player_look = true;
      ORV_LOG(info, "orv_client::actors", "actors: monster {} dressed, stands in {} (safe {})", c, actor.idle.action,
              s);
    } else {
      // The class drawn can differ from the class sent, and may depend on the index. The key
      // chooses the model and the scale, while the name and the motion set still go by the class
      // sent.
      const std::uint16_t key = monsters::look_class(actor.class_number, actor.index);
      model = build_monster_body(ctx.world, entity, key, (c == 700 || c == 701) && map == 10);
      if (!model.built && info && info->model.empty() && takes_npc_stand_in(c)) {
        // An NPC whose own model file is not supplied yet: the common robed body stands in, so its
        // shop or service can still be reached.
        ORV_LOG(info, "orv_client::actors", "actors: NPC {} has no model of its own, the common NPC body stands in", c);
        model = build_monster_body(ctx.world, entity, kStandInNpcBody, false);
      }
      if (!model.built) {
        ORV_LOG(warn, "orv_client::actors", "no model for monster type {}", c);
        // The entity was already spawned and has to be taken back here. The index has no entry
        // yet, so nothing else needs undoing.
        despawn_actor(ctx.world, entity);
        return;
      }
      take_motion_set(actor, monster_motion_set(c, model.model_file), false);
      if (const auto keyed = monsters::monster_info(key)) scale = keyed->scale;
      // A monster may use the player model without being dressed. The flag then makes the head
      // turn look up the player's bone.
      actor.player_look = model.model_file == "Player/player.bmd";
    }
    actor.plain_monster = plain_monster(c, ctx.siege, model.model_file);
  } else if (const auto skin = ring_skin(ctx, actor)) {
    // A player transformed by a ring: a bare body that follows nothing, and the monster's skin
    // beside it that follows the body.
    take_motion_set(actor,
                    motion_set_on_map(map, actor.body, gear_of(actor.look), safe,
                                      is_event_map(map) ? false : safe),
                    true);
    actor.weapons_on_back = weapons_on_back(safe, actor.idle.action, map);
    build_bare_player_body(ctx.world, entity);
    // SkinOf ties the skin to its body, and despawn_actor finds it by that link. The local model
    // stays empty on this route, so the name box below takes its default height.
    const engine::Entity skin_entity =
        ctx.world.spawn(engine::Transform{}, engine::Visibility::Inherited, assets::Shadow{},
                        SkinOf{entity, std::string(skin->model), 0, 0.0f, actor.ring_class});
    if (ctx.world.alive(root)) ctx.world.insert(skin_entity, engine::ChildOf{root});
    build_monster_body(ctx.world, skin_entity, actor.ring_class);
    scale = player_scale(actor.body);
    actor.player_look = true;
    ORV_LOG(info, "orv_client::actors", "actors: a ringed player drawn as monster {} ({}, {})", actor.ring_class,
            skin->name, skin->model);
  } else {
    take_motion_set(actor,
                    motion_set_on_map(map, actor.body, gear_of(actor.look), safe,
                                      is_event_map(map) ? false : safe),
                    true);
    actor.weapons_on_back = weapons_on_back(safe, actor.idle.action, map);
    // The castle dress goes into the drawn body alone. actor.look keeps the real gear, and the
    // motion set above was chosen from that.
    const ActorLook dress = is_castle_map(map) ? castle_dress(actor.look, actor.body) : actor.look;
    model = build_player_body(ctx.world, entity, actor.body, actor.stage, dress, actor.weapons_on_back);
    scale = player_scale(actor.body);
    actor.player_look = true;
  }
  actor.on_safe_tile = safe;
  if (auto* transform = ctx.world.get_mut<engine::Transform>(entity)) transform->scale = glm::vec3(scale);

  const std::uint16_t c = actor.class_number;
  const bool monster_kind = actor.is_monster();
  const bool fades = just_created && class_fades(monster_kind, c);
  // Actions count from 0, so playing action 7 needs at least eight. A model with an unknown count
  // (0) doesn't sit.
  if (c == 704 && monster_kind && model.actions >= 8) {
    actor.acting = 1;
    actor.gesture = 7;
    if (auto* animated = ctx.world.get_mut<assets::Animated>(entity)) start_action(*animated, 7, 25.0f, true);
    ORV_LOG(info, "orv_client::actors", "actors: the Zezu Diri {} sits on his throne", index);
  }
  if (monster_kind && c == 8) ctx.world.insert(entity, assets::Tint{{0.3f, 1.0f, 0.5f}});
  if (monster_kind && c == 34) {
    ctx.world.insert(entity, assets::GroundLight{{1.0f, 0.1f, 0.1f}});
    ORV_LOG(info, "orv_client::actors", "actors: Blighted Mage {} lit as a murderer", index);
  }
  // Sounds and the opening action belong to a first appearance; a monster that merely walks into
  // view gets neither.
  if (monster_kind && just_created) {
    const glm::vec3 centre = ctx.tile_centre(tile);
    if (c == 44 || c == 703) sound_at(ctx.world, "Sound/mBullAttack1.wav", centre);
    if (c == 21) sound_at(ctx.world, "Sound/mAssassin1.wav", centre);
    if (!class_fades(true, c) && !starts_with_action_one(c)) sound_at(ctx.world, "Sound/mOrcCapAttack1.wav", centre);
    const bool stop2 = starts_with_action_one(c);
    // Action 1 is the second one, hence the test for two. Its rate is 25 times the model's own
    // speed for that action: a speed of 0.2 would play at 5.
    if (stop2 && model.actions >= 2) {
      if (auto* animated = ctx.world.get_mut<assets::Animated>(entity)) {
        restart_action(*animated, 1, 25.0f * monsters::monster_action_speeds(model.model_file)[1], false);
      }
    }
    ORV_LOG(info, "orv_client::actors", "actors: monster {} appears (fade {}, stop2 {})", c, class_fades(true, c),
            stop2);
  }
  std::optional<assets::Fade> fade;
  if (fades) fade = assets::Fade{0.0f, 1.0f, 1.25f};
  // These classes stay partly transparent for good, so they get a Fade even when not new. Class 11
  // goes toward 0.4 and the others toward 0.9, from 0 when fading in and from 1 otherwise.
  if (monster_kind && (c == 11 || c == 760 || c == 761)) {
    fade = assets::Fade{fades ? 0.0f : 1.0f, c == 11 ? 0.4f : 0.9f, 1.25f};
    if (c == 11) {
      ORV_LOG(info, "orv_client::actors", "actors: monster {} ({}) glides at {} units a second (speed {})", c, index,
              375, 15.0);
    }
  }
  if (fade) {
    ORV_LOG(info, "orv_client::actors", "actors: {} fades from {} toward alpha {}", index, fade->current,
            fade->target);
    ctx.world.insert(entity, *fade);
  }
  if (monster_kind && c == 200) {
    Ball ball;
    ball.a3 = heading_of_direction(view.direction);
    ctx.world.insert(entity, ball);
  }
  if (monster_kind && (c == 700 || c == 701) && map == 10) {
    if (model.wings) {
      ORV_LOG(info, "orv_client::actors",
              "actors: monster {} ({}) wears wings {},{} in Velisse, flying {} up, its legs tucked", c, index, 12, 0,
              actor.flight_height);
    }
    // The previous position starts at the spawn point, so the first step has no false movement in
    // it. The index as time offset keeps several flyers from sharing one phase.
    Flying flying;
    flying.flight_height = actor.flight_height;
    if (const auto* at = ctx.world.get<engine::Transform>(entity)) {
      flying.previous_x = at->translation.x;
      flying.previous_y = at->translation.y;
    }
    flying.time_offset = static_cast<float>(index);
    ctx.world.insert(entity, flying);
  }
  if (monster_kind && (c == 376 || c == 377)) {
    // Taking the heading away cancels the actor's own turn, so the box stands at 0 degrees for
    // class 376 and 90 for 377 whichever way the actor faces.
    const float yaw = -heading + (c == 377 ? 90.0f * kDegrees : 0.0f);
    const glm::vec3 light = ctx.map != nullptr ? world::terrain_light_at(*ctx.map, at.x, at.y) : glm::vec3(1.0f);
    spawn_stall_box(ctx.world, entity, yaw, light);
    ORV_LOG(info, "orv_client::actors", "actors: supply stall (NPC/box.bmd) beside monster {} ({}), yaw {}", c, index,
            yaw / kDegrees);
  }
  // A model without a known head bone gets no HeadTurn. Players, ringed ones included, use the
  // player model's bone.
  if (const auto head = model_bone_by_path(monster_kind && !actor.player_look ? model.model_file : "Player/player.bmd")) {
    HeadTurn turn;
    turn.bone = *head;
    ctx.world.insert(entity, turn);
  }
  // The model top is unscaled, so it is scaled here and raised by 10: a top of 200 at scale 0.9
  // gives 190. An unknown top falls back to 220.
  const float top = model.top > 0.0f ? scale * model.top + 10.0f : 220.0f;
  ctx.world.insert(entity, LabelHeight{top}, WeaponHide{});
  if (monster_kind && model.built && !actor.plain_monster) {
    ORV_LOG(info, "orv_client::actors", "actors: {} ({}) name box {} up (model top {} x {})", actor.name, index, top,
            model.top, scale);
  }

  // An actor that was already walking when it came into view goes on toward its target. New ones
  // and traps stay on their tile.
  if (target != tile && !is_trap_class(actor, ctx.siege) && !just_created) {
    actor.path = path_between_tiles(ctx.attributes(), tile, target);
  }
  // An owner Mira and a monster Hound give "Mira's Hound". This has to follow the lookup that sets
  // the monster's name, which would overwrite it.
  if (owner && monster_kind) {
    actor.name = *owner + "'s " + actor.name;
  }
  if (!actor.plain_monster) {
    auto cmd = ctx.world.commands();
    spawn_name_box(cmd, entity);
  }
  // The local actor is moved from here, so changes to it belong above this line. Registering last
  // means the index points to a finished actor.
  ctx.world.insert(entity, std::move(actor));
  ctx.world.resource_mut<Actors>().by_index[index] = entity;
}

}  // namespace orv::actors
