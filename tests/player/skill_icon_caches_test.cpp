// The selected skills' icon cache is remade only when the selection changes, and holds nothing
// for an empty slot.
#include "engine/core/world.hpp"
#include "pet/pets.hpp"
#include "player/skill_icon_caches.hpp"
#include "skills_core/skills.hpp"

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

// The caches follow the skill state: the touch quick slots with their greyed or missing skills,
// and in the command slot the current skill or, in the raven's command mode, the command.
TEST(SkillIconCache, FollowsTheQuickSlotsAndTheRavensCommandMode) {
  engine::World w;
  skills::Skills& s = w.init_resource<skills::Skills>();
  s.learned = {{0, 7}, {1, 9}, {2, 30}};
  s.greyed = {9};
  s.hot_slots[5] = 7;
  s.hot_slots[6] = 9;
  s.hot_slots[7] = 121;  // a raven command while no raven is out
  s.current_skill = 30;
  pet::Pets& pets = w.init_resource<pet::Pets>();
  std::vector<std::uint16_t> made;
  w.insert_resource(SkillIconMakers{[&](std::uint16_t skill, bool) -> std::optional<IconHandle> {
                                      made.push_back(skill);
                                      return IconHandle{};
                                    },
                                    {}});
  follow_skill_selection(w);
  const SkillIcons& icons = w.resource<SkillIcons>();
  const SkillSelection first{{{7, kSlotUsable}, {9, kSlotGreyed}, {121, kSlotNone}, {30, kSlotUsable}}};
  EXPECT_EQ(icons.icons.selection, first);
  EXPECT_EQ(icons.round.selection, first);
  EXPECT_EQ(made, (std::vector<std::uint16_t>{7, 9, 30}));
  EXPECT_FALSE(icons.round.icons[0]) << "no round pictures without their maker";
  follow_skill_selection(w);
  EXPECT_EQ(made.size(), 3u) << "an unchanged selection keeps the icons";

  w.resource_mut<skills::Skills>().raven_out = true;
  pets.armed = true;
  pets.picked = 2;
  follow_skill_selection(w);
  const SkillSelection commanding{{{7, kSlotUsable}, {9, kSlotGreyed}, {121, kSlotUsable}, {122, kSlotUsable}}};
  EXPECT_EQ(w.resource<SkillIcons>().icons.selection, commanding);
}

}  // namespace
}  // namespace orv::player
