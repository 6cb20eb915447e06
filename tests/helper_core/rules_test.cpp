// The price, a minute's cost, the exclusive settings, the activation skills and the pick rules.
#include "helper_core/pick_rules.hpp"
#include "helper_core/rules.hpp"
#include "player_core/skill_kinds.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using HSetup = orv::helper::Setup;

TEST(HelperPrice, CountsFeaturesAndTheMovementMode) {
  HSetup s;
  EXPECT_EQ(orv::helper::helper_price(s), 100u);
  s.repair = s.party_buff = true;
  EXPECT_EQ(orv::helper::helper_price(s), 150u);
  HSetup roam;
  roam.roam = true, roam.roam_size = 3;
  EXPECT_EQ(orv::helper::helper_price(roam), 600u);
  EXPECT_EQ(orv::helper::minute_cost(100, 100), 1600u);
  // Fault mended: the cost keeps 64 bits, where 32 would wrap.
  EXPECT_EQ(orv::helper::minute_cost(65535, 3250), 65535ull * 3250 * 1600 / 10000);
}

// Gathering with an area skill doubles the price, and the skill file's use type decides what is
// one, as in the cast flow: skill 55 is an area skill by the fixed list and a buff by its byte.
TEST(HelperPrice, AGatherersAreaSkillIsReadWithTheSkillFilesUseType) {
  std::vector<std::uint8_t> use_types(56, 0);
  use_types[55] = 1;
  orv::player::offer_skill_use_types(use_types);
  HSetup s;
  s.gather = true, s.home = false;
  s.skills[0] = 9;
  EXPECT_EQ(orv::helper::helper_price(s), 200u);
  s.skills[0] = 55;
  EXPECT_EQ(orv::helper::helper_price(s), 100u);
}

TEST(HelperRivals, OneModeAtATimeAndOneWayPerSlot) {
  HSetup s;
  s.roam = true, s.gather = true;
  EXPECT_EQ(orv::helper::switch_off_rivals(s, 3, 0), "gather on, roam, return home off");
  EXPECT_FALSE(s.roam || s.home);
  EXPECT_EQ(orv::helper::switch_off_rivals(s, 3, 0), std::nullopt);
  s.act_delay_on[1] = s.act_cond_on[1] = true;
  EXPECT_EQ(orv::helper::switch_off_rivals(s, 4, 1), "delay on, condition off");
  EXPECT_FALSE(s.act_cond_on[1]);
  EXPECT_EQ(orv::helper::switch_off_rivals(s, 4, 7), std::nullopt);
}

TEST(HelperActs, DelayAndConditionPickTheSkillToTry) {
  HSetup s;
  s.skills = {17, 12, 41};
  s.act_delay_on[1] = true, s.act_delay_secs[1] = 10;
  s.act_cond_on[2] = true, s.act_cond_count[2] = 1;  // at least 3
  using V = std::vector<std::uint16_t>;
  EXPECT_EQ(orv::helper::pick_act_skill(s, 0, 9, 0), (V{41, 17}));   // only conditions at second 0
  EXPECT_EQ(orv::helper::pick_act_skill(s, 20, 9, 0), (V{12, 17}));  // skill 1 wins
  EXPECT_EQ(orv::helper::pick_act_skill(s, 21, 2, 0), (V{17}));
  s.skills[1] = 17;
  EXPECT_EQ(orv::helper::pick_act_skill(s, 10, 0, 0), (V{17}));
  ::setenv("ORV_HELPER_ACTS", " 12:10 , 41:x, 99", 1);  // an unusable second number: on its condition
  ::setenv("ORV_HELPER_RAVEN", "7", 1);
  HSetup e;
  EXPECT_TRUE(orv::helper::apply_helper_acts_env(e));
  ::unsetenv("ORV_HELPER_ACTS");
  ::unsetenv("ORV_HELPER_RAVEN");
  EXPECT_EQ(e.skills, (std::array<std::uint16_t, 3>{0, 12, 41}));
  EXPECT_TRUE(e.act_delay_on[1] && e.act_cond_on[2] && !e.act_cond_on[1]);
  EXPECT_EQ(e.act_delay_secs[1], 10);
  EXPECT_TRUE(e.raven);
  EXPECT_EQ(e.raven_order, 3);
}

orv::items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  orv::items::Item i;
  i.group = group, i.index = index, i.level = level;
  return i;
}

