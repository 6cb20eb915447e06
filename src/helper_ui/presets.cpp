/*
 * Decides whether helper presets may apply: one function walks a fixed list of switch names and
 * hands the first one present to the check on the game server.
 */
#include "helper_ui/presets.hpp"

#include "dev_core/acts_here.hpp"
#include "shell/switches.hpp"

namespace orv::helper_ui {

bool presets_act_here(const engine::World& world) {
  static constexpr const char* kPresets[] = {
      "ORV_HELPER_MODE",  "ORV_HELPER_BASIC",  "ORV_HELPER_SAVE",   "ORV_HELPER_ROAM",   "ORV_HELPER_NO_MANA_SWING",
      "ORV_HELPER_GATHER", "ORV_HELPER_SKILL", "ORV_HELPER_REPAIR", "ORV_HELPER_FOLLOW", "ORV_HELPER_HOME",
      "ORV_HELPER_BUFFS", "ORV_HELPER_EVERY",  "ORV_HELPER_SUMMON", "ORV_HELPER_EE",     "ORV_HELPER_HEAL",
      "ORV_HELPER_HEAL_ONLY", "ORV_HELPER_AE", "ORV_HELPER_PICK_ALL", "ORV_HELPER_LEAST", "ORV_HELPER_ROWS",
      "ORV_HELPER_NAMES", "ORV_HELPER_ACTS",   "ORV_HELPER_RAVEN"};
  // The loop returns at the first hit, so dev::acts_here runs at most once however many presets
  // are set.
  for (const char* name : kPresets)
    if (shell::switch_present(name)) return dev::acts_here(world, name);
  return true;
}

}  // namespace orv::helper_ui
