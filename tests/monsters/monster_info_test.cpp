/*
 * Checks the built-in monster table: which class numbers exist, their models, scales, parts and
 * names, and the rows whose content is worked out at lookup. Some tests walk the whole table and
 * pin totals, while others pin single rows. monster_info returns an optional, so it is
 * dereferenced only for classes known to be in the table. The one piece of shared state is the
 * monster name table, which the last test sets and then empties again.
 */
#include "monsters/monster_info.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace orv::monsters;

// The class numbers of the table, as ranges.
std::vector<std::uint16_t> expected_classes() {
  // Both ends are included: {0, 41} stands for 42 classes and {200, 200} for one. The ranges must
  // stay in rising order, because the result is compared element by element. The odd numbers from
  // 1163 are the variant looks of classes 163 to 173, with 1000 added.
  const std::pair<int, int> ranges[] = {
      {0, 41}, {43, 54}, {57, 67}, {69, 103}, {105, 106}, {111, 158}, {160, 197}, {200, 200}, {204, 209},
      {216, 224}, {226, 226}, {229, 233}, {235, 251}, {253, 257}, {259, 275}, {277, 278}, {283, 283}, {286, 288},
      {290, 295}, {304, 317}, {331, 338}, {340, 341}, {344, 345}, {348, 364}, {367, 371}, {376, 377}, {379, 385},
      {406, 412}, {415, 417}, {428, 440}, {450, 451}, {479, 479}, {492, 492}, {540, 540}, {543, 545}, {547, 547},
      {549, 556}, {566, 566}, {568, 568}, {579, 579}, {700, 709}, {732, 732}, {750, 750}, {760, 761},
      {1163, 1163}, {1165, 1165}, {1167, 1167}, {1169, 1169}, {1171, 1171}, {1173, 1173}};
  std::vector<std::uint16_t> out;
  for (auto [a, b] : ranges)
    for (int c = a; c <= b; ++c) out.push_back(static_cast<std::uint16_t>(c));
  return out;
}

TEST(MonsterInfo, TheTableHoldsExactlyTheListedClasses) {
  const auto classes = monster_classes();
  const std::vector<std::uint16_t> listed(classes.begin(), classes.end());
  // An ordered comparison, so monster_classes has to list its numbers rising and without repeats.
  EXPECT_EQ(listed, expected_classes());
  EXPECT_EQ(listed.size(), 381u);
  std::set<std::uint16_t> set(listed.begin(), listed.end());
  // Checks the lookup against the list in both directions: a listed class must have a row, and an
  // unlisted one must have none.
  for (int c = 0; c <= 0xFFFF; ++c)
    EXPECT_EQ(monster_info(static_cast<std::uint16_t>(c)).has_value(), set.count(static_cast<std::uint16_t>(c)) == 1)
        << c;
}

TEST(MonsterInfo, ModelFoldersAndScalesOverTheWholeTable) {
  int monster = 0, npc = 0, player = 0, skill = 0, object = 0;
  // Starting values outside the range of real scales, so the first row replaces both.
  float smallest = 100.0f, largest = 0.0f;
  for (std::uint16_t c : monster_classes()) {
    const MonsterInfo info = *monster_info(c);
    smallest = std::min(smallest, info.scale);
    largest = std::max(largest, info.scale);
    // The models of these two rows depend on the installed files or the chosen look, so counting
    // them would make the totals vary by machine. Their scales have already been taken into the
    // extremes above.
    if (c == 706 || c == 708) continue;  // computed rows
    const std::string_view m = info.model;
    // Object folders carry a number, as in Object35/, so their prefix is tested without a slash.
    // Whatever matches no branch is counted as an NPC row.
    if (m.starts_with("Monster/")) ++monster;
    else if (m == "Player/player.bmd") ++player;
    else if (m.starts_with("Skill/")) ++skill;
    else if (m.starts_with("Object")) ++object;
    else ++npc;  // NPC rows, most with their model file still a placeholder
  }
  // The five counts add up to 379: the 381 classes less the two skipped.
  EXPECT_EQ(monster, 283);
  EXPECT_EQ(npc, 67);
  EXPECT_EQ(player, 10);
  EXPECT_EQ(skill, 8);
  EXPECT_EQ(object, 11);
  EXPECT_FLOAT_EQ(smallest, 0.12f);
  EXPECT_FLOAT_EQ(largest, 4.76f);
}

