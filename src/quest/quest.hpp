#pragma once
// Least form of the quest plugin: the quest state's flag that the quest NPC's window (the pane
// "quest npc") is up, and the system that keeps that window and the NPC talk in step. The quest
// dialogs join this module and set the flag when they open the window.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

namespace orv::quest {

struct Quests {
  bool npc_window = false;  // the pane "quest npc" is up for the open NPC talk
};

// While the flag is set: the talk gone, the pane closes; the pane closed by the player, the talk
// ends (its close packet goes once); both there, nothing.
void follow_quest_npc_window(engine::World& world);

struct QuestPlugin {
  void build(engine::App& app);
};

}  // namespace orv::quest
