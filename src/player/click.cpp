/*
 * Turns mouse presses into the hero's next order: a walk, an attack target, a talk, a pick-up or a
 * seat. handle_world_click goes through numbered steps whose order decides who gets the press, and
 * it returns as soon as one has dealt with it. Press carries over between frames whether a held
 * button may still steer a walk, and ClickQueue holds one click made during an attack until that
 * attack ends. hide_move_marker and warn_wings_needed act on what the click left in MoveMarker and
 * Press.
 */
#include "player/click.hpp"

#include "actors/actor.hpp"
#include "chat/chat_log.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "orv/terrain/terrain.hpp"
#include "player/hero_access.hpp"
#include "player/hero_seams.hpp"
#include "player/under_cursor.hpp"
#include "player/records.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/path_areas.hpp"
#include "player_core/screen_geometry.hpp"
#include "skills_core/target_rule.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "windows_core/open.hpp"

#include <fmt/format.h>

namespace orv::player {
namespace {

// In seconds. A click queued at 10.0 is still acted on if the attack ends at 11.5, but is let go
// if it ends at 12.5.
constexpr float kQueueLife = 2.0f;

// The combination machine's box is the side window "zaldrin" for as long as the machine is open.
bool mix_box_open(const engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  return open && windows::side_is(*open, "zaldrin");
}

std::string opt_text(const std::optional<std::uint16_t>& v) { return v ? fmt::format("Some({})", *v) : "None"; }

// The cursor position in two measures: logical feeds the camera ray, canvas appears only in log
// lines. Both stay zero while inside is false, so inside has to be tested first.
struct Cursor {
  glm::vec2 logical{0.0f};
  glm::vec2 canvas{0.0f};
  bool inside = false;
  glm::vec2 window{0.0f};  // the window's size in logical pixels
  float scale = 1.0f;      // its effective scale factor
};

Cursor cursor_of(engine::World& world) {
  Cursor c;
  for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    c.scale = window.resolution.effective_scale();
    c.window = {window.resolution.width(), window.resolution.height()};
    if (auto p = cursor_in_window(window)) {
      c.inside = true;
      // Physical pixels over the scale factor: (960, 540) at 1.5 gives (640, 360). The canvas
      // position then takes off the canvas's offset and scale.
      c.logical = *p / window.resolution.effective_scale();
      const CanvasPlacement place = heading_canvas(window);
      c.canvas = (c.logical - glm::vec2(place.x, place.y)) / place.scale;
    }
    break;
  }
  return c;
}

// The ground tile under the cursor through the hero camera.
std::optional<Tile> ground_tile(engine::World& world, const Cursor& cursor) {
  if (!cursor.inside) return std::nullopt;
  std::optional<engine::Entity> camera;
  // A camera with an OrbitCam is preferred; main_camera is asked only when there is none.
  for (auto [e, orbit] : world.query<const OrbitCam>()) camera = e;
  if (!camera) camera = main_camera(world);
  if (!camera) return std::nullopt;
  const auto* computed = world.get<engine::ComputedCamera>(*camera);
  const auto* global = world.get<engine::GlobalTransform>(*camera);
  if (!computed || !global) return std::nullopt;
  auto point = cursor_ground_point(*computed, *global, [&](float x, float y) { return ground_height(world, x, y); },
                                   cursor.logical);
  if (!point) return std::nullopt;
  return Tile{orv::terrain::tile_of(point->x), orv::terrain::tile_of(point->y)};
}

// Gathers what can_attack_target wants to know. owner_marker is true for players as well as for
// owned actors, so it does not by itself tell a summon, and class_byte is 255 for whoever is not a
// player.
skills::TargetFacts facts_of(const actors::Actor& a) {
  skills::TargetFacts f;
  f.index = a.index;
  f.name = a.name;
  f.owner_marker = a.kind == actors::ActorKind::Player || a.owner.has_value();
  f.kind = static_cast<std::uint16_t>(a.kind);
  f.monster_type = a.class_number;
  f.class_byte = a.kind == actors::ActorKind::Player ? static_cast<std::uint8_t>(a.body) : 255;
  f.monster_flag = actors::is_plain_monster(a);
  f.x = a.tile.first;
  f.y = a.tile.second;
  return f;
}

// What one run of handle_world_click works with, read once near its start. It holds references
// into the world, so it must not be kept beyond that run.
struct Frame {
  engine::World& world;
  Player& hero;
  const assets::Animated* model;
  WalkGrid grid;
  bool ctrl, shift, alt;
};

bool hero_on_safe_tile(const Frame& f) { return tile_is_safe(f.grid, f.hero.tile); }

// The attack rule of a press on an actor: the target rule allows it, and the actor is an
// ownerless monster (or 700/701) or the hero stands off the safe zone.
bool may_attack(const Frame& f, const actors::Actor& a) {
  // Stands in while the world has no PkStates, so the target rule still gets a table to look in.
  static const combat::PkStates kNone{};
  const auto* pk = f.world.get_resource<combat::PkStates>();
  if (!skills::can_attack_target(facts_of(a), f.ctrl, pk ? *pk : kNone, skills::TargetGround{f.grid.map, f.grid.attributes},
                                 f.hero.tile.first, f.hero.tile.second)) {
    return false;
  }
  // A summon has an owner and so is no plain monster: it can be attacked from an unsafe tile but
  // not from a safe one. Classes 700 and 701 pass with or without an owner.
  const bool plain_monster =
      (actors::is_plain_monster(a) && !a.owner) || (a.is_monster() && (a.class_number == 700 || a.class_number == 701));
  return plain_monster || !hero_on_safe_tile(f);
}

// A shop or the vault is open: a click on an NPC walks instead of starting another talk.
bool shop_or_vault_open(engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  return open && open->talk && is_vault_or_shop(open->talk->kind);
}

// With a shop or the vault open no NPC is talkable, and handle_world_click lets the press go on to
// become a walk. Class 750 is left out in either case.
bool talkable(engine::World& world, const actors::Actor& a) {
  return actors::is_npc(a) && a.class_number != 750 && !shop_or_vault_open(world);
}

// The entity noted under the cursor may be gone by now, hence the alive test. Null also covers an
// entity without an Actor, so callers need a single check.
const actors::Actor* actor_at(engine::World& world, const std::optional<ActorUnderCursor>& under) {
  if (!under || !world.alive(under->entity)) return nullptr;
  return world.get<actors::Actor>(under->entity);
}

// The goal is set even when no path is found. Step 11 compares the tile with it, so a held button
// does not search again each frame for a tile that cannot be reached. marker.last keeps its old
// value when the path is empty.
void apply_walk(Frame& f, Tile tile, MoveMarker& marker) {
  f.hero.goal = tile;
  f.hero.path = find_path_for_click(path_hero(f.hero), f.grid, tile.first, tile.second);
  marker.shown = !f.hero.path.empty();
  marker.goal = tile;
  if (!f.hero.path.empty()) marker.last = f.hero.path.back();
}

// Drops the pursuit but leaves goal and path alone, so a walk under way goes on. It is called
// before a click sets a new target, or an old order would linger beside the new one.
void clear_targets(Player& p) {
  p.attack_target.reset();
  p.talk_target.reset();
  p.pick.reset();
  p.operate.reset();
}

}  // namespace

