// The quest rules and helpers over the fixture's table.
#include "inventory/inventory.hpp"
#include "quest/quest_rules.hpp"
#include "quest/quest_systems.hpp"
#include "quest_fixture.hpp"

namespace {

using namespace orv::quest;

// By default a hero who passes quest 0's condition: level 10 against 5 and 5000 pelk against
// 1,000. An empty state list means that no quest was started.
HeroFacts hero(const std::vector<std::uint8_t>& states, std::uint16_t level = 10, std::uint32_t class_index = 0) {
  HeroFacts f;
  f.states = states;
  f.level = level;
  f.pelk = 5000;
  f.class_index = class_index;
  return f;
}

// Quest 0's dialogs 10, 11, 12 and 13 stand for not started, active, active with all requirements
// met, and complete; 14 is shown when its condition fails. The last argument says whether the pelk
// counts.
TEST(QuestRules, ThePageFollowsTheStateAndTheConditions) {
  const auto& table = quest_table();
  const std::vector<std::uint8_t> none;
  EXPECT_EQ(choose_dialog(table, 0, hero(none), false), (Page{10, PageKind::NotStarted})) << "the offer";
  EXPECT_EQ(choose_dialog(table, 0, hero(none, 4), false).dialog, 14) << "below level 5: the condition's dialog";
  HeroFacts poor = hero(none);
  // One below the 1,000 asked for, so the two calls differ only in whether the cost is checked.
  poor.pelk = 999;
  EXPECT_EQ(choose_dialog(table, 0, poor, false).dialog, 10) << "pelk does not count on opening";
  EXPECT_EQ(choose_dialog(table, 0, poor, true).dialog, 14) << "it counts on an answer of code 1";

  const std::vector<std::uint8_t> active{1};
  HeroFacts hunting = hero(active);
  EXPECT_EQ(choose_dialog(table, 0, hunting, false), (Page{11, PageKind::Active}));
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> kills{{3, 2}};
  hunting.kills = kills;
  EXPECT_EQ(choose_dialog(table, 0, hunting, false).dialog, 12) << "two kills: complete page";
  // State 2 decides by itself; the kills are not looked at again.
  EXPECT_EQ(choose_dialog(table, 0, hero({2}), false), (Page{13, PageKind::Complete}));

  EXPECT_EQ(choose_dialog(table, 1, hero(none), false).dialog, -1) << "class 0 has no act of quest 1";
  // Class 1 has the act, so now the prerequisite is what fails, and its condition's dialog 24
  // comes up.
  EXPECT_EQ(choose_dialog(table, 1, hero(none, 10, 1), false).dialog, 24) << "quest 0 not complete";
  // Only quest 0 has a state, and it is complete. Quest 1, past the end of the list, counts as not
  // started and offers page 20.
  EXPECT_EQ(choose_dialog(table, 1, hero({2}, 10, 1), false).dialog, 20);
  EXPECT_EQ(choose_dialog(table, 9, hero(none), false).dialog, -1) << "beyond the table";
}

TEST(QuestRules, RequirementsCountBagEntriesAndKills) {
  const auto& table = quest_table();
  orv::inventory::Inventory inv;
  HeroFacts f = hero({});
  f.inventory = &inv;
  EXPECT_FALSE(requirement_met(table[1].acts[0], f));
  // The item is the right one, group 14 and index 13, so only its slot can make the check fail.
  inv.items[204] = orv::items::Item{.index = 13, .group = 14};
  EXPECT_FALSE(requirement_met(table[1].acts[0], f)) << "a store slot is no bag slot";
  inv.items[40] = orv::items::Item{.index = 13, .group = 14};
  EXPECT_TRUE(requirement_met(table[1].acts[0], f));
  // Built by hand, as a plain comparison of 0 kills with a count of 0 would pass; the monster has
  // to be in the kill list at all.
  QuestAct zero_kills{.number = 8, .kind = 2, .count = 0};
  EXPECT_FALSE(requirement_met(zero_kills, f)) << "no entry for the monster, even for a count of 0";
}

TEST(QuestHelpers, PairsNpcQuestsAndLabels) {
  std::vector<std::uint8_t> bytes(48, 0);
  // Writes four bytes, the lowest first, as the packets carry them.
  const auto put = [&](std::size_t at, std::int32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  };
  // Offsets 8 and 32 are the first and fourth of the five pairs; the empty ones are skipped
  // without ending the search.
  put(8, 7), put(12, 70), put(32, 9), put(36, 90);
  EXPECT_EQ(nonzero_pairs(bytes, 0, 5), (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 70}, {9, 90}}));
  // The fourth pair ends right at byte 40 and still counts; the fifth is cut off.
  EXPECT_EQ(nonzero_pairs(std::span(bytes).first(40), 0, 5).size(), 2u) << "a pair the bytes cut is not read";

  const auto& table = quest_table();
  EXPECT_EQ(quests_for_npc(table, 0, table.size(), 229, 0), (std::vector<std::size_t>{0}));
  // Quest 1 has an act for class 1 only, so it joins the list here. Class 7 below is past the
  // seven classes an act can name and gets nothing.
  EXPECT_EQ(quests_for_npc(table, 0, table.size(), 229, 1), (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(quests_for_npc(table, 0, table.size(), 229, 7).empty());

  const std::vector<std::uint8_t> states{1, 2, 9};
  // The numbering starts at the given 10, and a state without a name is printed as its number.
  EXPECT_EQ(quest_state_labels(states, 10), (std::vector<std::string>{"10=active", "11=complete", "12=9"}));

  orv::quest::NamedValues named;
  orv::quest::set_named_value(named, "kills", 1);
  orv::quest::set_named_value(named, "Kills", 2);
  orv::quest::set_named_value(named, "kills", 3);
  EXPECT_EQ(named, (orv::quest::NamedValues{{"kills", 3}, {"Kills", 2}})) << "names match exactly, in their first order";
}

// The walk passes completed quests and stops at the first that is not, within what the class may
// do. The last argument lets the third-class content in.
TEST(QuestWindow, TheCurrentQuestWalksTheClassChain) {
  const std::vector<std::uint8_t> done3{2, 2, 2};
  // Quest 2 is complete, but the next one is closed to this class, so the walk stays on 2.
  EXPECT_EQ(current_quest(7, 0, done3, 0, false), std::optional<std::size_t>(2)) << "quest 3 is never base class 0's";
  EXPECT_EQ(current_quest(7, 12, {}, 0, false), std::nullopt) << "base class 3: none without the third-class content";
  EXPECT_EQ(current_quest(7, 12, {}, 0, true), std::optional<std::size_t>(4));
  const std::vector<std::uint8_t> two{2, 2};
  EXPECT_EQ(current_quest(7, 4, two, 0, false), std::optional<std::size_t>(2)) << "no state is not complete";
  // With a highest quest given, the walk is not used: the empty states alone would not lead to 5.
  EXPECT_EQ(current_quest(7, 4, {}, 5, true), std::optional<std::size_t>(5)) << "the highest quest named";
}

}  // namespace
