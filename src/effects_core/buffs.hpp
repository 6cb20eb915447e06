#pragma once
// Least form of the active buffs (the buff tracker fills it from the server once it is built):
// each actor's state bytes by network index (512 the hero), and the tints effects laid on models
// with what each model wore before, so the clear-out can put it back.
#include "assets/model_lighting.hpp"
#include "engine/core/entity.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orv::effects {

inline constexpr std::uint8_t kGoldMemberBuff = 41;  // the gilded look
inline constexpr std::uint32_t kHeroNumber = 512;     // the hero's index in the buff lists

struct Buffs {
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> by_index;
  // Per tinted model: the tint it had before an effect tinted it (nothing: it had none).
  std::unordered_map<engine::Entity, std::optional<assets::Tint>> tints;

  bool has(std::uint32_t index, std::uint8_t effect) const {
    const auto it = by_index.find(index);
    return it != by_index.end() && std::ranges::find(it->second, effect) != it->second.end();
  }
};

}  // namespace orv::effects
