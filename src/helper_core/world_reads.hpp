#pragma once
// What the helper's systems and its window read of the world alike: the frame clock, whether the
// hero has learned a skill, and the note for a chosen skill that cannot be cast yet.
#include "engine/core/world.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::skills {
struct Skills;
}

namespace orv::helper {

// The frame clock's elapsed seconds.
float clock_now(const engine::World& world);

bool skill_learned(const skills::Skills& skills, std::uint16_t skill);

// "helper: {name} can't be cast yet (level {need})" below the skill's level, else "... (the bar
// greys it)".
std::string skill_not_ready_note(std::string_view name, std::uint16_t need, std::uint16_t level);

}  // namespace orv::helper
