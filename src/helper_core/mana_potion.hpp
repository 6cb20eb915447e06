#pragma once
// The mana potion choice of a cast short of mana and of the helper's potion rule: the smallest mana
// potion whose estimate covers the mana missing for a cost.
#include <cstdint>
#include <functional>
#include <optional>

namespace orv::helper {

// The first bag slot holding item (group, index), if any.
using BagFind = std::function<std::optional<std::uint8_t>(std::uint8_t group, std::uint16_t index)>;

struct ManaFigures {
  std::uint32_t mana = 0, max_mana = 0;
  std::uint16_t level = 0;
};

// Missing = amount - mana (0 when mana covers it). The small potion (14, 4) covers max/10 +
// (100 - level), the plain one (14, 5) 2 max/10 + (150 - level), the large one (14, 6) 3 max/10 +
// (200 - level), a subtraction below 0 counting as 0: the smallest carried that covers it, else
// the largest carried.
std::optional<std::uint8_t> pick_mana_potion(const BagFind& find, std::uint32_t amount, const ManaFigures& figures);

}  // namespace orv::helper
