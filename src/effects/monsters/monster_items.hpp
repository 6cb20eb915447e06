#pragma once
// Monsters that carry a weapon with a glow get a Held child per armed hand when they are first
// shown, so the held-item glows draw on them as on characters.
#include "monsters/monster_gear.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects {

// Whether a monster's held item of this kind shows its glow (a short list of weapons of groups
// 0, 2, 4 and 5).
bool is_glowing_monster_weapon(std::uint8_t group, std::uint16_t index);

struct ArmedHand {
  std::uint32_t bone = 0;
  monsters::HeldItem item;
};

// The hands to arm, first hand first: every present item whose kind glows, on its hand bone.
std::vector<ArmedHand> monster_hands_to_arm(const monsters::HeldItems& items, const monsters::HandBones& hands);

// Arms every monster whose actor was added since the last run (see above); a monster that has a
// Held child already is left alone.
void arm_monster_items(engine::World& world);

}  // namespace orv::effects
