#pragma once
#include "engine/core/world.hpp"

namespace orv::npc {

// The flows of the client-drawn NPC windows after their answers: the soldier's and the Sollith
// window's closes, Dannoch's menus, and the end of a talk that ended elsewhere.
void npc_dialog_flows(engine::World& world);

}  // namespace orv::npc
