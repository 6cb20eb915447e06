#pragma once
// The mana potion choice of a cast short of mana and of the helper's potion rule: the smallest mana
// potion whose estimate covers the mana missing for a cost.
#include <cstdint>
#include <functional>
#include <optional>

namespace orv::helper {

// The first bag slot holding item (group, index), if any.
using BagFind = std::function<std::optional<std::uint8_t>(std::uint8_t group, std::uint16_t index)>;
// The first bag slot holding any of items (14, 4), (14, 5), (14, 6).
using BagFindAny = std::function<std::optional<std::uint8_t>()>;

struct ManaFigures {
  std::uint32_t mana = 0, max_mana = 0;
  std::uint16_t level = 0;
};

// Missing = amount - mana. Small (14, 4) when max/10 + (100 - level, while level <= 100) covers
// it, medium (14, 5) when max/5 + 150 - level does, large (14, 6) when 3 max/10 + 200 - level does;
// failing all, any of the three in the bag.
std::optional<std::uint8_t> pick_mana_potion(const BagFind& find, const BagFindAny& find_any, std::uint32_t amount,
                                             const ManaFigures& figures);

}  // namespace orv::helper
