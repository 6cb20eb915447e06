#pragma once
// The systems that carry commands to players (see armed_commands.cpp), and the follow.
namespace engine {
class World;
}

namespace orv::cmdwin {

void arm_from_fan(engine::World& world);
void complete_armed_command(engine::World& world);
void run_menu_commands(engine::World& world);
void finish_walk_first(engine::World& world);
void follow_player(engine::World& world);

}  // namespace orv::cmdwin
