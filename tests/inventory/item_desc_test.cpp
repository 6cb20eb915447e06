// Item descriptions on made-up kinds: titles and option rows, the requirement, price, set and pet
// rows, the builder's order with its harmony and durability rules, and the rows of particular
// kinds. Game texts read "N:" and what was filled in (texts_env.cpp).
#include "inventory/item_desc.hpp"

#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "trade_core/prices.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv::inventory {
namespace {

using items::Item;
using items::ItemDef;

// Expected rows are built through the same text lookup as the code under test, so the cases pin
// text numbers and filled values, not wording.
std::string t(std::uint32_t n, std::initializer_list<item_info::TextArg> args = {}) {
  return item_info::game_text_fmt(n, args);
}
std::string T(std::uint32_t n) { return item_info::game_text(n); }
// Takes the colour before the font, while DescRow itself holds the font first. So row(x, 3, 1) is
// colour 3 in font 1, and a DescRow written out by hand needs the other order.
DescRow row(std::string text, std::uint8_t colour = 0, std::uint8_t font = 0) { return {std::move(text), font, colour}; }
// A default row is the empty line between blocks; the run checks compare it like any other row.
const DescRow kGap{};

// The durability of 12 is what later cases see as "12 of 32" on a sword or as a count of 12
// arrows. Fields not set here keep the defaults of Item.
Item thing(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = 12;
  return it;
}

// Every kind has a plain definition but (9, 99) and (14, 170); a few carry numbers.
std::optional<ItemDef> desc_def(std::uint8_t g, std::uint16_t i) {
  // These two kinds lead item_description into its short forms: one has no rows of its own, the
  // other has special rows.
  if ((g == 9 && i == 99) || (g == 14 && i == 170)) return std::nullopt;
  ItemDef d;
  // Commas, not semicolons, join the assignments, so that each if covers its whole line.
  if (g == 0 && i == 1) d.damage_min = 10, d.damage_max = 20, d.level = 20, d.durability = 30, d.attack_speed = 20;
  if (g == 3 && i == 1) d.damage_min = 20, d.damage_max = 30, d.level = 30, d.durability = 40, d.two_handed = true;
  if (g == 12 && i == 3) d.damage_min = 10, d.damage_max = 15, d.defense = 20, d.defense_rate = 5, d.level = 50;
  if ((g == 10 || g == 8) && i == 1) d.defense = 5, d.level = 10, d.durability = 20;
  if (g == 0 && i == 9) d.skill = 30;
  if (g == 0 && i == 8) d.skill = 49;
  if (g == 4 && i == 7) d.durability = 1;
  return d;
}

// The fields are the definition lookup, the item sets, the harmony table and the bytes of the
// added options; the last three are absent here.
DescTables plain_tables() { return {&desc_def, nullptr, nullptr, {}}; }

// Keeps only the texts, but an empty group stays as an empty list, so "one empty group" and "no
// group" remain different results.
std::vector<std::vector<std::string>> texts(const std::vector<DescRows>& groups) {
  std::vector<std::vector<std::string>> out;
  for (const DescRows& g : groups) {
    out.emplace_back();
    for (const DescRow& r : g) out.back().push_back(r.text);
  }
  return out;
}

// Whether `part` stands in `rows` as a run, in order.
bool has_run(const DescRows& rows, const DescRows& part) {
  // The rows of part must be adjacent, with equal text, colour and font; a row in between breaks
  // the run.
  return std::search(rows.begin(), rows.end(), part.begin(), part.end()) != rows.end();
}
bool has_text(const DescRows& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(), [&](const DescRow& r) { return r.text == text; });
}
// Gives rows.size() when the text is absent, so check the result before indexing with it.
std::size_t index_of(const DescRows& rows, const std::string& text) {
  return static_cast<std::size_t>(std::find_if(rows.begin(), rows.end(), [&](const DescRow& r) { return r.text == text; }) -
                                  rows.begin());
}
// Takes the first row with this text. An absent row gives nullopt, which differs from colour 0, so
// a colour check also proves that the row is there.
std::optional<std::uint8_t> colour_of(const DescRows& rows, const std::string& text) {
  const std::size_t at = index_of(rows, text);
  if (at == rows.size()) return std::nullopt;
  return rows[at].colour;
}

TEST(ItemTitles, ExcellentPrefixAndShortNames) {
  Item sword = thing(0, 1, 3);
  const std::string name = items::item_display_name(sword).text;
  EXPECT_EQ(item_title(sword), name);
  EXPECT_EQ(short_item_name(sword), name);
  sword.excellent = 0x01;
  EXPECT_EQ(item_title(sword), "Excellent " + name);
  EXPECT_EQ(short_item_name(sword), "Exc. " + name);
  // These kinds carry all six bits and still get no prefix. The loop variable is a copy on
  // purpose, since the list's elements are const.
  for (Item plain : {thing(0, 19), thing(14, 11), thing(12, 36), thing(13, 30)}) {
    plain.excellent = 0x3F;
    EXPECT_EQ(item_title(plain), items::item_display_name(plain).text) << int(plain.group) << "/" << plain.index;
  }
}

