#pragma once
// NpcPlugin: the NPC talks, their menus and the client-drawn NPC windows.
#include "engine/core/app.hpp"

namespace orv::npc {

struct NpcPlugin {
  void build(engine::App& app);
};

}  // namespace orv::npc
