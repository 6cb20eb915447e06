// Items from the web front's JSON objects; hostile or broken JSON never faults.
#include "web/item_json.hpp"

#include <gtest/gtest.h>

#include <random>

namespace orv::web {
namespace {

using items::Item;

// Kind (7, 2) belongs to "Warden" in tier 1 and "Grey Wolf's Pelt" in tier 2.
items::ItemSets json_fixture_sets() {
  items::ItemSets s;
  s.types.assign(items::kSetTypeRecords, {0, 0});
  s.sets.resize(items::kSetRecords);
  // The pair holds one index into sets for each tier, so tier 1 of kind (7, 2) leads to sets[5]
  // and tier 2 to sets[9].
  s.types[items::item_kind_key(7, 2)] = {5, 9};
  s.sets[5].name = "Warden";
  s.sets[9].name = "Grey Wolf's Pelt";
  return s;
}

std::optional<Item> parse(std::string_view text) {
  // Static, so the large tables are built once and not again for each of the thousands of calls
  // below.
  static const items::ItemSets sets = json_fixture_sets();
  return item_from_json_text(text, &sets);
}

TEST(ItemFromJson, PlainItem) {
  const auto item = parse(R"({"g": 7, "n": 2})");
  ASSERT_TRUE(item);
  Item expected;
  expected.group = 7;
  expected.index = 2;
  // Without a count the durability is 255, which has to be set here; the fields left alone are
  // expected at their defaults.
  expected.durability = 255;
  EXPECT_EQ(*item, expected);
}

// A stack's count comes from "count" for the kinds whose durability is their count; every other
// kind keeps 255, and a stack without a count too.
TEST(ItemFromJson, AStacksCountForTheKindsThatCount) {
  // Durability is one byte, so a count of 300 must be clamped to 255; a plain cast would leave 300
  // - 256 = 44. A clamped stack therefore looks the same as an item without a count.
  struct Case { const char* json; std::uint8_t durability; };
  for (Case c : {Case{R"({"g":14,"n":3,"count":10})", 10},             // healing potions
                 Case{R"({"g":4,"n":15,"count":300})", 255},            // arrows, clamped
                 Case{R"({"g":14,"n":38,"count":0})", 1},               // another kind that stacks, at least 1
                 Case{R"({"g":14,"n":21,"level":3,"count":4})", 4},
                 Case{R"({"g":14,"n":21,"level":1,"count":4})", 255},  // that kind counts at level 3 only
                 Case{R"({"g":0,"n":0,"count":10})", 255},             // a sword: its durability
                 Case{R"({"g":14,"n":3,"count":"10"})", 255},
                 Case{R"({"g":14,"n":3})", 255}}) {
    const auto item = parse(c.json);
    ASSERT_TRUE(item) << c.json;
    EXPECT_EQ(item->durability, c.durability) << c.json;
  }
}

TEST(ItemFromJson, NumbersAreClamped) {
  // The ranges are 0 to 255 for the group, 0 to 65535 for the index, 0 to 15 for the level and 0
  // to 7 for the option. Fractions are cut, so level 3.9 gives 3, and an optional field that is no
  // number gives 0. The clamp has to come before the conversion, as turning a double like 1e308
  // into an integer type that cannot hold it is undefined in C++.
  struct Case { const char* json; std::uint8_t group; std::uint16_t index; std::uint8_t level, option; };
  for (Case c : {Case{R"({"g":7,"n":2,"level":20,"option":9})", 7, 2, 15, 7},
                 Case{R"({"g":7,"n":2,"level":-3,"option":-1})", 7, 2, 0, 0},
                 Case{R"({"g":300,"n":70000,"level":3.9,"option":2.5})", 255, 65535, 3, 2},
                 Case{R"({"g":-5,"n":-1e300,"level":"12","option":null})", 0, 0, 0, 0},
                 Case{R"({"g":1e308,"n":1.5,"level":true})", 255, 1, 0, 0}}) {
    const auto item = parse(c.json);
    ASSERT_TRUE(item) << c.json;
    EXPECT_EQ(item->group, c.group) << c.json;
    EXPECT_EQ(item->index, c.index) << c.json;
    EXPECT_EQ(item->level, c.level) << c.json;
    EXPECT_EQ(item->option, c.option) << c.json;
  }
}

TEST(ItemFromJson, FlagsAndOptionBits) {
  // A number k from 1 to 8 sets bit k - 1, and both lists feed the same mask: 1 gives 0x01, 3
  // gives 0x04 and 2 gives 0x02, together 0x07. The 9, the 0 and the text "2" set nothing.
  auto item = parse(R"({"g":0,"n":1,"luck":true,"skill":1,"excellent":[1,3,9,0,"2",2.5],"wing":[2]})");
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->luck);
  EXPECT_FALSE(item->skill);  // not a boolean
  EXPECT_EQ(item->excellent, 0b0000'0111);  // 1, 3, 2.5 cut to 2, and the wing's 2
  // 8 is the highest number with a bit, 1 << 7 = 0x80. A "wing" that is an object and no list adds
  // nothing.
  item = parse(R"({"g":0,"n":1,"excellent":[8],"wing":{"a":1}})");
  EXPECT_EQ(item->excellent, 0x80);
}

TEST(ItemFromJson, AncientTierByName) {
  // Names are matched loosely: case, the apostrophe and the choice between space and hyphen make
  // no difference, so this text finds sets[9], the kind's tier 2.
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{"set":"grey wolfs-PELT","bonus":10}})")->ancient_set, 2);
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{"set":"grey wolfs-PELT","bonus":10}})")->ancient_bonus, 2);
  // A bonus of 10 gave 2 above, and 9.5 gives 1, so the value must not be rounded up before it is
  // compared.
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{"set":"Warden","bonus":9.5}})")->ancient_set, 1);
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{"set":"Warden","bonus":9.5}})")->ancient_bonus, 1);
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{"set":"Nobody"}})")->ancient_set, 1);  // no match: still 1
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{"set":"Nobody"}})")->ancient_bonus, 1);
  // Whatever stands under "ancient" makes the item ancient with tier 1 as the fallback, be it an
  // empty object or a bare number; null counts as absent and leaves both fields 0.
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":{}})")->ancient_set, 1);
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":5})")->ancient_set, 1);
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":null})")->ancient_set, 0);
  EXPECT_EQ(parse(R"({"g":7,"n":2,"ancient":null})")->ancient_bonus, 0);
  // Without set tables the tier is 1.
  EXPECT_EQ(item_from_json_text(R"({"g":7,"n":2,"ancient":{"set":"Grey Wolf's Pelt"}})", nullptr)->ancient_set, 1);
}

TEST(ItemFromJson, FirstOccurrenceOfAKeyCounts) {
  // The rule holds at both levels of nesting: level 3 wins over 9, the leading g over the trailing
  // 1, and "Warden" over the later name, which would have given tier 2. The levels inside "x"
  // belong to another object and must not be picked up.
  const auto item = parse(R"({"g":7,"n":2,"level":3,"level":9,"ancient":{"set":"Warden","set":"Grey Wolf's Pelt"},
                              "x":{"level":1,"level":2},"g":1})");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->group, 7);
  EXPECT_EQ(item->level, 3);
  EXPECT_EQ(item->ancient_set, 1);
}

