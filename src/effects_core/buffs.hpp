#pragma once
// Least form of the active buffs (the effects module fills it from the server once it is built):
// each actor's buff effect numbers by network index (512 the hero).
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orv::effects {

inline constexpr std::uint8_t kGoldMemberBuff = 41;  // the gilded look

struct Buffs {
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> by_index;

  bool has(std::uint32_t index, std::uint8_t effect) const {
    const auto it = by_index.find(index);
    return it != by_index.end() && std::ranges::find(it->second, effect) != it->second.end();
  }
};

}  // namespace orv::effects
