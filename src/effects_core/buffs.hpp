#pragma once
// The buffs the client knows of, kept by the buff tracker from the server's messages: the effect
// bytes each object in view carries (by object number, 512 the hero), the last stage of a charging
// skill per object, and the tints effects laid on models with what each model wore before, so the
// tint system and the clear-out can put it back.
//
// Every map is ordered: systems that walk the lists draw from the shared random generator, and
// the draws must not depend on a hash order.
#include "assets/shading/model_lighting.hpp"
#include "engine/core/entity.hpp"
#include "orv/bytes/byte_lists.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace orv::effects {

// The buff a skill puts on its target (and takes away when the skill is cleared), or nothing.
constexpr std::optional<std::uint8_t> buff_of_skill(std::uint16_t skill) {
  switch (skill) {
    case 1: case 38: return 55;
    case 7: case 39: return 56;
    case 16: return 4;
    case 27: return 2;
    case 28: return 1;
    case 48: return 8;
    case 51: return 57;
    case 55: return 58;
    case 64: return 5;
    case 77: return 6;
    default: return std::nullopt;
  }
}

inline constexpr std::uint8_t kGoldMemberBuff = 41;  // the gilded look
inline constexpr std::uint32_t kHeroNumber = 512;     // the hero's number in the buff lists

struct Buffs {
  // Effect bytes per object number, in order of arrival, each at most once (a character record
  // may bring duplicates).
  std::map<std::uint32_t, std::vector<std::uint8_t>> by_index;
  // Per tinted model: the tint it had before an effect tinted it (nothing: it had none).
  std::map<engine::Entity, std::optional<assets::Tint>> tints;
  // The last reported stage of a charging skill per object number.
  std::map<std::uint32_t, std::uint8_t> stages;

  bool has(std::uint32_t index, std::uint8_t effect) const { return data::byte_list_has(by_index, index, effect).has_value(); }
  std::optional<std::uint8_t> stage_of(std::uint32_t index) const {
    const auto it = stages.find(index);
    if (it == stages.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace orv::effects
