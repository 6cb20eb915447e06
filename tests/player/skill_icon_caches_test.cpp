// The selected skills' icon cache is remade only when the selection changes, and holds nothing
// for an empty slot.
#include "player/skill_icon_caches.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::player {
namespace {

TEST(SkillIconCache, RemadeOnlyOnAChangedSelection) {
  SkillIconCache cache;
  std::vector<std::pair<std::uint16_t, bool>> made;
  const auto make = [&](std::uint16_t skill, bool greyed) -> std::optional<IconHandle> {
    made.emplace_back(skill, greyed);
    return IconHandle{};
  };
  const SkillSelection a{{{7, kSlotUsable}, {9, kSlotGreyed}, {0, kSlotNone}, {122, kSlotUsable}}};
  EXPECT_TRUE(refresh_skill_icons(cache, a, make));
  EXPECT_EQ(made, (std::vector<std::pair<std::uint16_t, bool>>{{7, false}, {9, true}, {122, false}}));
  EXPECT_TRUE(cache.icons[0]);
  EXPECT_FALSE(cache.icons[2]);
  EXPECT_FALSE(refresh_skill_icons(cache, a, make));
  EXPECT_EQ(made.size(), 3u);
  SkillSelection b = a;
  b[1].second = kSlotUsable;  // the greyed skill became usable
  EXPECT_TRUE(refresh_skill_icons(cache, b, make));
  EXPECT_EQ(made.size(), 6u);
}

}  // namespace
}  // namespace orv::player
