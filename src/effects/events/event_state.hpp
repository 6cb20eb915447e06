#pragma once
// Resources of the event effect systems, kept by the effects plugin from the start: the hero's
// level-ups waiting for their burst, and the spells on their way per object.
#include "engine/core/entity.hpp"

#include <cstdint>
#include <deque>
#include <map>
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

// The spells on their way to each character, kept by the inbound-spell tracker.
struct Inbound {
  std::map<std::uint16_t, std::int32_t> counts;  // per object number, the hero under 512
  std::uint32_t value = 0;                       // the hero's casts born so far (the cast release counts them)
  bool ours = false;                             // the hero has a cast pending at someone else
};

}  // namespace orv::effects
