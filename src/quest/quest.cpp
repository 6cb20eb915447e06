/*
 * Ties the quest NPC pane to the NPC talk behind it, so that when one of the two closes the other
 * is ended as well. The npc_window flag in Quests says whether there is a pair to watch.
 */
#include "quest/quest.hpp"

#include "net/server.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"
#include "npc/talk.hpp"
#include "windows_core/open.hpp"

namespace orv::quest {
namespace {

constexpr std::string_view kPane = "quest npc";

}  // namespace

void follow_quest_npc_window(engine::World& world) {
  const Quests* quests = world.get_resource<Quests>();
  const windows::Open* open = world.get_resource<windows::Open>();
  if (!quests || !quests->npc_window || !open) return;
  const auto* panes = world.get_resource<ui::Panes>();
  const bool pane_up = panes && panes->is_open(kPane);
  // The talk ended first, so the pane follows if it is still up.
  if (!open->talk) {
    if (pane_up) world.resource_mut<ui::Panes>().close(kPane);
    world.resource_mut<Quests>().npc_window = false;
  } else if (!pane_up) {
    // The pane was closed first, so the talk is ended; clearing the flag stops this from repeating
    // next frame.
    world.resource_mut<Quests>().npc_window = false;
    npc::end_npc_talk(world.resource_mut<windows::Open>(), world.get_resource<net::Server>());
  }
}

void QuestPlugin::build(engine::App& app) {
  app.init_resource<Quests>();
  app.add_systems(engine::Update, follow_quest_npc_window).run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::quest
