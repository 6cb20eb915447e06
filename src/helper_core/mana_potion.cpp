/*
 * Looks through the bag twice: smallest first among the potions that cover the shortfall, then
 * largest first among those carried.
 */
#include "helper_core/mana_potion.hpp"

#include <algorithm>
#include <array>

namespace orv::helper {

std::optional<std::uint8_t> pick_mana_potion(const BagFind& find, std::uint32_t amount, const ManaFigures& figures) {
  const std::int64_t missing = std::max<std::int64_t>(0, static_cast<std::int64_t>(amount) - figures.mana);
  const std::int64_t max = figures.max_mana, level = figures.level;
  const auto above = [&](std::int64_t base) { return std::max<std::int64_t>(0, base - level); };
  // With max 1000 and level 80 the covers are 120, 270 and 420, so 200 missing mana passes over
  // index 4.
  const std::array<std::pair<std::uint16_t, std::int64_t>, 3> covers{
      {{4, max / 10 + above(100)}, {5, 2 * max / 10 + above(150)}, {6, 3 * max / 10 + above(200)}}};
  for (const auto& [index, cover] : covers)
    if (cover >= missing)
      if (auto slot = find(14, index)) return slot;
  for (std::uint16_t index : {6, 5, 4})
    if (auto slot = find(14, index)) return slot;
  return std::nullopt;
}

}  // namespace orv::helper
