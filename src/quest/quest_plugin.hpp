#pragma once
// QuestPlugin: the quests' mirror, the quest packets, the quest NPC window and the quest window.
#include "engine/core/app.hpp"

namespace orv::quest {

struct QuestPlugin {
  void build(engine::App& app);
};

}  // namespace orv::quest
