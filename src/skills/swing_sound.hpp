#pragma once
// The sound of a weapon's swing, by what the two hands hold.
// Least form of the skill module's sound lookups: the swing sound alone.
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::skills {

struct HandItem {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  bool empty = true;
};

// `r` in [0, 1) picks between the two plain swings.
std::optional<std::string_view> swing_sound_for(HandItem right, HandItem left, float r);

}  // namespace orv::skills
