#include "player/player_plugin.hpp"

#include "assets/models/animated.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "net/server.hpp"
#include "player/click.hpp"
#include "player/hero_gestures.hpp"
#include "player/hero_messages.hpp"
#include "player/under_cursor.hpp"
#include "player/plugin_parts.hpp"
#include "player/records.hpp"
#include "player/walking.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <vector>

namespace orv::player {
namespace {

}  // namespace

// The rest of the client (the freeze watch, the founder's pet) reads the hero's walk through
// HeroControl; the counters move whenever the hero's control state does, an NPC's talk begun or
// ended among it (a click on an NPC in reach opens the talk in its own frame, with no walk).
void mirror_hero_control(engine::World& world) {
  auto& c = world.resource_mut<HeroControl>();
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
  // 2. The hero and camera spawn (the camera is the main one, taken over on the first walk frame).
  add_hero_startup(app);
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
