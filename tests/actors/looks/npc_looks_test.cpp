// The numbers drawn as dressed characters: their scale, their nine pieces and the armed flag.
#include "actors/looks/npc_looks.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orv::actors {
namespace {

TEST(NpcLooks, TheSixDressedNumbersAndNoOther) {
  struct Case {
    std::uint16_t number;
    float scale;
    // Each piece reads group/index+level, so "3/7+8" is group 3, index 7, level 8. Empty slots
    // leave no gap in the text: 371 has no weapons and starts straight at its armour.
    const char* worn;  // gear_text: right hand, left hand, the five armour pieces, wings
    bool always_armed;
  } cases[] = {
      {34, 0.9f, "5/5+0 6/14+0 7/3+9 8/3+9 9/3+9 10/3+9 11/3+9", false},
      {229, 0.9f, "3/7+8 7/9+7 8/9+7 9/9+7 10/9+7 11/9+7", false},
      {247, 0.9f, "4/11+0 4/7+0 7/9+0 8/9+0 9/9+0 10/9+0 11/9+0", false},
      {249, 0.9f, "3/7+0 7/9+0 8/9+0 9/9+0 10/9+0 11/9+0", false},
      {257, 1.0f, "7/24+13 8/24+13 9/24+13 10/24+13 11/24+13 12/3+0", true},
      {371, 0.9f, "7/9+0 8/9+0 9/9+0 10/9+0 11/9+0", false},
  };
  for (const Case& c : cases) {
    const auto look = npc_player_look(c.number);
    // The ASSERT keeps the dereferences below from reading an empty optional.
    ASSERT_TRUE(look) << c.number;
    EXPECT_EQ(look->scale, c.scale) << c.number;
    EXPECT_EQ(gear_text(look->gear), c.worn) << c.number;
    EXPECT_EQ(look->always_armed, c.always_armed) << c.number;
    for (const GearSlot& s : look->gear.slots) {
      if (!s.present()) continue;
      EXPECT_EQ(s.spare, 0) << c.number;
      EXPECT_EQ(s.state, 0) << c.number;
    }
    // The text covers the first eight slots only, so the ninth needs its own check.
    EXPECT_FALSE(look->gear.slots[8].present()) << c.number << ": no helper";
  }
  // Most of these sit right beside a dressed number, which would catch a range test used in place
  // of exact matches.
  for (const std::uint16_t other : {0, 33, 228, 248, 258, 370, 65535}) EXPECT_FALSE(npc_player_look(other)) << other;
}

}  // namespace
}  // namespace orv::actors
