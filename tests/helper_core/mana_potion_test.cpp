// The mana potion that covers the missing mana: the smallest carried whose estimate covers it,
// else the largest carried. Above level 100, 150 and 200 a potion's level part counts as 0.
#include "helper_core/mana_potion.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using orv::helper::ManaFigures;

TEST(ManaPotionChoice, TheSmallestThatCoversElseTheLargestCarried) {
  struct Case {
    const char* what;
    ManaFigures figures;
    std::uint32_t target;
    std::set<std::uint16_t> carried;  // indexes of group 14
    std::optional<std::uint8_t> slot;  // the index's slot: 4 -> 40, 5 -> 50, 6 -> 60
  };
  const Case cases[] = {
      {"level 1: the small one covers 20 + 99", {0, 200, 1}, 101, {4, 5, 6}, 40},
      {"level 1 without the small one", {0, 200, 1}, 101, {5, 6}, 50},
      // Fault mended: 150 - 180 went below 0 and the plain potion's 200 counted as 170.
      {"level 180: the plain one covers 200", {20, 1000, 180}, 200, {4, 5, 6}, 50},
      {"level 250: none covers 601, the largest", {100, 1000, 250}, 701, {4, 5, 6}, 60},
      {"level 250: none covers, the plain is the largest carried", {100, 1000, 250}, 701, {4, 5}, 50},
      {"mana above the target: nothing missing", {500, 1000, 250}, 301, {4, 6}, 40},
      {"nothing carried", {0, 200, 1}, 101, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const orv::helper::BagFind find = [&](std::uint8_t group, std::uint16_t index) -> std::optional<std::uint8_t> {
      if (group != 14 || !c.carried.contains(index)) return std::nullopt;
      return static_cast<std::uint8_t>(index * 10);
    };
    EXPECT_EQ(orv::helper::pick_mana_potion(find, c.target, c.figures), c.slot) << c.what;
  }
}

}  // namespace
