#include "npc/npc_plugin.hpp"

#include "actors/names/speech.hpp"
#include "engine/input/input.hpp"
#include "npc/brennisk.hpp"
#include "npc/choice.hpp"
#include "npc/dialog_flows.hpp"
#include "npc/soldier.hpp"
#include "npc/talk.hpp"
#include "npc/talk_systems.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"

namespace orv::npc {

void NpcPlugin::build(engine::App& app) {
  app.init_resource<Talk>();
  app.init_resource<Choice>();
  app.add_message<Chosen>();
  app.add_message<ui::Answer>();
  app.add_message<actors::NpcSay>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, {talk_begins, npc_window_opened, brennisk_box_answered, npc_dialog_flows, draw_choice_box,
                                   choice_button_clicked, soldier_buttons, draw_talk_windows, hilite_hover, walk_away_closes,
                                   server_jump_closes})
      .chain()
      .after(player::HeroStep::Intents)  // the NPC click records the partner there
      .run_if(in_world);
  // The keys ahead of every Update system that reads digits (the skill bar's among them).
  app.add_systems(engine::PreUpdate, {soldier_key, choice_key_picked})
      .chain()
      .after(engine::InputSystems{})
      .run_if(in_world);
}

}  // namespace orv::npc