TEST(MonsterInfo, RowsAndScaleAdjustments) {
  struct Case {
    std::uint16_t c;
    std::string_view model;
    float scale;
  };
  // Many classes share one model and differ only in scale: 0, 4, 364 and 701 all use
  // Monster01.bmd, at 0.8, 1.15, 0.2 and 2.3.
  const Case cases[] = {
      {0, "Monster/Monster01.bmd", 0.8f},     {4, "Monster/Monster01.bmd", 1.15f},
      {364, "Monster/Monster01.bmd", 0.2f},   {701, "Monster/Monster01.bmd", 2.3f},
      {84, "Monster/Monster48.bmd", 1.1f},    {90, "Monster/Monster48.bmd", 1.15f},
      {99, "Monster/Monster59.bmd", 0.85f},   {111, "Monster/Monster58.bmd", 1.24f},
      {119, "Monster/Monster48.bmd", 1.2f},   {143, "Monster/Monster63.bmd", 1.3f},
      {428, "Monster/Monster48.bmd", 1.1f},   {145, "Monster/monster68.bmd", 1.5f},
      {304, "Monster/monster101.bmd", 1.4f},  {151, "Monster/Monster41.bmd", 1.3f},
      {132, "Monster/Monster61.bmd", 0.8f},   {150, "Monster/Monster33.bmd", 0.12f},
      {155, "Skill/hellgate.bmd", 1.0f},      {1163, "Monster/Monster73.bmd", 0.9f},
      {704, "Monster/YetiKing.bmd", 3.5f},    {761, "Monster/XelvornVigil.bmd", 1.8f},
      {204, "Object35/Object82.bmd", 0.9f},   {207, "Object35/Object57.bmd", 0.9f},
      {106, "Object2/Object52.bmd", 0.9f},    {200, "Skill/Ball01.bmd", 1.8f},
      {253, "NPC/Girl01.bmd", 0.9f},          {705, "NPC/Man01.bmd", 0.9f},
  };
  for (const Case& k : cases) {
    auto info = monster_info(k.c);
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(info) << k.c;
    EXPECT_EQ(info->model, k.model) << k.c;
    EXPECT_FLOAT_EQ(info->scale, k.scale) << k.c;
  }
  // 159 sits in the gap between two ranges, 1164 would be the variant of an even class, and 1174
  // is one past the last variant.
  EXPECT_FALSE(monster_info(159));
  EXPECT_FALSE(monster_info(1164));
  EXPECT_FALSE(monster_info(1174));
}

TEST(MonsterInfo, PartsOfCompositeFigures) {
  using V = std::vector<std::string_view>;
  // Copies the views into a vector because info is gone once the lambda returns; the characters
  // they point to have to outlive it. There is no check for a missing row, so pass only classes
  // the table holds.
  auto parts = [](std::uint16_t c) {
    auto info = monster_info(c);
    return V(info->parts.begin(), info->parts.end());
  };
  EXPECT_EQ(parts(15), V{"Skill/Skeleton02.bmd"});
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(parts(257), (V{"Player/HelmMale25.bmd", "Player/ArmorMale25.bmd", "Player/PantMale25.bmd",
                           "Player/GloveMale25.bmd", "Player/BootMale25.bmd"}));
  EXPECT_EQ(parts(371), parts(229));
  EXPECT_EQ(parts(248), (V{"NPC/ManHead02.bmd", "NPC/ManUpper02.bmd", "NPC/ManGloves02.bmd", "NPC/ManBoots02.bmd"}));
  EXPECT_EQ(parts(255).size(), 4u);
  EXPECT_TRUE(parts(0).empty());
}

