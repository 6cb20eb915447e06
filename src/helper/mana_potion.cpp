/*
 * Tries small, medium, then large, asking the bag only for sizes whose estimate covers the
 * shortfall.
 */
#include "helper/mana_potion.hpp"

namespace orv::helper {

std::optional<std::uint8_t> pick_mana_potion(const BagFind& find, const BagFindAny& find_any, std::uint32_t amount,
                                             const ManaFigures& figures) {
  // Signed, so mana above the amount gives a negative value. Amount 100 with mana 20 misses 80; at
  // level 50 and maximum 300, small gives 30 + 50 and just covers it.
  const std::int64_t missing = static_cast<std::int64_t>(amount) - figures.mana;
  const std::int64_t max = figures.max_mana, level = figures.level;
  const std::int64_t small = max / 10 + (level <= 100 ? 100 - level : 0);
  const std::int64_t medium = max / 5 + (150 - level);
  const std::int64_t large = 3 * max / 10 + (200 - level);
  if (small >= missing) {
    if (auto slot = find(14, 4)) return slot;
  }
  if (medium >= missing) {
    if (auto slot = find(14, 5)) return slot;
  }
  if (large >= missing) {
    if (auto slot = find(14, 6)) return slot;
  }
  return find_any();
}

}  // namespace orv::helper
