/*
 * Small lookups over the world and the skill list that change nothing, so they can be called at
 * any point of a frame.
 */
#include "helper_core/world_reads.hpp"

#include "engine/core/time.hpp"
#include "skills_core/skills.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::helper {

float clock_now(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  // Without a clock resource the time reads as 0.
  return time ? time->elapsed_secs : 0.0f;
}

bool skill_learned(const skills::Skills& skills, std::uint16_t skill) {
  return std::any_of(skills.learned.begin(), skills.learned.end(), [&](const skills::ListedSkill& l) { return l.skill == skill; });
}

std::string skill_not_ready_note(std::string_view name, std::uint16_t need, std::uint16_t level) {
  // A skill whose level is reached can still be greyed for another cause, hence the second text.
  if (level < need) return fmt::format("helper: {} can't be cast yet (level {})", name, need);
  return fmt::format("helper: {} can't be cast yet (the bar greys it)", name);
}

}  // namespace orv::helper
