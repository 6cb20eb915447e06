#include "player/player_plugin.hpp"

#include "assets/models/animated.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "net/server.hpp"
#include "player/click.hpp"
#include "player/hero_gestures.hpp"
#include "player/hero_messages.hpp"
#include "player/orbit_camera.hpp"
#include "player/under_cursor.hpp"
#include "player/plugin_parts.hpp"
#include "player/records.hpp"
#include "player/walking.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orv::player {
namespace {

// The windows open now: every pane, and the game windows beside them (the side window of a talk,
// a trade or a store, the inventory, the Expanded Inventory, the character window).
std::vector<std::string_view> open_windows(const engine::World& world) {
  std::vector<std::string_view> names;
  if (const auto* panes = world.get_resource<ui::Panes>())
    for (const ui::PaneEntry& e : panes->entries) names.push_back(e.name);
  if (const auto* open = world.get_resource<windows::Open>()) {
    if (open->side) names.push_back(ui::intern_name(open->side->name));
    if (open->inventory_open) names.push_back("inventory");
    if (open->expanded_open) names.push_back("expanded inventory");
    if (open->character_open) names.push_back("character");
  }
  return names;
}

// A window is open now that was not open in the last frame.
bool window_opened(engine::World& world) {
  std::vector<std::string_view>& before = world.local<std::vector<std::string_view>>();
  std::vector<std::string_view> now = open_windows(world);
  const bool opened = std::ranges::any_of(now, [&](std::string_view n) { return std::ranges::find(before, n) == before.end(); });
  before = std::move(now);
  return opened;
}

// The interface's hold on the hero: the window's focus, a field or the chat line holding the
// keyboard, the system menu.
void mirror_interface(engine::World& world, HeroControl& c) {
  for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) c.window_focus = window.focused;
  const auto* typing = world.get_resource<canvas::Typing>();
  c.typing = typing != nullptr && (typing->chat_typing || typing->in_field);
  const auto* menu = world.get_resource<menu::MenuOptions>();
  c.menu_open = menu != nullptr && menu->menu_open;
}

}  // namespace

// The rest of the client (the freeze watch, the founder's pet) reads the hero's walk through
// HeroControl; the counters move whenever the hero's control state does, an NPC's talk begun or
// ended among it (a click on an NPC in reach opens the talk in its own frame, with no walk), and
// whenever the interface answers: a command sent to another player (an armed command taken by a
// click on him), a window opened.
void mirror_hero_control(engine::World& world) {
  auto sent = world.read<ui::Social>();
  const bool command_sent = !sent.empty();
  sent.clear();
  const bool answered = window_opened(world) || command_sent;
  auto& c = world.resource_mut<HeroControl>();
  if (answered) ++c.control_counters[1];
  mirror_interface(world, c);
  if (const auto* over = world.get_resource<windows::PointerOverUi>()) c.pointer_over_ui = over->value;
  const auto* open = world.get_resource<windows::Open>();
  const bool talk = open != nullptr && open->talk.has_value();
  if (talk != c.npc_talk) {
    c.npc_talk = talk;
    ++c.control_counters[1];
  }
  for (auto [e, p] : world.query<const Player>()) {
    const bool moved = c.path != p.path || c.goal != p.goal || c.unechoed != p.unechoed;
    const bool targets = c.attack_target != p.attack_target || c.talk_target != p.talk_target;
    c.path = p.path;
    c.goal = p.goal;
    c.attack_target = p.attack_target;
    c.talk_target = p.talk_target;
    if (p.pick) {
      c.pick_target = HeroControl::PickTarget{p.pick->index, static_cast<std::uint32_t>(p.pick->tile.first),
                                              static_cast<std::uint32_t>(p.pick->tile.second)};
    } else {
      c.pick_target.reset();
    }
    c.dead = p.dead;
    c.unechoed = p.unechoed;
    c.stall_time = p.stall_time;
    c.push_hold = p.push_hold;
    c.glide = p.glide;
    c.awaited_moves = p.awaited_moves;
    c.steps_wait = p.steps_wait;
    if (moved) ++c.control_counters[0];
    if (targets) ++c.control_counters[1];
  }
}

namespace {

// The gestures the chat's words ask for: the hero plays them and the server is told.
void play_chat_gestures(engine::World& world) {
  std::vector<chat::Gesture> asked;
  for (const chat::Gesture& g : world.read<chat::Gesture>()) asked.push_back(g);
  if (asked.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  for (auto [e, hero, model] : world.query<const Player, assets::Animated>())
    for (const chat::Gesture& g : asked) start_gesture(server, model, g.direction, g.action, g.code);
}

}  // namespace

void PlayerPlugin::build(engine::App& app) {
  app.init_resource<HeroControl>();
  // 1. The click handling's records.
  app.init_resource<Press>();
  app.init_resource<MoveMarker>();
  app.init_resource<ClickQueue>();
  // 2. The hero's spawn, and the main camera made the orbit camera once the login module spawned it.
  add_hero_startup(app);
  add_orbit_camera_startup(app);
  // 3, 4. Input hygiene before the interface's focus step, and the focus-back log.
  add_hero_input_hygiene(app);
  const auto in_world = engine::in_state(screen::Screen::World);
  // 5. The hero's frame. The hero's own model, hover and operate switch come first, the click
  // handling and walking next, the head look, weapon hiding, gates and part-follow after them.
  add_hero_world_systems(app);
  // The combat module's attack and talk act on the intents between the click and the walk.
  app.configure_sets(engine::Update, {HeroStep::Click, HeroStep::Intents, HeroStep::Walk}).chain();
  app.add_systems(engine::Update, {handle_world_click, warn_wings_needed})
      .chain()
      .in_set(HeroInput{})
      .in_set(HeroStep::Click)
      .run_if(in_world);
  app.add_systems(engine::Update, {walk_hero, hide_move_marker, mirror_hero_control})
      .chain()
      .in_set(HeroInput{})
      .in_set(HeroStep::Walk)
      .run_if(in_world);
  app.add_message<chat::Gesture>();
  app.add_systems(engine::Update, play_chat_gestures).in_set(HeroInput{}).run_if(in_world);
  // 6. The hero's server messages, on every screen.
  app.add_systems(engine::Update, hero_messages).before(HeroInput{});
}

}  // namespace orv::player