// Visit needs an overload for each alternative of ClickIntent; std::visit does not compile if one
// is left out.
std::string intent_text(const ClickIntent& intent) {
  struct Visit {
    std::string operator()(const WalkTo& w) const { return fmt::format("Walk(({}, {}))", w.tile.first, w.tile.second); }
    std::string operator()(const AttackActor& a) const { return fmt::format("Attack({})", a.index); }
    std::string operator()(const TalkTo& t) const { return fmt::format("Talk({})", t.index); }
    std::string operator()(const PickItem& p) const {
      return fmt::format("Pick({}, ({}, {}))", p.index, p.tile.first, p.tile.second);
    }
  };
  return std::visit(Visit{}, intent);
}

std::string intent_text(const std::optional<ClickIntent>& intent) { return intent ? intent_text(*intent) : "None"; }

// Expects the mouse, keyboard, Press, ClickQueue, MoveMarker and Time resources to exist, and does
// nothing while there is no Player. It has to see frames with the button up as well, since those
// are what reset Press.
void handle_world_click(engine::World& world) {
  std::optional<engine::Entity> hero_entity;
  for (auto [e, p] : world.query<Player>()) hero_entity = e;
  if (!hero_entity) return;
  Player& hero = *world.get_mut<Player>(*hero_entity);
  const auto& mouse = world.resource<engine::ButtonInput<engine::MouseButton>>();
  const auto& keys = world.resource<engine::ButtonInput<engine::KeyCode>>();
  auto& press = world.resource_mut<Press>();
  auto& queue = world.resource_mut<ClickQueue>();
  auto& marker = world.resource_mut<MoveMarker>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  const auto* over = world.get_resource<windows::PointerOverUi>();
  const bool over_ui = over && over->value;
  using engine::KeyCode;
  Frame f{world,
          hero,
          world.get<assets::Animated>(*hero_entity),
          walk_grid(world),
          keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight}),
          keys.any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight}),
          keys.any_pressed({KeyCode::AltLeft, KeyCode::AltRight})};
  const bool left_held = mouse.pressed(engine::MouseButton::Left);
  const bool left_press = mouse.just_pressed(engine::MouseButton::Left);
  // A quick click can go down and up between two frames, leaving just_pressed true and pressed
  // false; it still counts as a press.
  const bool left_down = left_held || left_press;
  const bool attacking = attack_playing(f.model);
  const std::uint64_t action = f.model ? f.model->action : 0;
  const float frame = f.model ? f.model->frame : 0.0f;

  // 1. A press that entered the world is not acted on until it is let go.
  if (left_held) {
    if (!press.ready) {
      if (left_press) ORV_LOG(warn, "orv_client::player", "player: click dropped, the press that entered the world was never let go");
      return;
    }
  } else {
    // Both flags are settled whenever the button is up: taken lasts no longer than the press it
    // was set for, and ready opens the world to the presses that follow.
    press.taken = false;
    press.ready = true;
  }

  // 2. A press lets go of the current target, or takes another.
  if (hero.attack_target && !over_ui && (left_press || mouse.just_pressed(engine::MouseButton::Right))) {
    std::optional<std::uint16_t> next;
    // A press marked elsewhere looks up no actor, so next stays empty and the target is let go.
    if (!press.elsewhere) {
      if (const actors::Actor* a = actor_at(world, actor_under_cursor(world)); a && may_attack(f, *a)) next = a->index;
    }
    if (next != hero.attack_target) {
      ORV_LOG(info, "orv_client::player", "player: press in action {} lets go of target {}, now {}", action,
              opt_text(hero.attack_target), opt_text(next));
      hero.attack_target = next;
    }
  }

  // 3, 4, 5. The interface, Escape and death clear the queued click.
  const Cursor cursor = cursor_of(world);
  bool blocked_press = false;
  if (over_ui && left_press) {
    ORV_LOG(info, "orv_client::player", "player: click blocked by UI at {:.0f},{:.0f} (ORV {:.0f},{:.0f})", cursor.logical.x,
            cursor.logical.y, cursor.canvas.x, cursor.canvas.y);
    blocked_press = true;
    // Held on over the ground a closing window leaves, it must not steer a walk: taken until let go.
    press.taken = true;
  }
  if ((keys.just_pressed(KeyCode::Escape) || hero.dead || blocked_press) && queue.intent) {
    ORV_LOG(info, "orv_client::player", "player: queued click {} cleared", intent_text(queue.intent));
    queue.intent.reset();
  }
  // With no attack playing this press is handled in the steps below; an older queued click left in
  // place would be acted on first in step 6.
  if (left_press && !attacking) queue.intent.reset();

  // 6. The queued click is acted on once the attack has ended.
  if (hero.push_hold <= 0.0f && !attacking && queue.intent) {
    const ClickIntent intent = *queue.intent;
    const float age = now - queue.queued_at;
    queue.intent.reset();
    // A click that is too old has already left the queue. There is no return for it, so a button
    // still held goes on to the steps below.
    if (age <= kQueueLife) {
      ORV_LOG(info, "orv_client::player", "player: queued click acted: {} (action {} ended)", intent_text(intent), action);
      clear_targets(hero);
      if (const auto* w = std::get_if<WalkTo>(&intent)) apply_walk(f, w->tile, marker);
      else if (const auto* a = std::get_if<AttackActor>(&intent)) hero.attack_target = a->index;
      else if (const auto* t = std::get_if<TalkTo>(&intent)) hero.talk_target = t->index;
      else if (const auto* p = std::get_if<PickItem>(&intent)) hero.pick = GroundPick{p->index, p->tile};
      // After a queued walk the held button may go on steering. After the other intents it is
      // taken, or holding on would start a walk once the target is gone.
      press.taken = std::holds_alternative<WalkTo>(intent) ? false : left_held;
      return;
    }
  }

  // 7. Presses that cannot act.
  if (!left_down) return;
  if (hero.push_hold > 0.0f || hero.dead || (over_ui && !press.elsewhere)) {
    // Presses over the interface were logged above, so only the push and the hero's death are
    // reported here.
    if (left_press && !over_ui) {
      ORV_LOG(info, "orv_client::player", "player: click dropped, {}",
              hero.dead ? std::string("the hero is dead") : fmt::format("a push holds the hero {:.1f} s more", hero.push_hold));
    }
    return;
  }

  // Looked up while the button is held too, not just on a fresh press: step 11 refuses to steer a
  // walk while a drop lies under the cursor.
  const auto drop = press.elsewhere ? std::nullopt : drop_under_cursor(world);
  const auto operate = press.elsewhere ? std::nullopt : operate_under_cursor(world);

  // 8. A press while an attack plays is queued.
  if (attacking) {
    if (left_press) {
      // A press raised elsewhere builds no intent: it is dropped like one that found nothing.
      std::optional<ClickIntent> intent;
      if (!press.elsewhere) {
        // The order is that of step 10: the drop before the actor, the actor before the ground. An
        // actor that can be neither attacked nor talked to leaves the intent empty, and the ground
        // under the cursor is tried next.
        if (drop) {
          intent = PickItem{drop->index, drop->tile};
        } else if (const actors::Actor* a = actor_at(world, actor_under_cursor(world))) {
          if (may_attack(f, *a)) intent = AttackActor{a->index};
          else if (talkable(world, *a)) intent = TalkTo{a->index};
        }
        // No kind of intent stands for a seat, so a press on one during an attack is dropped
        // instead of being queued as a walk past it.
        if (!intent && !f.alt && !f.shift && !operate) {
          if (auto tile = ground_tile(world, cursor)) intent = WalkTo{*tile};
        }
      }
      const auto* panes = world.get_resource<ui::Panes>();
      // The two windows that refuse a press in step 9 also keep it out of the queue.
      if (intent && !mix_box_open(world) && !(panes && ui::window_is_open(*panes, "vhoskar"))) {
        ORV_LOG(info, "orv_client::player", "player: click queued {} (replaces {}), action {} still playing (frame {:.1f})",
                intent_text(*intent), intent_text(queue.intent), action, frame);
        // The queue has a single slot: the latest press replaces the one before and starts its age
        // anew.
        queue.intent = intent;
        queue.queued_at = now;
      } else {
        ORV_LOG(info, "orv_client::player", "player: click dropped, action {} still playing (frame {:.1f}; target {})",
                action, frame, opt_text(hero.attack_target));
      }
    }
    return;
  }

  // 9. The combination machine and the gateway dialog keep the hero where it is.
  if (left_press && mix_box_open(world)) {
    ORV_LOG(info, "orv_client::player", "player: click ignored, the mix box is open: the move is refused");
    press.taken = true;  // nor does the button, held on, steer a walk
    return;
  }
  if (const auto* panes = world.get_resource<ui::Panes>(); panes && left_press) {
    if (ui::window_is_open(*panes, "vhoskar")) {
      ORV_LOG(info, "orv_client::player", "player: click ignored, the gateway dialog is open: the move is refused");
      press.taken = true;
      return;
    }
  }

  // 10. A fresh press.
  if (left_press) {
    const auto under = press.elsewhere ? std::nullopt : actor_under_cursor(world);
    const actors::Actor* actor = actor_at(world, under);
    const auto tile = ground_tile(world, cursor);
    const std::string tile_text = tile ? fmt::format("({}, {})", tile->first, tile->second) : std::string("None");
    ORV_LOG(debug, "orv_client::player", "web: click at {:.0f},{:.0f} of {:.0f}x{:.0f} @{} (ORV {:.0f},{:.0f}) -> world {}",
            cursor.logical.x, cursor.logical.y, cursor.window.x, cursor.window.y, cursor.scale, cursor.canvas.x,
            cursor.canvas.y, tile_text);
    ORV_LOG(info, "orv_client::player", "player: click at screen {:.0f},{:.0f} from ({}, {}) hit tile {} actor {} (hover {}) drop {} seat {}",
            cursor.logical.x, cursor.logical.y, hero.tile.first, hero.tile.second,
            tile_text, actor ? fmt::format("{}", actor->index) : std::string("None"), under && under->from_hover, drop.has_value(),
            operate ? operate->name : std::string("None"));
    // Cleared before anything is chosen, so that a press which finds nothing still ends the former
    // order.
    clear_targets(hero);
    if (drop) {
      press.taken = true;  // the ground items' pick-up takes it from here
      return;
    }
    bool walk_on = true;
    if (actor) {
      // Set ahead of the returns below. A press that begins a talk or lands on a seat must not
      // turn into a walk when the button is held on.
      press.taken = talkable(world, *actor) || operate.has_value();
      if (may_attack(f, *actor)) {
        hero.attack_target = actor->index;
        if (actor->kind == actors::ActorKind::Player) {
          const std::uint16_t map = f.grid.map;
          const auto* pk = world.get_resource<combat::PkStates>();
          // The reason serves the log line alone, as may_attack has already decided. The first
          // match wins: on map 20 with Ctrl held the castle is named, not the key.
          std::string reason;
          if ((map >= 18 && map <= 23) || map == 53) reason = ", in Zaldrin Castle";
          else if (pk && pk->duel_opponent_name && *pk->duel_opponent_name == actor->name) reason = ", the duel's opponent";
          else if (arena_pen_rule(map, hero.tile.first, hero.tile.second, actor->tile.first, actor->tile.second,
                                  tile_is_safe(f.grid, actor->tile)))
            reason = ", in the free Arena";
          else if (f.ctrl) reason = " with ctrl held";
          else reason = ", a murderer";
          ORV_LOG(info, "orv_client::player", "player: attack player {} ({}){}", actor->index, actor->name, reason);
        } else if (actor->owner && actor->class_number != 700 && actor->class_number != 701) {
          ORV_LOG(info, "orv_client::player", "player: attack summon {} ({}){}", actor->index, actor->name,
                  f.ctrl ? " with ctrl held" : "");
        }
        return;
      }
      if (talkable(world, *actor)) {
        hero.talk_target = actor->index;
        return;
      }
      // Neither this branch nor the next returns. The press goes on to the seat, if there is one
      // under the cursor, or else to the walk in step 11.
      if (actors::is_npc(*actor) && shop_or_vault_open(world)) {
        ORV_LOG(info, "orv_client::player", "player: NPC {} under the click, a shop or the vault is open: walks, no talk",
                actor->index);
      } else if (actor->kind == actors::ActorKind::Player || actor->owner) {
        const auto* pk = world.get_resource<combat::PkStates>();
        // A player or summon missing from the table is logged with level 0.
        std::uint8_t level = 0;
        if (pk) {
          if (auto it = pk->levels.find(actor->index); it != pk->levels.end()) level = it->second;
        }
        ORV_LOG(info, "orv_client::player", "player: {} {} not attackable (pk {}, ctrl {})",
                actor->kind == actors::ActorKind::Player ? "player" : "summon", actor->index, level, f.ctrl);
      }
    } else {
      press.taken = operate.has_value();
    }
    if (operate) {
      auto attribute = tile_attribute(f.grid, operate->tile);
      // A tile without an attribute, or with one of 2 or more, blocks the seat; 0 and 1 let the
      // hero walk there. Either way the function returns below, so no ground walk takes the seat's
      // place.
      if (!attribute || *attribute >= 2) {
        ORV_LOG(info, "orv_client::player", "player: the {} at ({}, {}) stands where no one can, the click does nothing",
                operate->name, operate->tile.first, operate->tile.second);
      } else {
        walk_to_seat(hero, f.grid, *operate);
      }
      return;
    }
    (void)walk_on;
  }

  // 11. Walking on the ground; a held button steers the walk.
  if (press.taken || hero.attack_target || hero.talk_target || hero.pick || hero.operate || drop) return;
  // The press that answered a box that went away under it is still the box's, not a walk.
  if (const auto* asks = world.get_resource<ui::Asks>(); asks && asks->swallow) return;
  auto tile = ground_tile(world, cursor);
  if (!tile) return;
  // Nothing has been taken or queued at this point, which is the state alt_click_ping asks for
  // before it turns an Alt press into a ping.
  if (f.alt || f.shift) {
    if (left_press) {
      ORV_LOG(info, "orv_client::player", "player: {} held: the ground click does not walk", f.shift ? "shift" : "alt");
    }
    return;
  }
  // A held button comes by each frame, but a path is searched only when the cursor has moved on to
  // another tile.
  if (hero.goal == tile) return;
  apply_walk(f, *tile, marker);
  // The walk has already been ordered and is not held back here; the flag only asks
  // warn_wings_needed for a notice.
  if (f.grid.map == 82 && in_flight_only_area(82, tile->first, tile->second) && !wears_cape(hero.worn)) {
    press.needs_wings = true;
  }
  ORV_LOG(info, "orv_client::player", "player: walk to ({}, {}) from ({}, {}), path {}", tile->first, tile->second,
          hero.tile.first, hero.tile.second, hero.path.size());
}

// The marker stays as long as a Player still has steps left towards marker.goal. An empty path or
// a different goal hides it.
void hide_move_marker(engine::World& world) {
  auto& marker = world.resource_mut<MoveMarker>();
  if (!marker.shown) return;
  for (auto [e, p] : world.query<const Player>()) {
    if (p.goal == marker.goal && !p.path.empty()) return;
  }
  marker.shown = false;
}

void warn_wings_needed(engine::World& world) {
  auto& press = world.resource_mut<Press>();
  const bool needed = press.needs_wings;
  // Cleared before the time check, so a request that comes too soon after a notice is forgotten
  // and not posted late.
  press.needs_wings = false;
  if (!needed) return;
  struct Last {
    std::optional<float> at;
  };
  auto& last = world.local<Last>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  // After a notice at 10.0 s a request at 14.9 stays silent and one at 15.0 is posted.
  if (last.at && now - *last.at < 5.0f) return;
  auto* log = world.get_resource_mut<chat::ChatLog>();
  if (!log) return;
  chat::post_notice(*log, "You need wings to cross the ice.", chat::kNoticeBlue);
  // Noted only once a notice has gone out: while there is no ChatLog the waiting time does not
  // start.
  last.at = now;
}

}  // namespace orv::player
