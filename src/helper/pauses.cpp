/*
 * Makes the helper give way to the player and keeps its setup in step with the hero's gear. Two
 * pauses are held apart in the Helper resource: a timed one that input renews, and a named one
 * that lasts as long as its window stays open. The weapon and raven systems store what they last
 * saw and act on the difference, so they have to be called repeatedly. Leaving the game replaces
 * the shared resources with fresh ones.
 */
#include "helper/pauses.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "helper/notices.hpp"
#include "helper_core/held_change.hpp"
#include "helper_core/helper.hpp"
#include "inventory/inventory.hpp"
#include "items/item_def.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "pet/pets.hpp"
#include "player/hero_access.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "item_info/skill_names.hpp"
#include "select_forest/touch_layout.hpp"
#include "skills_core/skills.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

namespace orv::helper {
namespace {


// Gives a skill only for an item in groups 0 to 5 that carries its skill flag and whose definition
// names a skill other than 0 and 66. A null item gives nullopt.
std::optional<std::uint16_t> weapon_skill_of(const items::Item* item) {
  if (!item || item->group > 5 || !item->skill) return std::nullopt;
  const auto def = items::item_def(item->group, item->index);
  if (!def || def->skill == 0 || def->skill == 66) return std::nullopt;
  return def->skill;
}

// The label is both the log text and the identity of the pause, compared with the one stored in
// the helper. A kind that is not listed does not pause.
std::optional<std::string_view> window_label(std::string_view kind) {
  if (kind == "shop") return "NPC shop";
  if (kind == "purchase") return "store";
  if (kind == "store") return "personal store";
  if (kind == "vault") return "vault";
  if (kind == "zaldrin") return "zaldrin mix";
  return std::nullopt;
}

// A finger on the open world (not on the bottom bar, a pane or the docked windows) is the player
// playing, as a mouse button held over it is.
bool touch_on_the_world(engine::World& world) {
  const auto* touches = world.get_resource<engine::Touches>();
  if (!touches || (touches->active.empty() && touches->started.empty())) return false;
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  static const ui::Panes kNoPanes;
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* open = world.get_resource<windows::Open>();
  const std::optional<float> docked = open ? windows::docked_windows_edge(*open) : std::nullopt;
  const auto on_world = [&](const engine::Touch& t) {
    return select_forest::select_forest_touch_layout({fit.x, fit.y}, fit.scale, t.position, panes ? *panes : kNoPanes,
                                                     docked);
  };
  return std::ranges::any_of(touches->active, on_world) || std::ranges::any_of(touches->started, on_world);
}

}  // namespace

void fill_buff_slots(engine::World& world) {
  Setup& setup = world.resource_mut<Setup>();
  const auto* skills = world.get_resource<skills::Skills>();
  // An empty learned list means waiting for a later call. from_server doubles as the done mark:
  // once set below, it keeps further calls from overwriting the slots.
  if (setup.from_server || !skills || skills->learned.empty()) return;
  std::size_t slot = 0;
  // The list order is the priority: a hero with 16, 48, 64 and 77 gets the first three. Slots left
  // over keep the value they had.
  for (std::uint16_t skill : {16, 27, 28, 48, 64, 77})
    if (slot < 3 && skill_learned(*skills, skill)) setup.buffs[slot++] = skill;
  setup.from_server = true;
  ORV_LOG(info, kLog, "helper: buff slots [{}] (no saved settings)", fmt::join(setup.buffs, ", "));
}

void pause_while_player_plays(engine::World& world) {
  Helper& helper = world.resource_mut<Helper>();
  if (!helper.on) return;
  const auto* over = world.get_resource<windows::PointerOverUi>();
  const auto* buttons = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* typing = world.get_resource<canvas::Typing>();
  bool mouse = false;
  if (buttons && !(over && over->value))
    for (engine::MouseButton b : {engine::MouseButton::Left, engine::MouseButton::Right})
      if (buttons->pressed(b) || buttons->just_pressed(b)) mouse = true;
  if (!mouse) mouse = touch_on_the_world(world);
  // Space counts on the press alone, so holding it does not renew the pause, while a held mouse
  // button does. During typing it is just a character.
  const bool key = keys && keys->just_pressed(engine::KeyCode::Space) && !(typing && (typing->chat_typing || typing->in_field));
  if (!mouse && !key) return;
  if (!helper.pause_until) ORV_LOG(info, kLog, "helper: paused, the player plays");
  // Each call with input moves the end forward, so a button last seen held at 10.0 s pauses the
  // helper until 11.5 s.
  helper.pause_until = clock_now(world) + 1.5f;
}

void pause_while_window_open(engine::World& world) {
  Helper& helper = world.resource_mut<Helper>();
  // Stays empty while the helper is off, so switching it off with a shop open also ends the window
  // pause.
  std::optional<std::string> wanted;
  if (helper.on)
    if (const auto* open = world.get_resource<windows::Open>())
      if (const auto label = window_label(windows::side_name(*open))) wanted = std::string(*label);
  // Past this point there is a change. Going straight from shop to vault logs a resume and then a
  // new pause.
  if (wanted == helper.window_pause) return;
  if (helper.window_pause) ORV_LOG(info, kLog, "helper: resumed, the {} window closed", *helper.window_pause);
  if (wanted) {
    ORV_LOG(info, kLog, "helper: paused while the {} window is open", *wanted);
    // Cut once, as the pause begins; otherwise the hero would still have the rest of the path to
    // walk.
    if (player::Player* hero = player::hero_state(world)) hero->path.clear();
  }
  helper.window_pause = wanted;
}

void follow_weapon_skill(engine::World& world) {
  const auto* inv = world.get_resource<inventory::Inventory>();
  const auto* skills = world.get_resource<skills::Skills>();
  if (!inv || !skills) return;
  std::optional<std::uint16_t> now_skill = weapon_skill_of(inventory::item_at(*inv, 0));
  if (!now_skill) now_skill = weapon_skill_of(inventory::item_at(*inv, 1));
  Helper& helper = world.resource_mut<Helper>();
  const float now = clock_now(world);
  if (now_skill != helper.weapon_skill) {
    // A first weapon skill, with none before it, leaves nothing to replace and is not recorded as
    // a change.
    if (helper.weapon_skill) helper.weapon_change = std::pair{*helper.weapon_skill, now};
    helper.weapon_skill = now_skill;
  }
  if (!helper.weapon_change) return;
  const auto [old_skill, since] = *helper.weapon_change;
  // The slots wait until the learned list drops the old skill. If it is still learned 5 s after
  // the change, the change is forgotten and the slots keep the skill.
  if (skill_learned(*skills, old_skill)) {
    if (now - since >= 5.0f) helper.weapon_change.reset();
    return;
  }
  helper.weapon_change.reset();
  const std::uint16_t fresh = helper.weapon_skill.value_or(0);
  // The same skill can be back by now, as when an item is taken off and put on again; the slots
  // are then right already.
  if (fresh == old_skill) return;
  Setup& setup = world.resource_mut<Setup>();
  for (std::size_t slot = 0; slot < 3; ++slot) {
    if (setup.skills[slot] != old_skill) continue;
    setup.skills[slot] = fresh;
    ORV_LOG(info, kLog, "helper: weapon changed, {} {} ({}) -> {} ({})",
            slot == 0 ? std::string("basic skill") : fmt::format("activation skill {}", slot), item_info::skill_name(old_skill),
            old_skill, fresh == 0 ? std::string("a plain swing") : item_info::skill_name(fresh), fresh);
  }
}

void keep_raven_order(engine::World& world) {
  RavenHold& hold = world.resource_mut<RavenHold>();
  const Helper& helper = world.resource<Helper>();
  const Setup& setup = world.resource<Setup>();
  const float now = clock_now(world);
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&e);
    // The command is byte 4 and the target is bytes 5 and 6, high byte first: 01 2C is 300.
    // Shorter packets are skipped before those bytes are read.
    if (!raw || raw->bytes.size() < 7 || raw->bytes[0] != 0xC1 || raw->bytes[2] != 0xA7 || raw->bytes[3] != 0x00) continue;
    const std::uint8_t command = raw->bytes[4];
    const auto target = static_cast<std::uint16_t>((raw->bytes[5] << 8) | raw->bytes[6]);
    hold.stale = false;
    // An answer that matches our order clears the count of tries. The target matters for command 3
    // alone and is compared without its top bit.
    if (hold.order && hold.order->command == command && (command != 3 || (hold.order->target & 0x7FFF) == (target & 0x7FFF)))
      hold.tries = 0;
    if (helper.on && setup.raven) ORV_LOG(info, kLog, "helper: raven holds order {} target {}", command, target);
  }
  const player::Player* hero = player::hero_state(world);
  if (!hero) return;
  const std::uint16_t map = player::walk_grid(world).map;
  // This bookkeeping runs while the helper is off too, so the last seen tile, map and state stay
  // current. On the first call seen_dead is empty and there is nothing to compare. Between two
  // calls a move of (5,4), 6.4 tiles, counts as a warp; (4,4), 5.7 tiles, does not.
  if (hold.seen_dead) {
    const double jump = std::hypot(hero->tile.first - hold.seen_tile.first, hero->tile.second - hold.seen_tile.second);
    if (map != hold.seen_map || jump > 6.0 || (*hold.seen_dead && !hero->dead)) {
      hold.stale = true;
      hold.order.reset();
      hold.tries = 0;
      ORV_LOG(info, kLog, "helper: the raven's order was reset (warp or respawn)");
    }
  }
  hold.seen_tile = hero->tile;
  hold.seen_map = map;
  hold.seen_dead = hero->dead;
  const auto* inv = world.get_resource<inventory::Inventory>();
  const items::Item* left = inv ? inventory::item_at(*inv, 1) : nullptr;
  const bool event_map = (map >= 18 && map <= 23) || map == 53;
  if (!helper.on || hero->dead || !setup.raven || !left || left->group != 13 || left->index != 5 || event_map) return;
  const auto* pets = world.get_resource<pet::Pets>();
  // After a reset the mode in Pets is not relied on: it reads as 0 without a target until the
  // server answers.
  const std::uint8_t in_force = hold.stale ? 0 : pets ? pets->mode : 0;
  const std::uint16_t in_force_target = hold.stale ? 0xFFFF : pets ? pets->mode_target : 0xFFFF;
  const std::uint8_t wanted = setup.raven_order;
  std::uint16_t target = 0xFFFF;
  if (wanted == 3) {
    if (!helper.own_target) return;
    target = *helper.own_target & 0x7FFF;
    if (in_force == 3 && (in_force_target & 0x7FFF) == target) return;
  } else if (in_force == wanted) {
    return;
  }
  if (hold.order && hold.order->command == wanted && hold.order->target == target) {
    // The same unanswered order goes out at most three times, at about 0, 3 and 6 s. A different
    // order or target is sent at once and starts the count again.
    if (hold.tries > 2 || now - hold.order->sent_at < 3.0f) return;
    ++hold.tries;
  } else {
    hold.tries = 1;
  }
  hold.order = RavenOrderHeld{target, wanted, now};
  ORV_LOG(info, kLog, "helper: raven order {} sent (in force {}, try {})", wanted, in_force, hold.tries);
  if (const auto* server = world.get_resource<net::Server>()) pet::send_pet_command(*server, wanted, target);
}

void stop_on_leaving_game(engine::World& world) {
  if (world.resource<Helper>().on) {
    if (const auto* server = world.get_resource<net::Server>()) {
      net::send_packet(*server, {0xC1, 0x05, 0xBF, 0x51, 0x01});
      ORV_LOG(info, kLog, "helper: stopped on leaving the game, the server's too");
    }
  }
  if (const HeldChange* held = world.get_resource<HeldChange>(); held && held->from)
    ORV_LOG(info, kLog, "helper: a settings change kept here never reached the server (left the game)");
  // Fresh resources, so no target, pause, raven order or held change carries over into the next
  // game.
  world.insert_resource(Helper{});
  world.insert_resource(Setup{});
  world.insert_resource(RavenHold{});
  world.insert_resource(HeldChange{});
}

}  // namespace orv::helper
