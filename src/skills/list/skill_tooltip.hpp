#pragma once
// The skill tooltip: the box over the skill icon under the pointer (or under a finger held still
// for 0.35 s), filled with the skill's or raven command's lines and kept inside the window; and
// the wiki hot spot "skill" over the pointed-at bar icon.
namespace engine {
class World;
}

namespace orv::skills {

void skill_tooltip(engine::World& world);

}  // namespace orv::skills
