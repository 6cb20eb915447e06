#include "cmdwin/cmdwin_plugin.hpp"

#include "cmdwin/armed_commands.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/command_window.hpp"
#include "cmdwin/players.hpp"
#include "engine/core/state.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "skills/skill_steps.hpp"
#include "ui/ui_plugin.hpp"

namespace orv::cmdwin {

void reset_commands_on_exit(engine::World& world) {
  world.insert_resource(Armed{});
  stop_following(world.init_resource<Following>());
  // A walk-first cut short by leaving would otherwise end as "Too far away." on the way back.
  world.insert_resource(Walking{});
  world.insert_resource(Page{});
  if (auto* cursor = world.get_resource_mut<ui::CursorOverride>(); cursor && cursor->file && *cursor->file == kCommandCursor)
    cursor->file.reset();
}

void CommandPlugin::build(engine::App& app) {
  app.init_resource<Armed>();
  app.init_resource<Page>();
  app.init_resource<Following>();
  app.init_resource<Walking>();
  app.add_message<Command>();
  app.add_message<Arm>();
  // Before the hero's click handling and the skills' input, so the click that completes an armed
  // command never also walks, attacks or casts.
  app.add_systems(engine::Update, {toggle_command_window, handle_command_buttons, arm_from_fan, complete_armed_command,
                                   run_menu_commands, follow_player, finish_walk_first, draw_command_window,
                                   place_command_tag, command_look_up_spots})
      .chain()
      .before(player::HeroInput{})
      .before(skills::SkillSteps::Input)
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_commands_on_exit);
}

}  // namespace orv::cmdwin
