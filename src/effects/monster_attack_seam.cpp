// Where a monster's swing asks for its owner's last skill. Least form until the packet effects'
// last-skill map is connected: no skill is known, so the skill-driven effects stay off.
#include "effects/monster_attack.hpp"

namespace orv::effects {

std::optional<LastSkill> last_skill_of(const engine::World&, engine::Entity) { return std::nullopt; }

}  // namespace orv::effects
