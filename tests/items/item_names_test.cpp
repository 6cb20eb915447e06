/*
 * Checks the text and colour an item is shown with, from its kind, level, options, excellent bits
 * and ancient set. Stand-alone functions and one small set table are handed in through
 * NameSources, so an expected string shows which source was asked and with which number. item_name
 * forms the base name, item_display_name adds level and colour, and item_name_suffixes adds the
 * option words. An environment fixes the language before the tests run, since the shared text
 * table is built once.
 */
#include "items/item_names.hpp"

#include "monsters/monster_info.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::items;

// The text table is process-wide and built on first use: make it the built-in English one.
class EnglishTexts : public ::testing::Environment {
 public:
  // Runs before the first test, as a change to these variables would come too late once the text
  // table has been built. The folder and the settings are members so that they last beyond SetUp.
  void SetUp() override {
    env_.set("ORV_LANG", "en").set("XDG_DATA_HOME", dir_.path().string()).set("ORV_OVERLAY", (dir_ / "o").string());
  }
  orv::test::TempDir dir_;
  orv::test::ScopedEnv env_;
};
const auto* const kEnglish = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

// Game texts with untidy spacing as they stand, tidy as item names show them, to see which
// names read which.
std::string fake_game_text(std::uint32_t n) { return "  T\t" + std::to_string(n) + "  "; }
// Same number as the raw text but with tidy spacing, so "T 115" and "  T\t115  " tell which of the
// two sources a name used.
std::string fake_spaced_text(std::uint32_t n) { return "T " + std::to_string(n); }
std::string fake_skill_name(std::uint16_t n) { return "Skill" + std::to_string(n); }

ItemSets one_set() {
  ItemSets sets;
  // 8192 entries make room for 16 groups of 512 indices; every kind starts without a set.
  sets.types.assign(8192, {0, 0});
  sets.sets.resize(64);
  sets.sets[3].name = "Warden";
  // The first number serves ancient tier 1 and the second tier 2. 255 lies past the 64 sets above,
  // so tier 2 of 1/2 finds no set name.
  sets.types[item_kind_key(1, 2)] = {3, 255};
  return sets;
}

const ItemSets kSets = one_set();
// Holds the address of kSets, not a copy, so the sets must live as long as these sources.
const NameSources kSources{&kSets, &fake_game_text, &fake_skill_name, &fake_spaced_text};

Item kind(std::uint8_t g, std::uint16_t i, std::uint8_t level = 0) { return Item{.index = i, .group = g, .level = level}; }

std::string name(const Item& item) { return item_name(item, kSources); }
ColouredName display(const Item& item) { return item_display_name(item, kSources); }

// Written out as numbers, so a changed shade in the code under test fails here.
constexpr Rgb8 kGrey{179, 179, 179}, kLight{230, 230, 230}, kAmber{255, 128, 51}, kBlue{102, 179, 255},
    kGold{255, 204, 26}, kExcellent{26, 255, 128}, kPurple{255, 26, 255}, kGreen{0, 255, 0}, kOrange{230, 135, 33},
    kWhite{255, 255, 255};

