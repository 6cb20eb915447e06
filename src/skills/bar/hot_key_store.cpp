/*
 * Connects the key configuration rules to the engine's resources, events and schedule. While the
 * world screen is up, a timer system hands the current state to hot_keys_save_step every frame.
 * Another system watches net events for the hero's name and the server's configuration, and puts a
 * kept change back once that configuration has arrived. Leaving the world screen sends or keeps
 * what is still open and resets the skill state, while UnsentHotKeys lives on as its own resource.
 */
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "menu/game_options.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "screen/screen.hpp"
#include "skills/bar/bar_input.hpp"
#include "skills/bar/hot_keys.hpp"
#include "skills/list/skill_list.hpp"
#include "skills/plugin_parts.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::skills {
namespace {

// Gives 0 when there are no options, which the packet writes as auto attack off, since only 1
// counts as on.
std::uint8_t options_auto_attack(const ::engine::World& world) {
  const auto* options = world.get_resource<menu::GameOptions>();
  return options ? options->auto_attack_option : 0;
}

}  // namespace

void hot_keys_save_timer(::engine::World& world) {
  Skills* skills = world.get_resource_mut<Skills>();
  UnsentHotKeys* unsent = world.get_resource_mut<UnsentHotKeys>();
  if (!skills || !unsent) return;
  const auto* time = world.get_resource<::engine::Time>();
  // The server pointer may be null here; sending then fails and the change is kept as waiting.
  hot_keys_save_step(*skills, *unsent, world.get_resource<net::Server>(), options_auto_attack(world),
                     time ? time->elapsed_secs_f64 : 0.0);
}

void skills_reset_on_leave(::engine::World& world) {
  Skills* skills = world.get_resource_mut<Skills>();
  UnsentHotKeys* unsent = world.get_resource_mut<UnsentHotKeys>();
  if (!skills || !unsent) return;
  leave_world_hot_keys(*skills, *unsent, world.get_resource<net::Server>(), options_auto_attack(world));
}

void hot_keys_follow_server(::engine::World& world) {
  bool taken_in = false;
  std::optional<std::string> hero;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    // With several world entries in one batch the last name wins.
    if (const auto* entered = std::get_if<net::EnteredWorld>(&event)) hero = entered->name;
    if (const auto* raw = std::get_if<net::Raw>(&event); raw && is_key_config_packet(raw->bytes)) taken_in = true;
  }
  UnsentHotKeys* unsent = world.get_resource_mut<UnsentHotKeys>();
  Skills* skills = world.get_resource_mut<Skills>();
  if (!unsent || !skills) return;
  // The name must be set before resuming, because a kept change is put back only when its hero
  // equals this one. Both events may come in the same frame.
  if (hero) unsent->hero = *hero;
  if (taken_in) resume_unsent_hot_keys(*skills, *unsent);
}

void add_hot_key_store(::engine::App& app) {
  app.init_resource<UnsentHotKeys>();
  // The server's copy is taken in by the learned-skill sync; a change kept from an earlier session
  // replaces it right after, and the save timer then sends it.
  app.add_systems(::engine::Update, hot_keys_follow_server).after(skill_list_sync);
  // Running after hot_keys_follow_server lets a change put back in this frame be judged in the
  // same frame.
  app.add_systems(::engine::Update, hot_keys_save_timer)
      .after(hot_keys_follow_server)
      .after(hot_page_follow)
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(::engine::OnExit(screen::Screen::World), skills_reset_on_leave);
}

}  // namespace orv::skills
