#include "freeze/freeze_plugin.hpp"

#include "assets/models/animated.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pacing.hpp"
#include "helper_core/helper.hpp"
#include "net/framing.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "screen/screen.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/window/window.hpp"

#include <chrono>
#include <cmath>
#include <vector>

namespace orv::freeze {
namespace {

struct HeroModel {
  std::uint64_t action = 0;
  float frame = 0.0f;
  bool acting = false;  // a non-looping action short of its last frame
};

HeroModel hero_model(const assets::Animated& model) {
  HeroModel hero{model.action, model.frame, false};
  if (model.looping) return hero;
  std::uint64_t keys = 1;
  if (model.model && model.action < model.model->actions.size()) {
    const bmd::BmdAction& act = model.model->actions[model.action];
    keys = act.key_count;
    if (act.lock_positions && keys > 0) --keys;  // the last key is never shown
  }
  keys = std::max<std::uint64_t>(keys, 1);
  hero.acting = model.frame < static_cast<float>(keys - 1);
  return hero;
}

std::optional<HeroModel> find_hero(engine::World& world) {
  for (auto [e, model] : world.query<const assets::Animated>(engine::With<player::Player>{})) return hero_model(model);
  if (world.count<player::Player>() > 0) return HeroModel{};  // no model yet
  return std::nullopt;
}

std::optional<std::pair<int, int>> logical_pointer(engine::World& world) {
  for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    if (!window.cursor_position) return std::nullopt;
    return std::pair{static_cast<int>(std::lround(window.cursor_position->x)),
                     static_cast<int>(std::lround(window.cursor_position->y))};
  }
  return std::nullopt;
}

FreezeFacts gather_facts(engine::World& world, const HeroModel& hero) {
  FreezeFacts f;
  static const player::HeroControl kNoControl{};
  const player::HeroControl* found = world.get_resource<player::HeroControl>();
  const player::HeroControl& c = found ? *found : kNoControl;
  f.focus = c.window_focus;
  f.over_ui = c.pointer_over_ui;
  f.typing = c.typing;
  f.npc = c.npc_talk;
  f.menu = c.menu_open;
  f.dead = c.dead;
  f.action = hero.action;
  f.frame = hero.frame;
  f.acting = hero.acting;
  f.striking = hero.acting && is_strike_action(hero.action);
  f.unechoed = fmt::format("unechoed {} for {:.1f} s, push hold {:.1f} s, glide {:.1f} s, sword moves {} for {:.1f} s",
                           c.unechoed, c.stall_time, c.push_hold, c.glide, c.awaited_moves.size(), c.steps_wait);
  f.path = engine::debug_form(std::vector<player::Tile>(c.path.begin(), c.path.end()));
  f.goal = engine::debug_form(c.goal);
  f.target = engine::debug_form(c.attack_target);
  const combat::Hovered* hovered = world.get_resource<combat::Hovered>();
  f.hovered = engine::debug_form(hovered ? hovered->entity : std::nullopt);
  const player::Player* state = player::hero_state(world);
  f.swing_cooldown = state ? state->swing_countdown : 0.0f;
  static const combat::Tokens kNoTokens{};
  const combat::Tokens* found_tokens = world.get_resource<combat::Tokens>();
  const combat::Tokens& tokens = found_tokens ? *found_tokens : kNoTokens;
  f.tokens = tokens.tokens;
  f.awaiting = fmt::format("{}", tokens.unanswered.size());

  if (const auto* helper = world.get_resource<helper::Helper>()) {
    f.helper_on = helper->on;
    f.helper_paused = helper::helper_paused(*helper);
  }
  if (const auto* server = world.get_resource<net::Server>(); server && server->state) {
    f.in_world = net::is_online(*server);
    f.warp_recent = net::warp_requested_recently(*server);
    f.unanswered_secs = net::answer_wait_secs(*server);
  }
  if (auto last = net::last_packet_time()) {
    f.quiet_secs = std::chrono::duration<double>(net::Clock::now() - *last).count();
  }
  return f;
}

}  // namespace

bool is_strike_action(std::uint64_t action) { return (action >= 38 && action <= 156) || action == 230; }

// Before the game's own systems, once the frame's input is in: a click is noted with the hero as
// the click found it, so an answer in the click's own frame (a cast begun at once, which a held
// button may begin again from its first frame) counts as the change it is.
void FreezePlugin::build(engine::App& app) { app.add_systems(engine::PreUpdate, freeze_watch).after(engine::InputSystems{}); }

void freeze_watch(engine::World& world) {
  auto& watch = world.local<FreezeWatch>();
  // A freeze is a click on the world: the hero waits from start-up, but a click on the login front
  // or the character selection is no click on the world, and one pending as the world goes is moot.
  std::optional<HeroModel> hero =
      screen::current_screen(world) == screen::Screen::World ? find_hero(world) : std::nullopt;
  if (!hero) {
    watch.pending.reset();
    return;
  }
  FreezeInput in;
  if (const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>()) {
    in.right_pressed = mouse->just_pressed(engine::MouseButton::Right);
    in.left_pressed = mouse->just_pressed(engine::MouseButton::Left);
  }
  if (const auto* touches = world.get_resource<engine::Touches>()) in.touch_started = touches->any_just_pressed();
  if (const auto* over = world.get_resource<windows::PointerOverUi>()) in.pointer_over_ui = over->value;
  in.pointer = logical_pointer(world);
  const auto& time = world.resource<engine::Time>();
  in.now = time.elapsed_secs_f64;
  // The uncapped frame time: the game clock caps each step at 0.25 s and would hide a stall.
  const auto* real = world.get_resource<engine::RealTime>();
  in.frame_secs = static_cast<float>(real ? real->delta_secs_f64 : time.delta_secs_f64);
  if (const auto* control = world.get_resource<player::HeroControl>()) {
    in.control_a = control->control_counters[0];
    in.control_b = control->control_counters[1];
  }
  in.action = hero->action;
  in.animation_frame = hero->frame;

  if (auto due = freeze_step(watch, in)) report_freeze(*due, in.now, gather_facts(world, *hero));
}

}  // namespace orv::freeze
