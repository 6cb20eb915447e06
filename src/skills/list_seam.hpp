#pragma once
// What the skill list and its tooltip need of the skill bar's input and the touch skill buttons,
// behind one function each (list_seam.cpp) until those are joined with the list.
#include "pet/pets.hpp"
#include "skills_core/skills.hpp"
#include "ui/canvas_placement.hpp"

#include <cstdint>

namespace engine {
class World;
}

namespace orv::skills {

// pick_skill: a raven command (120..123) switches the raven's command mode on with that command;
// any other number becomes the current skill and puts the raven's command away.
void list_pick_skill(Skills& skills, pet::Pets& pets, std::uint16_t number);

// The window x (logical pixels) of the centre of the touch skill button of kind 1.
float touch_button_centre_x(const ui::WindowMetrics& window, const ui::PlacementEnv& env);

// Spawns the skill tooltip box when no SkillTip node exists (the skill bar spawns it).
void ensure_skill_tip(engine::World& world);
// Spawns the current-skill box's button when no CurrentBox node exists (the skill bar spawns it).
void ensure_current_box(engine::World& world);

}  // namespace orv::skills
