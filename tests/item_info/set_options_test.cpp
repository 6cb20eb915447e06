// Worn set pieces and the options they grant; the harmony option table.
#include "item_info/set_options.hpp"

#include "support.hpp"

#include <gtest/gtest.h>

namespace orv::item_info {
namespace {

using items::Item;
using items::SetOption;
using test::Bytes;
using test::kKey;

Item piece(std::uint8_t group, std::uint16_t index, std::uint8_t tier, std::uint8_t durability = 50) {
  Item it;
  it.group = group;
  it.index = index;
  it.ancient_set = tier;
  it.durability = durability;
  return it;
}

// Set 5 "Warden" has five kinds (armour pieces of index 3), set 9 "Grey Wolf" two.
items::ItemSets fixture_sets() {
  items::ItemSets s;
  s.types.assign(items::kSetTypeRecords, {0, 0});
  s.sets.resize(items::kSetRecords);
  for (std::uint8_t g = 7; g <= 11; ++g) s.types[items::item_kind_key(g, 3)] = {5, 9};
  s.types[items::item_kind_key(0, 1)] = {9, 0};
  s.types[items::item_kind_key(13, 8)] = {9, 0};
  s.sets[5].name = "Warden";
  s.sets[5].pieces = 5;
  s.sets[5].tiers[0] = {{0, 10}};
  s.sets[5].tiers[1] = {{1, 11}, {5, 12}};
  s.sets[5].tiers[2] = {{3, 13}};
  s.sets[5].tiers[3] = {{10, 14}};
  s.sets[5].tiers[4] = {{9, 99}};
  s.sets[5].full = {{22, 5}, {6, 7}};
  s.sets[9].name = "Grey Wolf's Pelt";
  s.sets[9].pieces = 3;
  s.sets[9].tiers[0] = {{2, 20}};
  s.sets[9].tiers[1] = {{4, 21}};
  s.sets[9].full = {{7, 30}};
  return s;
}

TEST(WornSets, CountingPieces) {
  const auto sets = fixture_sets();
  Equipment worn;
  worn[slot::kHelm] = piece(7, 3, 1);
  worn[slot::kArmour] = piece(8, 3, 1);
  worn[slot::kPants] = piece(9, 3, 1);
  worn[slot::kGloves] = piece(10, 3, 2);        // tier 2: the other set
  worn[slot::kBoots] = piece(11, 3, 1, 0);      // worn out: skipped
  worn[slot::kWings] = piece(7, 3, 1);          // wings and pet slots never count
  worn[slot::kRightHand] = piece(0, 1, 1);
  worn[slot::kLeftHand] = piece(0, 1, 1);       // the same kind in both hands: once
  worn[slot::kRing1] = piece(13, 8, 1);
  worn[slot::kRing2] = piece(13, 8, 1);         // both rings of one kind: once
  worn[slot::kPendant] = piece(8, 3, 0);        // not ancient
  EXPECT_EQ(count_worn_set_pieces(worn, sets), (std::vector<WornSet>{{5, 3}, {9, 3}}));

  // A worn-out right hand counts nothing and still makes the same left one its twin.
  worn[slot::kRightHand]->durability = 0;
  EXPECT_EQ(count_worn_set_pieces(worn, sets), (std::vector<WornSet>{{5, 3}, {9, 2}}));
  worn[slot::kLeftHand].reset();
  EXPECT_EQ(count_worn_set_pieces(worn, sets), (std::vector<WornSet>{{5, 3}, {9, 2}}));
}

TEST(WornSets, ActiveOptions) {
  const auto sets = fixture_sets();
  // 3 of 5: steps 0 and 1.
  EXPECT_EQ(active_set_options(std::vector<WornSet>{{5, 3}}, sets),
            (std::vector<SetOption>{{0, 10}, {1, 11}, {5, 12}}));
  // 5 of 5: steps 0 to 3 and the full set.
  EXPECT_EQ(active_set_options(std::vector<WornSet>{{5, 5}}, sets),
            (std::vector<SetOption>{{0, 10}, {1, 11}, {5, 12}, {3, 13}, {10, 14}, {22, 5}, {6, 7}}));
  // One piece grants nothing; sets in order.
  EXPECT_EQ(active_set_options(std::vector<WornSet>{{5, 1}, {9, 2}}, sets), (std::vector<SetOption>{{2, 20}}));
  EXPECT_EQ(active_set_options(std::vector<WornSet>{{9, 3}, {5, 2}}, sets),
            (std::vector<SetOption>{{2, 20}, {4, 21}, {7, 30}, {0, 10}}));
  // A set number past the table grants nothing.
  EXPECT_TRUE(active_set_options(std::vector<WornSet>{{200, 4}}, sets).empty());
}

TEST(WornSets, SetNameMatching) {
  const auto sets = fixture_sets();
  EXPECT_EQ(normalise_set_name("Grey Wolf's Pelt!"), "greywolfspelt");
  EXPECT_TRUE(set_name_matches(7, 3, 2, "greywolfspelt", sets));
  EXPECT_FALSE(set_name_matches(7, 3, 1, "greywolfspelt", sets));
  EXPECT_FALSE(set_name_matches(0, 1, 2, "", sets));  // no tier-2 set
  EXPECT_FALSE(set_name_matches(15, 511, 1, "warden", sets));
}

// A harmony file of `records` records, option number n + 1 for record n unless listed in
// `empty`; values v * 100 + n.
Bytes harmony_file(std::size_t records, std::initializer_list<std::size_t> empty = {}) {
  Bytes f;
  for (std::size_t n = 0; n < records; ++n) {
    const bool is_empty = std::find(empty.begin(), empty.end(), n) != empty.end();
    test::put32(f, is_empty ? 0 : static_cast<std::uint32_t>(n + 1));
    Bytes name(60, 0);
    const std::string text = "Option " + std::to_string(n);
    std::copy(text.begin(), text.end(), name.begin());
    f.insert(f.end(), name.begin(), name.end());
    test::put32(f, 0xDEADBEEF);
    for (std::size_t v = 0; v < kHarmonyValues; ++v) test::put32(f, static_cast<std::uint32_t>(v * 100 + n));
  }
  orv::bmd::xor3(f, kKey);  // by file position
  return f;
}

TEST(HarmonyTable, RecordsAndEmptyEntries) {
  const HarmonyTable t = parse_harmony_table(harmony_file(30, {2}), kKey);
  ASSERT_TRUE(t[0]);
  EXPECT_EQ(t[0]->name, "Option 0");
  EXPECT_EQ(t[0]->values[13], 1300);
  EXPECT_FALSE(t[2]);  // option number 0: empty, the later ones keep their places
  ASSERT_TRUE(t[3]);
  EXPECT_EQ(t[3]->name, "Option 3");
  EXPECT_EQ(t[29]->values[27], 2729);

  // Bytes past 5,400 are not read.
  Bytes longer = harmony_file(31);
  EXPECT_EQ(parse_harmony_table(longer, kKey), parse_harmony_table(harmony_file(30), kKey));
}

TEST(HarmonyTable, ShortFiles) {
  Bytes f = harmony_file(30);
  f.resize(5000);
  const HarmonyTable t = parse_harmony_table(f, kKey);
  ASSERT_TRUE(t[26]);
  EXPECT_EQ(t[26]->values[27], 2726);
  ASSERT_TRUE(t[27]);  // bytes 4,860 to 5,039: values from byte 5,000 on read as -1
  EXPECT_EQ(t[27]->values[17], 1727);
  EXPECT_EQ(t[27]->values[18], -1);
  EXPECT_EQ(t[27]->values[27], -1);
  EXPECT_FALSE(t[28]);
  EXPECT_FALSE(t[29]);

  // A file ending inside a name keeps what is there.
  f.resize(180 + 4 + 3);
  const HarmonyTable cut = parse_harmony_table(f, kKey);
  ASSERT_TRUE(cut[1]);
  EXPECT_EQ(cut[1]->name, "Opt");
  EXPECT_EQ(cut[1]->values[0], -1);
  f.resize(180 + 2);
  EXPECT_FALSE(parse_harmony_table(f, kKey)[1]);
  EXPECT_TRUE(parse_harmony_table({}, kKey)[0] == std::nullopt);
  EXPECT_FALSE(load_harmony_table_from("/nonexistent-orv-data", kKey)[0]);
}

TEST(HarmonyTable, Sections) {
  EXPECT_EQ(harmony_section(0), 0u);
  EXPECT_EQ(harmony_section(4), 0u);
  EXPECT_EQ(harmony_section(5), 10u);
  EXPECT_EQ(harmony_section(6), 20u);
  EXPECT_EQ(harmony_section(11), 20u);
  EXPECT_FALSE(harmony_section(12));
}

}  // namespace
}  // namespace orv::item_info
