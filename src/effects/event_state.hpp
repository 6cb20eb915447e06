#pragma once
// Resources of the event effect systems, kept by the effects plugin from the start: the hero's
// level-ups waiting for their burst, and (least form) the spells on their way per object.
#include "engine/core/entity.hpp"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace orv::effects {

// The hero's levels still waiting for their burst (oldest first, at most kMostQueued), the ticks
// before the next burst may play, and the hero's level as last known.
struct LevelUps {
  static constexpr std::size_t kMostQueued = 5;
  std::deque<std::uint16_t> queue;
  std::uint32_t countdown = 0;
  std::uint16_t level = 0;
};

struct Inbound {
  std::unordered_map<std::uint16_t, std::uint32_t> by_object;  // spells on their way per object number
  std::uint32_t value = 0;
  bool ours = false;
};

}  // namespace orv::effects