TEST(HelperPicks, TheSettingsDecideWhichDropsAreWanted) {
  HSetup s;
  EXPECT_TRUE(orv::helper::drop_wanted(s, nullptr, false));  // pelk
  const orv::items::Item jewel = item(14, 13);
  EXPECT_TRUE(orv::helper::drop_wanted(s, &jewel, false));
  const orv::items::Item sword = item(0, 1, 7);
  EXPECT_FALSE(orv::helper::drop_wanted(s, &sword, false));
  s.gear_rows[0] = {1, 0, 0, 0, 7};
  EXPECT_TRUE(orv::helper::drop_wanted(s, &sword, false));
  s.gear_rows[0].luck = 1;
  EXPECT_FALSE(orv::helper::drop_wanted(s, &sword, false));
  const orv::items::Item arrows = item(4, 15);
  s.gear_rows[0] = {1, 0, 0, 0, 0};
  EXPECT_FALSE(orv::helper::drop_wanted(s, &arrows, false));  // never by a row
  s.pick_named = true;
  EXPECT_TRUE(orv::helper::drop_wanted(s, &arrows, true));
  orv::items::Item exc = item(6, 2);
  exc.excellent = 1;
  EXPECT_TRUE(orv::helper::drop_precious(s, false, &exc, false));
  EXPECT_FALSE(orv::helper::drop_precious(s, false, nullptr, false));
}

TEST(HelperPicks, NamesMatchWithoutBlanksOrCase) {
  orv::helper::ItemTexts t;
  t.texts = {"shortsword+3", "shortsword", ""};
  t.count = 2;
  EXPECT_TRUE(orv::helper::item_name_matches({"  ", "Short Sword"}, t));
  EXPECT_TRUE(orv::helper::item_name_matches({"sword"}, t));
  EXPECT_FALSE(orv::helper::item_name_matches({" ", ""}, t));

  // Letters beyond ASCII lower as the chat search lowers them, on both sides.
  const orv::helper::ItemTexts titled = orv::helper::item_texts(item(0, 1), "\u00c9p\u00e9e de Feu");
  EXPECT_TRUE(orv::helper::item_name_matches({"\u00e9p\u00e9e"}, titled));
  EXPECT_TRUE(orv::helper::item_name_matches({"\u00c9P\u00c9E DE"}, titled));
  EXPECT_FALSE(orv::helper::item_name_matches({"\u00e9p\u00e8e"}, titled));
}

// ORV_HELPER_LEAST alone: the first three rows come on with that least level (at most 15) and no
// other demand; the rings and pendants row stays as it was; a value that is no number 0..255
// changes nothing.
TEST(HelperPicks, TheLeastLevelAloneSetsTheFirstThreeRows) {
  struct Case {
    const char* value;
    std::optional<std::uint8_t> least;
  };
  const Case cases[] = {{"20", 15}, {"+7", 7}, {"0", 0}, {"255", 15}, {"256", std::nullopt},
                        {"-1", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    ::setenv("ORV_HELPER_LEAST", c.value, 1);
    HSetup s;
    s.gear_rows[1] = {1, 0, 1, 1, 3};
    s.gear_rows[3] = {1, 0, 0, 1, 0};
    const HSetup before = s;
    orv::helper::apply_pick_env(s);
    ::unsetenv("ORV_HELPER_LEAST");
    EXPECT_EQ(s.gear_rows[3], before.gear_rows[3]) << c.value;
    EXPECT_EQ(s.pick_all, before.pick_all) << c.value;
    EXPECT_EQ(s.pick_named, before.pick_named) << c.value;
    for (std::size_t r = 0; r < 3; ++r) {
      const orv::helper::GearRow want = c.least ? orv::helper::GearRow{1, 0, 0, 0, *c.least} : before.gear_rows[r];
      EXPECT_EQ(s.gear_rows[r], want) << "value \"" << c.value << "\" row " << r;
    }
  }
}

TEST(HelperPicks, TheSwitchesPresetTheRows) {
  ::setenv("ORV_HELPER_LEAST", "20", 1);
  ::setenv("ORV_HELPER_ROWS", "wings:9:slo, rings:12:so", 1);
  ::setenv("ORV_HELPER_NAMES", " a , ,b,", 1);
  HSetup s;
  s.gear_rows[3] = {1, 0, 0, 1, 0};
  orv::helper::apply_pick_env(s);
  ::unsetenv("ORV_HELPER_LEAST");
  ::unsetenv("ORV_HELPER_ROWS");
  ::unsetenv("ORV_HELPER_NAMES");
  EXPECT_EQ(s.gear_rows[0], orv::helper::GearRow{});
  EXPECT_EQ(s.gear_rows[2], (orv::helper::GearRow{1, 0, 1, 1, 9}));
  EXPECT_EQ(s.gear_rows[3], (orv::helper::GearRow{1, 0, 0, 1, 0}));
  EXPECT_EQ(s.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(s.pick_named);
  EXPECT_EQ(orv::helper::gear_row_text(0, {1, 1, 1, 0, 7}), "Weapons +7 skill luck");
}

}  // namespace