TEST(ItemOptionRows, GroupsInTheirOrder) {
  auto with = [](Item it, std::uint8_t excellent, bool luck, std::uint8_t option) {
    it.excellent = excellent;
    it.luck = luck;
    it.option = option;
    return it;
  };
  using Groups = std::vector<std::vector<std::string>>;
  struct Case {
    const char* what;
    Item item;
    Groups want;
  };
  // Each inner brace is one group. Bits are read from 5 down to 0 on weapons and armour: 0x21 has
  // bits 5 and 0 and gives 622 before 627. An empty want means that no group at all is made.
  const Case cases[] = {
      {"luck", with(thing(0, 1), 0, true, 0), {{t(87), t(94)}}},
      {"arrows take no luck", with(thing(4, 7), 0, true, 0), {}},
      {"weapon options, bit 5 down to 0", with(thing(0, 1), 0x3F, false, 0),
       {{t(628)}, {t(629)}, {t(630, {2})}, {t(633, {7})}, {t(634)}, {t(635)}}},
      {"armour: bit 0 says 40%", with(thing(8, 1), 0x21, false, 0), {{t(622)}, {"627: 40% of 40%"}}},
      {"the additional option, twice for some swords", with(thing(0, 21), 0, false, 1), {{t(88, {4}), t(89, {4})}}},
      {"a pendant's own bits, then its option", with(thing(13, 3), 0, false, 5), {{t(744, {5})}, {t(633, {5})}}},
      {"wings' own list, no excellent rows", with(thing(12, 36), 0x05, false, 0), {{t(742, {5})}, {t(1674, {5})}}},
      {"own list with levels", with(thing(13, 30, 2), 0x09, false, 0), {{t(740, {60})}, {t(954, {20})}}},
      {"a ring at level 1", thing(13, 20, 1), {}},
      {"a ring at level 3", thing(13, 20, 3), {{t(632, {10})}, {t(630, {10})}, {t(633, {10})}}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(item_option_rows(c.item, 0, {})), c.want) << c.what;

  // The skill flag decides whether the skill counts at all. With it set, even a skill without a
  // text leaves an empty group behind, and the heading takes colour 1 because a group exists.
  Item skilled = thing(0, 9);
  skilled.skill = true;
  EXPECT_EQ(texts(item_option_rows(skilled, 30, {})), Groups{{}}) << "an unknown skill: an empty group";
  EXPECT_EQ(item_heading(skilled, plain_tables()).colour, 1) << "which still counts for the name's colour";
  skilled.skill = false;
  EXPECT_EQ(item_heading(skilled, plain_tables()), row(item_title(skilled), 0, 1));
  Item staff = thing(0, 8);
  staff.skill = true;
  // The callback returns the skill's number plus one, so the 50 in the row shows that the value
  // was asked for with skill 49 and not taken from elsewhere.
  const auto rows = item_option_rows(staff, 49, [](std::uint16_t s) { return static_cast<std::uint16_t>(s + 1); });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (DescRows{row(t(745, {50}), 1), row(t(179), 7)}));
}

TEST(RequirementRows, ShownValueReductionAndLack) {
  struct Case {
    std::uint16_t required, reduction, hero;
    DescRows want;
  };
  // The shown value is the requirement less its reduction. For 100 less 20, a hero with 80 meets
  // it and the row turns 3; one with 70 lacks 10, so it turns 2 and a row with the 10 follows. A
  // reduction larger than the requirement stops at 0 instead of wrapping the unsigned number, and
  // a requirement of 0 makes no row.
  const Case cases[] = {
      {0, 0, 0, {}},
      {100, 0, 100, {row(t(73, {100}))}},
      {100, 20, 80, {row(t(73, {80}), 3)}},
      {100, 20, 70, {row(t(73, {80}), 2), row(t(74, {10}), 2)}},
      {10, 20, 0, {row(t(73, {0}), 3)}},
  };
  for (const Case& c : cases) {
    DescRows rows;
    requirement_rows(rows, 73, c.required, c.reduction, c.hero);
    EXPECT_EQ(rows, c.want) << c.required << " - " << c.reduction << " for " << c.hero;
  }
}

