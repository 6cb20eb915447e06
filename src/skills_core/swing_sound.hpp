#pragma once
// The sounds of skills and of a weapon's swing.
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::skills {

struct HandItem {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  bool empty = true;
};

// The sound played when the skill is cast; every number has one.
std::string_view skill_sound_path(std::uint16_t skill);

// `r` in [0, 1) picks between the two plain swings.
std::optional<std::string_view> swing_sound_for(HandItem right, HandItem left, float r);

}  // namespace orv::skills
