/*
 * Carries a chosen leave from its countdown to the logout, exit or change of screen. start_leave
 * records the kind and the time; leave_countdown then runs on each update in the world screen and
 * acts once the time is up. Switching character also starts BackWait, which back_wait_timeout ends
 * by going to the server list if the world screen is still up after the limit. Meanwhile
 * swallow_input_while_leaving clears the input, and close_menu_on_exit resets the shared state on
 * the way out.
 */
#include "menu/leaving.hpp"

#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::menu {
namespace {

constexpr const char* kLeaveLog = "orv_client::menu";
constexpr float kCountdown = 5.0f;
// Counted from the start of the leave, not from the end of the countdown, so a dead hero adds at
// most seven seconds.
constexpr float kRespawnWaitLimit = 12.0f;

float now(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

bool hero_dead(engine::World& world) {
  for (auto [e, hero] : world.query<const player::Player>())
    if (hero.dead) return true;
  return false;  // no hero record counts as alive
}

}  // namespace

std::string leave_countdown_text(LeaveKind kind, std::uint8_t left) {
  const std::string seconds = std::to_string(left);
  if (kind == LeaveKind::SelectServer)
    return i18n::fill_placeholders(i18n::tr("menu.moving_back_to_server_selection"), {{"left", seconds}});
  if (kind == LeaveKind::SwitchCharacter)
    return i18n::fill_placeholders(i18n::tr("menu.moving_back_to_character_selection"), {{"left", seconds}});
  return item_info::game_text_fmt(380, {item_info::TextArg{static_cast<std::int64_t>(left)}});
}

void start_leave(engine::World& world, LeaveKind kind) {
  // A second call replaces the pending kind and starts the time again. The count starts at 5, so
  // the first logged second is 4.
  if (auto* leaving = world.get_resource_mut<Leaving>()) *leaving = {kind, now(world), 5};
}

void leave_countdown(engine::World& world) {
  const auto* held = world.get_resource<Leaving>();
  if (!held || !held->kind) return;
  const float elapsed = now(world) - held->since;
  // Whole seconds passed, limited before the cast: 2.7 s gives 2 passed and 3 left.
  const int passed = static_cast<int>(std::clamp(elapsed, 0.0f, 255.0f));
  const std::uint8_t left = static_cast<std::uint8_t>(std::max(5 - passed, 0));
  // With the countdown over, a dead hero holds the leave back until the respawn or the limit,
  // whichever comes first. The count is set to 0 once, so the wait is logged once.
  if (passed >= 5 && elapsed < kRespawnWaitLimit && hero_dead(world)) {
    if (held->count_shown != 0) {
      world.resource_mut<Leaving>().count_shown = 0;
      ORV_LOG(info, kLeaveLog, "menu: leaving waits for the respawn");
    }
    return;
  }
  if (passed <= 4) {
    if (held->count_shown != left) {
      world.resource_mut<Leaving>().count_shown = left;
      ORV_LOG(info, kLeaveLog, "menu: leaving in {}: {}", left, leave_countdown_text(*held->kind, left));
    }
    return;
  }
  // The kind is copied first because held points at the very resource that the next line clears.
  // Clearing it before acting makes the leave happen once.
  const LeaveKind kind = *held->kind;
  world.resource_mut<Leaving>().kind.reset();
  if (auto* options = world.get_resource_mut<MenuOptions>()) options->menu_open = false;
  const auto* server = world.get_resource<net::Server>();
  switch (kind) {
    case LeaveKind::ExitGame:
      if (server && net::is_online(*server)) net::send_logout(*server, 0);
      world.write(engine::AppExit{0});
      break;
    case LeaveKind::SelectServer:
      world.write(screen::ToServerList{});
      break;
    case LeaveKind::SwitchCharacter:
      // The wait starts even when there is no server to tell, so the timeout still brings the
      // player out of the world.
      if (server) net::send_logout(*server, 1);
      world.resource_mut<BackWait>() = {true, now(world)};
      break;
  }
}

void back_wait_timeout(engine::World& world) {
  const auto* wait = world.get_resource<BackWait>();
  if (!wait || !wait->waiting || now(world) - wait->since < kBackWaitSeconds) return;
  // Cleared before the message goes out, so the next update does not ask for the server list
  // again.
  world.resource_mut<BackWait>().waiting = false;
  ORV_LOG(info, kLeaveLog, "menu: no answer to the logout back to character selection in {} s; going to the login screen",
          static_cast<int>(kBackWaitSeconds));
  world.write(screen::ToServerList{});
}

void swallow_input_while_leaving(engine::World& world) {
  const auto* leaving = world.get_resource<Leaving>();
  if (!leaving || !leaving->kind) return;
  if (auto* keys = world.get_resource_mut<engine::ButtonInput<engine::KeyCode>>()) keys->reset_all();
  if (auto* buttons = world.get_resource_mut<engine::ButtonInput<engine::MouseButton>>()) buttons->reset_all();
}

// Runs however the world screen ends, so neither a half-run countdown nor an old wait carries over
// into the next entry.
void close_menu_on_exit(engine::World& world) {
  world.resource_mut<BackWait>().waiting = false;
  world.resource_mut<Leaving>() = {};
  if (auto* options = world.get_resource_mut<MenuOptions>()) {
    options->menu_open = false;
    options->options_open = false;
    options->move_open = false;
    options->bar_menu_open = false;
  }
}

void add_leaving(engine::App& app) {
  app.init_resource<Leaving>();
  app.init_resource<BackWait>();
  app.add_message<screen::ToServerList>();
  app.add_systems(engine::Update, {leave_countdown, back_wait_timeout})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  // The order matters: cleared before the input systems, the new presses would still arrive;
  // cleared after the focus step, the interface would already have seen them.
  app.add_systems(engine::PreUpdate, swallow_input_while_leaving)
      .after(engine::InputSystems{})
      .before(engine::UiSystems::Focus);
  app.add_systems(engine::OnExit(screen::Screen::World), close_menu_on_exit);
}

}  // namespace orv::menu