TEST(MonsterInfo, HellgateNamesCountFromOne) {
  // The number is the class less 151: 152 gives 1 and 155 gives 4.
  EXPECT_EQ(hellgate_name("Gate", 152), "Gate 1");
  EXPECT_EQ(hellgate_name("Gate", 155), "Gate 4");
  EXPECT_EQ(hellgate_name("", 155), "") << "no numbered name while the base name is missing";
  const auto info = monster_info(155);
  // Accepts both states of the name data: no base name at all, or a base name with 155's number
  // after it.
  EXPECT_TRUE(info->name.empty() || info->name.ends_with(" 4"));
}

TEST(MonsterScale, OnlyTheTwoGiantsDiffer) {
  // This factor is separate from MonsterInfo::scale: class 704 has 3.5 there and 1 here. The two
  // giants get 4/3 and 8/3, and a number outside the table, such as 60000, gets 1 as well.
  EXPECT_FLOAT_EQ(monster_scale(732), 1.3333334f);
  EXPECT_FLOAT_EQ(monster_scale(706), 2.6666667f);
  EXPECT_FLOAT_EQ(monster_scale(0), 1.0f);
  EXPECT_FLOAT_EQ(monster_scale(704), 1.0f);
  EXPECT_FLOAT_EQ(monster_scale(60000), 1.0f);
}

TEST(MonsterInfo, ComputedRows) {
  // The choice is tested through a function that takes the answer as a bool, so both outcomes are
  // covered on any machine. The lookup of 706 is then only compared with what this machine
  // reports.
  EXPECT_EQ(installed_model_file_for(true), "Monster/GlacierGiant.bmd");
  EXPECT_EQ(installed_model_file_for(false), "Monster/GlacierColossus.bmd");
  EXPECT_EQ(monster_info(706)->model, installed_model_file());
  EXPECT_FLOAT_EQ(monster_info(706)->scale, 3.0f);

  struct Case {
    std::optional<std::string_view> look;
    bool present;
    std::string_view model;
    float scale;
  };
  // A known look name decides by itself, whatever present says. With no name, or one that does not
  // match exactly, such as "Trader" with a capital, present chooses between MarketClerk and
  // NpcSenatus.
  const Case cases[] = {
      {"trader", false, "NPC/KessvaldTrader01.bmd", 0.9f}, {"senior", true, "NPC/NpcSenatus.bmd", 1.1f},
      {"supplier", false, "NPC/npcpharmercy1.bmd", 1.0f},  {std::nullopt, true, "NPC/MarketClerk.bmd", 1.0f},
      {std::nullopt, false, "NPC/NpcSenatus.bmd", 1.1f},   {"Trader", true, "NPC/MarketClerk.bmd", 1.0f},
      {"", false, "NPC/NpcSenatus.bmd", 1.1f},
  };
  for (const Case& k : cases) {
    const MonsterInfo clerk = market_clerk_look_for(k.look, k.present);
    EXPECT_EQ(clerk.name, "Market Clerk");
    EXPECT_EQ(clerk.model, k.model) << k.look.value_or("(unset)");
    EXPECT_FLOAT_EQ(clerk.scale, k.scale);
    EXPECT_TRUE(clerk.parts.empty());
  }
  // Only the name is checked, since the model follows settings this test does not control.
  EXPECT_EQ(monster_info(708)->name, "Market Clerk");
}

}  // namespace

namespace {

// The game data's monster name table names the classes whose built-in row has no name; a
// built-in name (the Market Clerk's) wins over the table's.
TEST(MonsterInfo, NamesFromTheMonsterNameTable) {
  orv::test::TempDir dir;
  dir.write("Local/monster_names.txt", "0 Boar\n275 Xelvorn\n708 Not The Clerk\n");
  // Replaces the table for the whole process, so it is emptied again below; otherwise tests run
  // later would find names where they expect none.
  set_monster_name_table(load_monster_name_table(dir.path()));
  EXPECT_EQ(monster_info(0)->name, "Boar");
  EXPECT_EQ(monster_info(275)->name, "Xelvorn");
  // Class 1 has a row but no line in the file, so its name stays empty.
  EXPECT_EQ(monster_info(1)->name, "");
  EXPECT_EQ(monster_info(708)->name, "Market Clerk");
  set_monster_name_table({});
  EXPECT_EQ(monster_info(0)->name, "");
}

}  // namespace