TEST(ItemName, SpecialNamesByLevel) {
  struct Case {
    Item item;
    std::string want;
  };
  // Level picks the wording for these kinds, and a level without an entry falls back to the plain
  // name: 13/15 takes text 1900 at level 4 but reads "Item 13/15" at level 5. Fallbacks differ by
  // kind, as 12/11 at level 8 asks for skill 0 instead. 14/11 at level 10 shows "+3" as part of
  // its special name, not the item's own level.
  const Case cases[] = {
      {kind(14, 72, 0), "Item 14/72 (1 day)"},
      {kind(14, 77, 2), "Item 14/77 (7 days)"},
      {kind(14, 72, 5), "Item 14/72 (30 days)"},
      {kind(14, 11, 4), "Item 14/11"},
      {kind(14, 11, 10), "T 115 +3"},
      {kind(14, 11, 13), "T 117"},
      {kind(13, 20, 0), "Item 13/20"},
      {kind(13, 20, 3), "T 929"},
      {kind(12, 11, 3), "Skill33 T 102"},
      {kind(12, 11, 8), "Skill0 T 102"},
      {kind(12, 11, 9), "Skill29 T 102"},
      {kind(13, 15, 4), "T 1900 Item 13/15"},
      {kind(13, 15, 5), "Item 13/15"},
      {kind(13, 31, 1), "Item 13/31 of T 1214"},
      {kind(13, 44, 1), "Golden Member (3 days)"},
      {kind(14, 171, 0), "Scroll of Taunt (1 day)"},
      {kind(13, 80, 9), "Rudav"},
      {kind(14, 170, 0), "Stat Reset"},
      {kind(14, 9, 0), "Item 14/9"},
      {kind(14, 9, 1), "T 108"},
      {kind(12, 73, 0), "Item 12/73"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(name(c.item), c.want) << int(c.item.group) << "/" << c.item.index << " +" << int(c.item.level);

  // The transformation ring names a monster by its display name (empty while the names are
  // placeholders).
  const auto monster = orv::monsters::monster_info(14);
  // Built from the monster's current name, so the check holds for an empty one too, giving " T
  // 103".
  EXPECT_EQ(name(kind(13, 10, 2)), std::string(monster->name) + " T 103");
  EXPECT_EQ(name(kind(13, 10, 6)), "Item 13/10");
}

TEST(ItemName, ExcellentVariantsAndAncientPrefix) {
  Item fenrir = kind(13, 37);
  // 0x42 is 64 + 2; with bit 6 ignored, 2 remains and selects text 1864. The raw source is used,
  // hence three spaces in the result: one joining space and two from the text.
  fenrir.excellent = 0x42;  // bit 6 is not looked at
  EXPECT_EQ(name(fenrir), "Item 13/37   T\t1864  ") << "this text is taken as it is";
  // 3 sets bits 0 and 1 together, which matches no single variant, so no text is added.
  fenrir.excellent = 3;
  EXPECT_EQ(name(fenrir), "Item 13/37");

  Item ancient = kind(1, 2);
  ancient.ancient_set = 1;
  EXPECT_EQ(name(ancient), "Warden Item 1/2");
  EXPECT_EQ(display(ancient).colour, kGreen);
  // Set 255 has no record, so both the prefix and the green colour are dropped, although
  // ancient_set is not zero.
  ancient.ancient_set = 2;  // the second tier's set number is 255
  EXPECT_EQ(name(ancient), "Item 1/2");
  EXPECT_EQ(display(ancient).colour, kGrey);
  EXPECT_EQ(item_name(ancient, NameSources{}), "Item 1/2") << "no set tables, no prefix";
}

TEST(ItemDisplayName, LevelSuffix) {
  EXPECT_EQ(display(kind(0, 0, 9)).text, "Item 0/0 +9");
  EXPECT_EQ(display(kind(0, 0, 0)).text, "Item 0/0");
  EXPECT_EQ(display(kind(14, 72, 5)).text, "Item 14/72 (30 days)") << "a special name takes no level";
  EXPECT_EQ(display(kind(14, 11, 4)).text, "Item 14/11") << "this kind never shows a level";
  EXPECT_EQ(display(kind(14, 25, 3)).text, "Item 14/25");
  EXPECT_EQ(display(kind(13, 20, 5)).text, "Item 13/20");
  EXPECT_EQ(display(kind(14, 12, 5)).text, "Item 14/12 +5");
}

TEST(ItemDisplayName, ColourRules) {
  // Takes the item by value, so each row changes its own copy.
  auto with = [](Item item, auto change) {
    change(item);
    return item;
  };
  struct Case {
    Item item;
    Rgb8 want;
    const char* what;
  };
  // The rows pin down which rule wins. A fixed colour beats excellent (14/13), a special weapon's
  // purple beats excellent (5/10 with 0x3F), and excellent beats level 9. Level 9 stays gold with
  // luck, yet skill turns level 4 from amber to blue. Only the low six excellent bits count, so
  // 0xC0 leaves a level 0 item grey.
  const Case cases[] = {
      {kind(0, 0, 0), kGrey, "level 0"},
      {kind(0, 0, 1), kLight, "level 1"},
      {kind(0, 0, 2), kLight, "level 2"},
      {kind(0, 0, 4), kAmber, "level 4"},
      {with(kind(0, 0, 4), [](Item& i) { i.skill = true; }), kBlue, "level 4 with skill"},
      {with(kind(0, 0, 0), [](Item& i) { i.option = 1; }), kBlue, "option"},
      {with(kind(0, 0, 3), [](Item& i) { i.luck = true; }), kBlue, "luck"},
      {kind(0, 0, 5), kBlue, "level 5"},
      {with(kind(0, 0, 9), [](Item& i) { i.luck = true; }), kGold, "level 9 with luck"},
      {with(kind(1, 0, 9), [](Item& i) { i.excellent = 0x01; }), kExcellent, "excellent beats level"},
      {with(kind(1, 0, 0), [](Item& i) { i.excellent = 0xC0; }), kGrey, "bits 6 and 7 are not excellent"},
      {kind(0, 19, 0), kPurple, "special weapon"},
      {with(kind(5, 10, 0), [](Item& i) { i.excellent = 0x3F; }), kPurple, "special weapon, excellent"},
      {with(kind(12, 3, 0), [](Item& i) { i.excellent = 0x01; }), kGrey, "wing whose bits are not excellent"},
      {with(kind(12, 51, 0), [](Item& i) { i.excellent = 0x01; }), kExcellent, "group 12 from 51 counts"},
      {with(kind(13, 30, 0), [](Item& i) { i.excellent = 0x01; }), kGrey, "13/30 bits do not count"},
      {with(kind(12, 48, 9), [](Item& i) { i.skill = true; }), kWhite, "fixed white"},
      {kind(14, 11, 0), kGold, "fixed gold"},
      {kind(13, 125, 0), kOrange, "fixed orange"},
      {with(kind(14, 13, 0), [](Item& i) { i.excellent = 0x01; }), kGold, "fixed colour beats excellent"},
  };
  for (const Case& c : cases) EXPECT_EQ(display(c.item).colour, c.want) << c.what;
}

TEST(ItemNameSuffixes, OptionWords) {
  Item sword = kind(0, 0, 9);
  sword.luck = true;
  EXPECT_EQ(item_name_suffixes(sword, kSources).text, "Item 0/0 +9 +Luck");
  sword.skill = true;
  // Words come in a fixed order, whichever field was set first, and an option of 2 still adds just
  // "+Option".
  sword.option = 2;
  EXPECT_EQ(item_name_suffixes(sword, kSources).text, "Item 0/0 +9 +Skill +Option +Luck");
  EXPECT_EQ(item_name_suffixes(sword, kSources).colour, kGold);

  Item scroll = kind(12, 48);
  scroll.skill = true;
  scroll.option = 1;
  EXPECT_EQ(item_name_suffixes(scroll, kSources).text, "Item 12/48") << "fixed colours take no words";
}

TEST(SpecialItemColour, Table) {
  // The same index means different things in different groups: 12/15 is gold but 0/15 has no fixed
  // colour. 14/110 and 14/111 sit side by side with different answers, so a range drawn too wide
  // fails.
  EXPECT_EQ(special_item_colour(12, 15), kGold);
  EXPECT_EQ(special_item_colour(12, 143), kGold);
  EXPECT_EQ(special_item_colour(12, 130), kOrange);
  EXPECT_EQ(special_item_colour(12, 35), kWhite);
  EXPECT_EQ(special_item_colour(13, 51), kGold);
  EXPECT_EQ(special_item_colour(14, 111), kGold);
  EXPECT_EQ(special_item_colour(14, 110), std::nullopt);
  EXPECT_EQ(special_item_colour(14, 90), kOrange);
  EXPECT_EQ(special_item_colour(0, 15), std::nullopt);
}

TEST(ItemName, WithoutInstalledSources) {
  // Nothing installed: game texts are empty and the name still forms.
  EXPECT_EQ(item_name(kind(14, 11, 10), NameSources{}), " +3");
  // The short form uses the process-wide sources, so this relies on no name being installed for
  // 0/0.
  EXPECT_EQ(item_name(kind(0, 0)), "Item 0/0");
}

}  // namespace