TEST(SpecialItemRows, FixedAndKeyedTextsOfTheFourKinds) {
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    DescRows want;
  };
  // The last two cases swap the groups of kinds that do have rows, so the index alone must not be
  // enough to find a text.
  const Case cases[] = {
      {13, 145, {row("A Golden Tarn may come while you hunt"), row("Only you and your party can hit it")}},
      {14, 170,
       {row("Puts Strength, Agility, Vitality, Energy and Command back"),
        row("to their start: the points come back to spend again.")}},
      {14, 171, {row("Monsters near you go for you before your party"), row("Works on top of your other boosts")}},
      {14, 172, {row("Clears your PK status, whatever your kills.")}},
      {14, 145, {}},
      {13, 170, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(special_item_rows(c.group, c.index), c.want) << int{c.group} << "/" << c.index;
}

// The value source is set as a plain function, so the amount it returns is kept in a global that
// the cases change between calls.
std::int64_t g_value = 0;
std::int64_t fixed_value(const Item&, bool selling) { return selling ? g_value / 3 : g_value; }

TEST(PriceRows, ModesAndColours) {
  // The source is shared state: it stays in force until the reset at the end of the test, which
  // keeps these values out of the other tests.
  set_item_value_source(&fixed_value);
  const Item sword = thing(0, 1);
  g_value = 1000;
  // Mode 0 takes the value from the source and adds the third field as a percentage: 1000 and 7%
  // make 1,070, shown beside the plain 1,000. The colour is passed through.
  EXPECT_EQ(price_rows(sword, {0, 0, 7}, 4), (DescRows{row(t(1620, {"1,070", "1,000"}), 4), kGap}));
  g_value = -5;
  // A negative value is shown as 0 in both places.
  EXPECT_EQ(price_rows(sword, {0, 0, 7}, 4)[0].text, t(1620, {"0", "0"}));
  // Mode 1 starts from the amount in the price itself, not from the source, which still holds -5:
  // 2000 and 50% make 3,000.
  EXPECT_EQ(price_rows(sword, {1, 2000, 50}, 0)[0].text, t(1620, {"3,000", "2,000"}));
  g_value = 2400;  // sells for 800
  // Mode 2 shows the selling value, here limited to the third field: 800 is cut to 500.
  EXPECT_EQ(price_rows(sword, {2, 1, 500}, 0)[0].text, t(63, {"500"}));
  EXPECT_EQ(price_rows(sword, {2, 0x100, 500}, 0)[0].text, t(63, {"800"})) << "the cap flag is the low byte";
  struct Listed {
    std::uint32_t amount, currency;
    std::uint8_t colour;
  };
  // Mode 3 shows a listed amount. In currency 0 the colour goes with the size of the amount; the
  // other two currencies get colour 3 for 5 as well as for 20,000,000.
  for (const Listed l : {Listed{99'999, 0, 0}, Listed{150'000, 0, 4}, Listed{1'500'000, 0, 3}, Listed{15'000'000, 0, 2},
                         Listed{5, 1, 3}, Listed{20'000'000, 2, 3}}) {
    EXPECT_EQ(price_rows(sword, {3, l.amount, l.currency}, 0),
              (DescRows{row(t(63, {trade::price_text(static_cast<std::uint8_t>(l.currency), l.amount)}), l.colour, 1), kGap}))
        << l.amount;
  }
  // For kind (13, 20) the item's level decides whether a listed price is shown: none at level 2,
  // one at level 0.
  EXPECT_TRUE(price_rows(thing(13, 20, 2), {3, 10, 0}, 0).empty());
  EXPECT_FALSE(price_rows(thing(13, 20, 0), {3, 10, 0}, 0).empty());
  EXPECT_TRUE(price_rows(thing(14, 11), {3, 10, 0}, 0).empty());
  set_item_value_source(nullptr);
}

TEST(SetOptionRows, TiersLitByThePiecesWorn) {
  items::ItemSets sets;
  sets.types.assign(items::kSetTypeRecords, {0, 0});
  sets.sets.resize(4);
  // Five kinds point to set 3, but the set counts as full with the four pieces given below.
  for (std::uint8_t g = 7; g <= 11; ++g) sets.types[items::item_kind_key(g, 2)] = {3, 0};
  items::ItemSet& set = sets.sets[3];
  set.pieces = 4;
  set.tiers[0] = {{0, 5}};
  set.tiers[1] = {{8, 6}, {30, 1}};  // code 30 names no option
  set.tiers[2] = {{22, 7}};
  set.tiers[3] = {{1, 99}};          // a fourth tier is never shown
  set.full = {{7, 9}, {23, 2}};
  const DescTables tables{&desc_def, &sets, nullptr, {}};
  auto piece = [](std::uint8_t group) {
    Item it = thing(group, 2);
    it.ancient_set = 1;
    return it;
  };
  // Three pieces are worn. The one being described, group 10, is not among them and must not be
  // counted until it is pushed below.
  std::vector<item_info::ItemSlot> worn = {{2, piece(7)}, {3, piece(8)}, {4, piece(9)}};
  const std::string head = item_info::game_text(1089) + " " + item_info::game_text(159);
  // The layout is the same in all the results and only the colours differ, so unlit options are
  // still listed. Colour 5 marks what is not in force.
  auto rows_with = [&](std::uint8_t tier1, std::uint8_t tier2, std::uint8_t tier3, std::uint8_t full) {
    return DescRows{kGap,    row(head, 3),           kGap,
                    kGap,    row(t(950, {5}), tier1), row(t(957, {6}), tier2),
                    row(t(984, {7}), tier3), row(t(632, {9}), full), row(t(983, {2}), full),
                    kGap,    kGap,                   kGap};
  };
  // Three worn pieces light the first two tiers; the third tier and the full set need the fourth
  // piece.
  EXPECT_EQ(set_option_rows(piece(10), worn, true, tables), rows_with(1, 1, 5, 5));
  worn.push_back({5, piece(10)});
  EXPECT_EQ(set_option_rows(piece(10), worn, true, tables), rows_with(1, 1, 1, 3));
  // The flag overrides the count: all rows go back to 5 although four pieces are worn.
  EXPECT_EQ(set_option_rows(piece(10), worn, false, tables), rows_with(5, 5, 5, 5));
  EXPECT_TRUE(set_option_rows(thing(10, 2), worn, true, tables).empty()) << "not an ancient copy";
}

TEST(PetDescription, HorseAndRaven) {
  canvas::Stats hero;
  hero.level = 300, hero.command = 400, hero.agility = 100, hero.class_code = 5;
  Item horse = thing(13, 4);
  // The third argument is the pet's state, here level 10 and life 60, which reappear in rows 368
  // and 70.
  const DescRows priced = pet_description(horse, hero, {1, 0, 10, 60}, {0, 0, 0}, {});
  ASSERT_GE(priced.size(), 2u);
  EXPECT_EQ(priced[0], row(t(63, {"6,666,600"}), 0, 1));
  EXPECT_EQ(priced[1], kGap);
  // With n one above the pet's level, the experience figure equals 100 * (10 + n) * n * n * n: at
  // level 10 that is 100 * 21 * 1331 = 2,795,100. At level 0 it is 1,100, as checked further down.
  EXPECT_TRUE(has_run(priced, {row(T(1187), 1, 1), kGap, kGap, row(t(201, {0, 1100 * 11 * 11 * 11 + 100 * 10 * 1331})),
                               row(T(368) + " : 10"), row(t(70, {60})), row(t(76, {238}))}));
  EXPECT_TRUE(has_run(priced, {kGap, row(t(61, {T(24)}), 0), row(t(959, {5 + 20 + 5}), 1), row(t(744, {20}), 1),
                               row(t(1188, {2}), 1)}));

  const DescRows raven = pet_description(thing(13, 5), hero, {1, 0, 10, 60}, {-1, 0, 0}, {});
  EXPECT_EQ(raven[0], row(T(1214), 1, 1)) << "price kind -1: no price";
  EXPECT_TRUE(has_run(raven, {row(t(203, {380, 450, 1010})), row(t(64, {36})), row(t(70, {60})), row(t(698, {335}))}));
  EXPECT_EQ(raven.back(), row(t(61, {T(24)}), 0));

  hero.class_code = 2;
  hero.level = 100;
  const DescRows unknown = pet_description(horse, hero, {2, 0, 0, 0}, {3, 5000, 0}, {});
  EXPECT_EQ(unknown[0].text, t(63, {"5,000"})) << "kind 3 lists its own price";
  EXPECT_FALSE(has_text(unknown, T(368) + " : 0")) << "no stats without their state";
  // The same horse for a hero of class 2: row 61 goes from colour 0 to 7, and the middle term of
  // row 959 falls from 20 to 0 along with the pet's level.
  EXPECT_TRUE(has_run(unknown, {kGap, row(t(61, {T(24)}), 7), row(t(959, {5 + 0 + 5}), 1)}));
  const DescRows young = pet_description(horse, hero, {1, 0, 0, 0}, {0, 0, 0}, {});
  EXPECT_TRUE(has_text(young, t(201, {0, 1100})));
  // The required level is 218 for a pet of level 0 and 238 for one of level 10, above. A hero of
  // level 100 lacks 118, so both rows turn 2.
  EXPECT_TRUE(has_run(young, {row(t(76, {218}), 2), row(t(74, {118}), 2)}));
}

TEST(ItemDescription, ShortFormsAndOrder) {
  const canvas::Stats hero;
  const DescTables tables = plain_tables();
  const DescRows unknown = item_description(thing(9, 99), hero, {}, {}, false, {}, tables);
  EXPECT_EQ(unknown, (DescRows{kGap, item_heading(thing(9, 99), tables), kGap}));
  const DescRows special = item_description(thing(14, 170), hero, {}, {}, false, {}, tables);
  EXPECT_EQ(special.size(), 5u) << "gap, heading, gap and the two special rows";
  // A pet kind is handed over whole: the result equals that of pet_description, without this
  // builder's heading.
  EXPECT_EQ(item_description(thing(13, 5), hero, {}, {}, false, {}, tables),
            pet_description(thing(13, 5), hero, {}, {}, {}));

  Item sword = thing(0, 1, 2);
  const DescRows rows = item_description(sword, hero, {}, {}, false, {}, tables);
  EXPECT_EQ(rows[0], kGap);
  EXPECT_EQ(rows[1], row(item_title(sword), 0, 1));
  // Each item level adds 3 to both ends of the damage, so 10 ~ 20 becomes 16 ~ 26 at level 2. The
  // most durability rises too, from 30 to 32, while 12 is what thing sets.
  EXPECT_TRUE(has_run(rows, {row(T(40) + ": 16 ~ 26"), row(t(64, {20})), row(t(71, {12, 32}))}));
  const DescRows priced = item_description(sword, hero, {{}, {3, 10, 0}, 1}, {}, false, {}, tables);
  EXPECT_EQ(priced.size(), rows.size() + 2) << "a price mode adds the price and its gap before the title";
  EXPECT_EQ(priced[1].text, t(63, {"10"}));
}

TEST(ItemDescription, HarmonyRaisesTheDamageOnceInForce) {
  item_info::HarmonyTable harmony;
  item_info::HarmonyOption both;
  both.name = "Both ends";
  both.values[3] = 7;
  // Weapon options sit one place below their kind, so kind 5 is read from entry 4; values is
  // indexed by the harmony level.
  harmony[4] = both;  // weapons, kind 5
  item_info::HarmonyOption big;
  big.name = "Low end";
  big.values[3] = 40;
  harmony[0] = big;  // weapons, kind 1: only the low value
  const DescTables tables{&desc_def, nullptr, &harmony, {}};
  const canvas::Stats hero;
  Item spear = thing(3, 1, 3);  // 29 ~ 39 at level 3
  spear.harmony_kind = 5;
  spear.harmony_level = 3;
  DescRows rows = item_description(spear, hero, {}, {}, false, {}, tables);
  // 29 ~ 39 raised by 7 at both ends; colour 3 marks the raised range.
  EXPECT_TRUE(has_text(rows, T(41) + ": 36 ~ 46"));
  EXPECT_EQ(colour_of(rows, T(41) + ": 36 ~ 46"), 3);
  EXPECT_TRUE(has_run(rows, {kGap, row("Both ends +7", 3, 1), kGap}));

  spear.level = 2;  // below its harmony level: the plain range and a grey harmony row
  rows = item_description(spear, hero, {}, {}, false, {}, tables);
  EXPECT_EQ(colour_of(rows, T(41) + ": 26 ~ 36"), 0);
  EXPECT_TRUE(has_text(rows, "Both ends +7"));
  EXPECT_EQ(colour_of(rows, "Both ends +7"), 5);

  spear.level = 3;
  spear.harmony_kind = 1;
  rows = item_description(spear, hero, {}, {}, false, {}, tables);
  // 29 + 40 would be 69, so the low value is cut to 39.
  EXPECT_TRUE(has_text(rows, T(41) + ": 39 ~ 39")) << "the low value never passes the high one";
}

TEST(ItemDescription, KindRulesOfTheBuilder) {
  const canvas::Stats hero;
  const DescTables tables = plain_tables();
  auto describe = [&](const Item& it) { return item_description(it, hero, {}, {}, false, {}, tables); };

  Item wings = thing(12, 3);
  wings.excellent = 0x3F;
  DescRows rows = describe(wings);
  EXPECT_TRUE(has_text(rows, T(40) + ": 10 ~ 15")) << "no excellent gain for these wings";
  EXPECT_EQ(colour_of(rows, T(40) + ": 10 ~ 15"), 1) << "but the colour of the raw bits";
  EXPECT_EQ(colour_of(rows, t(67, {5})), 1);

  rows = describe(thing(12, 0, 3));
  EXPECT_TRUE(has_run(rows, {row(t(577, {18})), row(t(578, {18})), row(t(579))}));

  Item arrows = thing(4, 7, 2);
  rows = describe(arrows);
  // Arrows show their durability alone as a count, in row 69, where the sword has row 71 with both
  // the current and the highest value.
  EXPECT_TRUE(has_run(rows, {row(t(69, {12})), row(t(577, {5}), 1), row(t(88, {1}), 1)}));

  // Row 93 begins between item levels 4 and 5 for this kind.
  EXPECT_FALSE(has_text(describe(thing(10, 1, 4)), t(93)));
  EXPECT_TRUE(has_run(describe(thing(10, 1, 5)), {kGap, row(t(93), 1, 1)}));

  Item scroll = thing(14, 75);
  rows = describe(scroll);
  const std::size_t boost = index_of(rows, "Wizardry +20%, down to +10% at level 220 (monsters only, no PvP)");
  // index_of gives the size when the text is missing, so this stops the test before the next line
  // reads past the end.
  ASSERT_LT(boost + 1, rows.size());
  EXPECT_EQ(rows[boost + 1].text, "One scroll at a time: it replaces the one on you");

  std::vector<std::string> base;
  for (const DescRow& r : describe(thing(0, 1))) base.push_back(r.text);
  EXPECT_EQ(item_desc_extra_line(hero, base, thing(0, 1), tables), std::nullopt);
  Item lucky = thing(0, 1);
  lucky.luck = true;
  // Luck brings the texts 87 and 94, as in the option rows above; the one line reported is 94.
  EXPECT_EQ(item_desc_extra_line(hero, base, lucky, tables), t(94));
  // Rows are told apart by their text: base texts that hold every text of the variant leave nothing.
  for (const DescRow& r : describe(lucky)) base.push_back(r.text);
  EXPECT_EQ(item_desc_extra_line(hero, base, lucky, tables), std::nullopt);
}

// Kinds with the figures the magic, resistance, requirement and option-block rules read.
std::optional<ItemDef> figures_def(std::uint8_t g, std::uint16_t i) {
  // Every kind gets a definition here, so none of these cases can fall into the short form for
  // undefined kinds.
  ItemDef d;
  if (g == 5 && i == 7) d.magic_power = 40, d.level = 40, d.req_agility = 100;
  if (g == 5 && i == 21) d.magic_power = 30;
  if (g == 2 && i == 9) d.level = 30;
  if (g == 0 && i == 2) d.req_strength = 100;
  if (g == 9 && i == 2) d.resistances[1] = 1, d.resistances[4] = 1;
  if (g == 13 && i == 9) d.resistances[0] = 1;
  if (g == 13 && i == 8) d.bonus_stat = 3;
  return d;
}

TEST(ItemDescription, MagicResistancesReductionsAndTheOptionBlock) {
  canvas::Stats hero;
  hero.strength = 100;
  hero.agility = 150;  // above the staff's 136, so its reduced row is gold, not lacking
  item_info::HarmonyTable harmony;
  item_info::HarmonyOption weaker;
  weaker.name = "Less strength";
  weaker.values[0] = 5;
  harmony[2] = weaker;  // weapons, kind 3: the strength requirement
  item_info::HarmonyOption nimbler;
  nimbler.name = "Less agility";
  nimbler.values[0] = 4;
  harmony[12] = nimbler;  // staves, kind 3: the agility requirement
  // A record is 16 bytes, so index 2 of group 0 starts at byte 32, and 48 bytes are just enough to
  // hold it whole.
  std::vector<std::uint8_t> add_options(32 + 16, 0);
  add_options[32] = 2, add_options[34] = 7, add_options[36] = 9;  // (0, 2): kind 2 value 7, kind 9 (none)
  const DescTables tables{&figures_def, nullptr, &harmony, add_options};
  auto describe = [&](const Item& it) { return item_description(it, hero, {}, {}, false, {}, tables); };

  Item staff = thing(5, 7);
  EXPECT_TRUE(has_run(describe(staff), {kGap, row(t(79, {20}), 1, 1)})) << "40 / 2";
  staff.excellent = 1;
  // (40 + 25) / 2 is 32.5, shown as 32.
  EXPECT_TRUE(has_run(describe(staff), {kGap, row(t(79, {32}), 1, 1)})) << "the fixed 25 in place of the excellent gain";
  EXPECT_TRUE(has_run(describe(thing(5, 21, 2)), {kGap, row(t(1691, {22}), 1, 1)})) << "(30 + 6) / 2 + 4";
  EXPECT_TRUE(has_run(describe(thing(2, 9, 3)), {kGap, row(t(1234, {0}), 1, 1)})) << "no magic value: 0";

  // The place in resistances picks the name, counted from text 48: entries 1 and 4 give 49 and 52.
  // This kind shows its level plus one, so 3 at level 2, while kind (13, 9) below shows 2.
  EXPECT_TRUE(has_run(describe(thing(9, 2, 2)), {row(t(72, {T(49), 3})), row(t(72, {T(52), 3}))}));
  EXPECT_TRUE(has_text(describe(thing(13, 9, 2)), t(72, {T(48), 2}))) << "shown with the item level itself";

  Item sword = thing(0, 2);
  sword.harmony_kind = 3;
  sword.add_option = true;
  const DescRows rows = describe(sword);
  // Requirements here fit figure * kind level * 3 / 100 + 20. The sword's kind level is 0, which
  // leaves 20; the staff has 100 * 40 * 3 / 100 + 20 = 140.
  EXPECT_EQ(colour_of(rows, t(73, {15})), 3) << "20 less the harmony's 5";
  // The second added option, kind 9, makes no row: nothing but the two gaps stands between the row
  // for 7 and the harmony row.
  EXPECT_TRUE(has_run(rows, {kGap, row(t(2185, {7}), 11, 1), kGap, kGap, row("Less strength +5", 3, 1), kGap}));
  Item light = thing(5, 7);
  light.harmony_kind = 3;
  EXPECT_EQ(colour_of(describe(light), t(75, {136})), 3) << "140 less the harmony's 4";

  Item pendant = thing(13, 8);
  pendant.ancient_bonus = 2;
  EXPECT_TRUE(has_run(describe(pendant), {row(t(988, {10}), 1), row(t(1165), 1)}));
}

TEST(KindRows, TablesFruitsBundlesAndCounts) {
  canvas::Stats hero;
  // body_rows appends to what it is given, so each call starts from an empty list.
  auto body = [&](const Item& it) {
    DescRows rows;
    body_rows(rows, it, hero);
    return rows;
  };
  hero.level = 300, hero.class_code = 1;
  DescRows b = body(thing(13, 29));
  ASSERT_EQ(b.size(), 9u);
  // Row 6 is lit because the hero's level lies in its range. Class 4 below lights the same row at
  // 280, since its range starts there instead of at 300.
  EXPECT_EQ(b[6], row(std::string(8, ' ') + "6" + std::string(13, ' ') + "300~400" + std::string(5, ' ') + "650,000", 9));
  EXPECT_EQ(b[5].colour, 0);
  hero.level = 280, hero.class_code = 4;
  b = body(thing(13, 29));
  EXPECT_EQ(b[6].colour, 9);
  // The range starts at column 22: 8 blanks, the digit and 13 blanks.
  EXPECT_EQ(b[6].text.substr(22, 7), "280~400");

  hero.level = 10, hero.class_code = 1;
  DescRows a = body(thing(14, 28, 3));
  EXPECT_EQ(a[3].colour, 9) << "the item's level lights its row";
  EXPECT_EQ(a[3].text, std::string(8, ' ') + "3" + std::string(13, ' ') + "181~400");
  EXPECT_EQ(a.back(), row(t(1123, {40}), 7)) << "the hero is below the first level";

  Item stone = thing(14, 29);
  stone.durability = 5;
  // The durability counts the collected pieces out of 5. At 5 the closing row changes to 1182; at
  // 3 row 1183 names the 2 still missing.
  EXPECT_EQ(body(stone), (DescRows{row(t(1181, {5, 5})), row(t(1182), 3)}));
  stone.durability = 3;
  EXPECT_EQ(body(stone)[1], row(t(1183, {2}), 3));

  EXPECT_EQ(body(thing(13, 15, 4)), (DescRows{row("Adds 1 to 3 " + T(1900) + " points."), row(t(61, {T(24)}))}));

  DescRows middle;
  middle_rows(middle, thing(12, 30, 2), plain_tables());
  EXPECT_EQ(middle, (DescRows{row(t(1819, {30, T(1806)})), row(t(1820))}));

  DescRows tail;
  tail_rows(tail, thing(13, 37), hero, {});
  EXPECT_EQ(tail, (DescRows{row(t(1928, {0}), 1), kGap, row(t(1920), 3), row(t(1929), 3)}));

  // A group takes 8192 bytes, which is 512 records of 16, so (14, 50) lies at 14 * 8192 + 50 * 16.
  // The table ends right after that record.
  std::vector<std::uint8_t> table(14 * 8192 + 50 * 16 + 16, 0);
  const std::size_t at = 14 * 8192 + 50 * 16;
  // Numbers are stored low byte first: 0x34 then 0x12 read as 0x1234.
  table[at] = 3, table[at + 2] = 0x34, table[at + 3] = 0x12, table[at + 4] = 8, table[at + 6] = 9;
  EXPECT_EQ(item_add_option(table, 14, 50), (AddOption{3, 0x1234, 8, 9}));
  // With 15 of the 16 bytes present the record is not read in part; the result is a default
  // AddOption.
  EXPECT_EQ(item_add_option(std::span(table).first(at + 15), 14, 50), AddOption{}) << "a record cut short";
  DescRows count;
  middle_rows(count, thing(14, 50), {&desc_def, nullptr, nullptr, table});
  EXPECT_EQ(count, (DescRows{row(t(961, {0x1234}), 9)}));
}

TEST(KindRows, HeadRowsAndTheBlocksByLevelOrExcellentBits) {
  canvas::Stats hero;
  hero.level = 100;
  // Only skills 22 and 24 get a value, and each a different one, so the 5 and the 9 in the rows
  // below show which skill was asked for.
  const SkillValue skill_value = [](std::uint16_t skill) { return static_cast<std::uint16_t>(skill == 22 ? 5 : skill == 24 ? 9 : 0); };
  auto head = [&](const Item& it) {
    DescRows rows;
    head_rows(rows, it, skill_value);
    return rows;
  };
  struct Case {
    const char* what;
    Item item;
    DescRows want;
  };
  const Case heads[] = {
      {"14/24", thing(14, 24), {row(t(730)), row(t(731), 2), row(t(732), 2)}},
      {"14/19", thing(14, 19), {row(t(638)), row(t(639))}},
      {"13/20 at level 2", thing(13, 20, 2), {row(t(924, {80})), row(t(731), 2), row(t(732), 2), row(t(733), 2)}},
      {"13/20 at level 3", thing(13, 20, 3), {row(t(926), 2)}},
      {"13/20 at level 4", thing(13, 20, 4), {}},
      {"13/38", thing(13, 38), {row(t(926), 2)}},
      {"13/47", thing(13, 47), {row(t(2259, {T(56)}), 1), row(t(2270), 1), kGap}},
      {"a sword", thing(0, 1), {}},
  };
  for (const Case& c : heads) EXPECT_EQ(head(c.item), c.want) << c.what;

  const DescRows tail_of_weapon = {row(t(628), 1), row(t(633, {7}), 1), row(t(634), 1), row(t(635), 1)};
  // Builds the whole expected block: the rows common to all three levels, with the range, speed
  // and requirements filled in, then the rows that differ by level, then the shared ending.
  auto weapon = [&](std::string damage, std::uint16_t speed, std::uint16_t strength, std::uint16_t agility, DescRows forms) {
    DescRows want = {row(t(730)), row(t(815), 7), kGap, row(std::move(damage)), row(t(64, {speed})),
                     row(t(73, {strength})), row(t(75, {agility})), kGap, row(t(87), 1), row(t(94), 1)};
    want.insert(want.end(), forms.begin(), forms.end());
    want.insert(want.end(), tail_of_weapon.begin(), tail_of_weapon.end());
    return want;
  };
  EXPECT_EQ(head(thing(13, 19, 0)), weapon(T(42) + ": 107 ~ 110", 20, 132, 32,
                                           {row(t(79, {53}), 1, 1), row(t(631), 1), row(t(632, {2}), 1)}));
  EXPECT_EQ(head(thing(13, 19, 1)), weapon(T(40) + ": 110 ~ 120", 35, 381, 149,
                                           {row(t(84, {5}), 1), row(t(629), 1), row(t(630, {2}), 1)}));
  EXPECT_EQ(head(thing(13, 19, 5)), weapon(T(41) + ": 120 ~ 140", 35, 140, 350,
                                           {row(t(86, {9}), 1), row(t(629), 1), row(t(630, {2}), 1)}));

  // The excellent bits choose the block for this kind. With none set, as in the test above, row
  // 1929 closes the list; it is absent for 2, 3 and 4.
  auto tail = [&](std::uint8_t excellent) {
    Item it = thing(13, 37);
    it.excellent = excellent;
    DescRows rows;
    tail_rows(rows, it, hero, {});
    return rows;
  };
  EXPECT_EQ(tail(4), (DescRows{row(t(1928, {0}), 1), row(t(1867, {50}), 1), row(t(1868, {50}), 1), row(t(1869, {8}), 1),
                               row(t(1870, {4}), 1), kGap, row(t(1871), 4), row(t(1872), 4), kGap, row(t(1920), 3)}));
  EXPECT_EQ(tail(2), (DescRows{row(t(1928, {0}), 1), row(t(1861, {10}), 1), row(t(579), 1), kGap, row(t(1920), 3)}));
  // The value 3 contains the bit that makes 2, yet it adds no rows: the value counts as a whole,
  // not bit by bit.
  EXPECT_EQ(tail(3), (DescRows{row(t(1928, {0}), 1), kGap, row(t(1920), 3)})) << "other bits add nothing";

  DescRows charm;
  body_rows(charm, thing(14, 7, 0), hero);
  EXPECT_EQ(charm, (DescRows{row(t(1417), 7), row(t(1418), 7), row(t(1419), 7)}));
  // Cleared because body_rows appends; otherwise the rows of level 0 would stand before those of
  // level 2.
  charm.clear();
  body_rows(charm, thing(14, 7, 2), hero);
  EXPECT_EQ(charm, (DescRows{row(t(1638), 7), row(t(1639), 7), row(t(1472), 7)}));
}

}  // namespace
}  // namespace orv::inventory
