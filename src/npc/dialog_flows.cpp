/*
 * Copies the pending menu answers before any flow changes the world; the check for ended talks
 * runs last.
 */
#include "npc/dialog_flows.hpp"

#include "npc/choice.hpp"
#include "npc/dannoch.hpp"
#include "npc/soldier.hpp"

#include <vector>

namespace orv::npc {

void npc_dialog_flows(engine::World& world) {
  std::vector<Chosen> answers;
  for (const Chosen& c : world.read<Chosen>()) answers.push_back(c);
  soldier_and_sollith_flows(world);
  dannoch_answers(world, answers);
  dannoch_talk_gone(world);
}

}  // namespace orv::npc
