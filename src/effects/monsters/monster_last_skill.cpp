// A monster's last skill as the packet effects saw it: its number and the tick it was used.
#include "effects/events/packet_effects.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "engine/core/world.hpp"

namespace orv::effects {

std::optional<LastSkill> last_skill_of(const engine::World& world, engine::Entity caster) {
  const PacketMemory* memory = world.get_resource<PacketMemory>();
  if (!memory) return std::nullopt;
  const auto it = memory->last_skill.find(caster);
  if (it == memory->last_skill.end()) return std::nullopt;
  return LastSkill{it->second.first, it->second.second};
}

}  // namespace orv::effects