TEST(ItemFromJson, RequiredFields) {
  // Both "g" and "n" have to be present as numbers. The text "7" is refused here, whereas a text
  // in an optional field such as level just reads as 0.
  for (const char* text : {R"({"g":"7","n":2})", R"({"n":2})", R"({"g":7})", R"([7,2])", R"(7)", R"("g")",
                           R"({"g":null,"n":2})", R"(null)", ""}) {
    EXPECT_FALSE(parse(text)) << text;
  }
  // Handing over a ready value skips the text parser, so this shows that item_from_json itself
  // turns away what is no object.
  EXPECT_FALSE(item_from_json(JsonValue{JsonList{}}, nullptr));
}

TEST(ItemFromJson, BrokenJsonNeverFaults) {
  // The results are dropped on purpose: whether an item comes back is not the point, only that the
  // call returns.
  for (const char* text : {"{", "{\"g\":7,\"n\":2", "{\"g\":7,\"n\":2,}", "{\"g\":1e999,\"n\":2}", "{\"g\":7,\"n\":2}x",
                           "\xff\xfe{}", "{\"g\":7,\"n\":2,\"ancient\":{\"set\":\"\\ud800\"}}", "NaN",
                           "{\"g\":-,\"n\":2}"}) {
    (void)parse(text);
  }
  // Deep nesting and long arrays.
  (void)parse(std::string(100000, '[') + std::string(100000, ']'));
  (void)parse("{\"g\":1,\"n\":1,\"a\":" + std::string(50000, '{') + std::string(50000, '}'));
  // All 100001 entries are the number 3 and set the same bit, 1 << 2 = 0x04, so the length of the
  // list must not change the mask.
  std::string many = "{\"g\":1,\"n\":1,\"excellent\":[";
  for (int i = 0; i < 100000; ++i) many += "3,";
  many += "3]}";
  EXPECT_EQ(parse(many)->excellent, 0x04);

  // Random mutations of a valid object.
  const std::string base = R"({"g":7,"n":2,"level":5,"excellent":[1,2],"ancient":{"set":"Warden","bonus":12}})";
  // The fixed seed gives the same mutations in every run, so a failing round can be repeated.
  std::mt19937 rng(12345);
  for (int round = 0; round < 2000; ++round) {
    std::string t = base;
    // Up to three bytes are overwritten, with the length unchanged; the new ones can be zero bytes
    // or break the UTF-8. The string_view carries its length, so a zero byte does not end the text
    // early.
    for (int k = 0; k < 3; ++k) t[rng() % t.size()] = static_cast<char>(rng() % 256);
    if (auto item = parse(t)) {
      // A mutated text that still gives an item must keep to the level's upper bound.
      EXPECT_LE(item->level, 15);
    }
  }
}

}  // namespace
}  // namespace orv::web
