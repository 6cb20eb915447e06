// NPC speech goes to the chat module's balloons. Least form: nothing is shown.
#include "actors/frame_seams.hpp"

namespace orv::actors {

void npc_say(engine::World&, engine::Entity, std::string) {}

}  // namespace orv::actors
