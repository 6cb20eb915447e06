/*
 * Registers the quest state and its systems, chained while the World screen is shown, so that the
 * windows work with the packets read earlier in the same frame.
 */
#include "quest/quest_plugin.hpp"

#include "engine/input/input.hpp"
#include "quest/quest_systems.hpp"
#include "screen/screen.hpp"
#include "windows_core/records.hpp"

namespace orv::quest {

void QuestPlugin::build(engine::App& app) {
  app.init_resource<Quests>();
  app.init_resource<windows::Pictures>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, {quest_packets, quest_npc_window_follows_talk, quest_answers, draw_quest_npc_window,
                                   quest_proceed_clicks, quest_window_key, quest_window_close, quest_tab_clicks,
                                   draw_quest_window})
      .chain()
      .run_if(in_world);
  // PreUpdate runs before Update, so a digit is stored before quest_answers takes it.
  app.add_systems(engine::PreUpdate, quest_answer_keys).after(engine::InputSystems{}).run_if(in_world);
}

}  // namespace orv::quest
