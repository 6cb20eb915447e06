// Least form until the target rules are connected: monsters are targets unless the monster bar is
// set, other characters only with Control, NPCs and the hero's own name never.
#include "combat/hover_seams.hpp"

namespace orv::combat {

bool may_attack_actor(const actors::Actor& actor, bool control_held, const PkStates& pk, std::uint16_t,
                      std::pair<std::int32_t, std::int32_t>) {
  if (actor.plain_monster) return pk.monster_bar == 0;
  if (!actor.player_look) return false;
  if (!pk.hero_name.empty() && actor.name == pk.hero_name) return false;
  return control_held;
}

}  // namespace orv::combat
