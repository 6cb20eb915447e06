#pragma once
// Least form of two resources of the event effect systems, kept by the effects plugin from the
// start: the level-up effect's entries and counters, and the spells on their way per object.
#include "engine/core/entity.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orv::effects {

struct LevelUps {
  std::vector<engine::Entity> entries;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::uint32_t third = 0;
};

struct Inbound {
  std::unordered_map<std::uint16_t, std::uint32_t> by_object;  // spells on their way per object number
  std::uint32_t value = 0;
  bool ours = false;
};

}  // namespace orv::effects
