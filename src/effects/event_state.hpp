#pragma once
// Two resources of the event effect systems, kept by the effects plugin from the start: the
// level-up effect's entries and counters (least form), and the spells on their way per object.
#include "engine/core/entity.hpp"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace orv::effects {

struct LevelUps {
  std::vector<engine::Entity> entries;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::uint32_t third = 0;
};

// The spells on their way to each character, kept by the inbound-spell tracker.
struct Inbound {
  std::map<std::uint16_t, std::int32_t> counts;  // per object number, the hero under 512
  std::uint32_t value = 0;                       // the hero's casts born so far (the cast release counts them)
  bool ours = false;                             // the hero has a cast pending at someone else
};

}  // namespace orv::effects
