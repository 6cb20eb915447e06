#pragma once
// The steps of the skills' frame other systems order against, in this order: the input systems
// write the frame's cast request (Input), the cast flow, the charge and the cast echoes act on it
// (Cast). Both run after the hero's click handling and before the hero walks.
#include <cstdint>

namespace orv::skills {

enum class SkillSteps : std::uint8_t { Input, Cast };

}  // namespace orv::skills
