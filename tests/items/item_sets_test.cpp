/*
 * Has fixture writers produce the item set type file and option file in memory, parses them with
 * one shared key, and checks the tables that come out. The type table gives each item kind a pair
 * of set numbers, and the option table gives each set its name and options; the parser joins the
 * two by counting the kinds that name a set. The lookup test skips parsing and fills the tables by
 * hand, while the last test goes through real files in a temporary data folder.
 */
#include "items/item_sets.hpp"

#include "fixtures/item_set_writer.hpp"
#include "fixtures/keys.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace orv::items;
using orv::fixtures::FxItemSet;
using Kinds = std::map<std::uint32_t, std::pair<std::uint8_t, std::uint8_t>>;

const orv::bmd::XorKey kKey = orv::fixtures::test_data_xor_key();

FxItemSet named_set(std::uint8_t number, std::string name) {
  FxItemSet s;
  s.number = number;
  s.name = std::move(name);
  return s;
}

TEST(ItemSetTables, FilesTooShortGiveNothing) {
  // Files with no entries are still full length, so they parse; an empty table is not an error.
  const auto types = orv::fixtures::item_set_type_file({}, kKey);
  const auto options = orv::fixtures::item_set_option_file({}, kKey);
  EXPECT_TRUE(parse_item_set_tables(types, options, kKey));
  // Each short file sits one byte under its minimum and is paired with a full-length partner, so
  // the failure can come from that file alone.
  EXPECT_FALSE(parse_item_set_tables(orv::fixtures::item_set_type_file({}, kKey, 32767), options, kKey));
  EXPECT_FALSE(parse_item_set_tables(types, orv::fixtures::item_set_option_file({}, kKey, 7039), kKey));
  EXPECT_FALSE(parse_item_set_tables({}, {}, kKey));

  // Longer files: only the first 32,768 and 7,040 bytes are read.
  const auto long_types = orv::fixtures::item_set_type_file({{8191, {5, 6}}}, kKey, 40000);
  const auto long_options = orv::fixtures::item_set_option_file({}, kKey, 9000);
  auto sets = parse_item_set_tables(long_types, long_options, kKey);
  ASSERT_TRUE(sets);
  // Kind 8191 is the last slot of the table, so finding {5, 6} there shows that the extra tail
  // neither shifts nor cuts the records.
  EXPECT_EQ(sets->types.size(), 8192u);
  EXPECT_EQ(sets->types[8191], (std::pair<std::uint8_t, std::uint8_t>{5, 6}));
  EXPECT_EQ(sets->sets.size(), 64u);
}

TEST(ItemSetTables, TypesOptionsAndPieceCounts) {
  FxItemSet three = named_set(3, "Warden");
  // The flat slot is tier * 2 + option: slot 5 below is 2 * 2 + 1, the second option of tier 2.
  three.tier_numbers[0] = 7, three.tier_values[0] = 10;   // tier 0, option 0
  three.tier_numbers[1] = 255, three.tier_values[1] = 9;  // number 255: left out
  three.tier_numbers[4] = 8, three.tier_values[4] = 0;    // value 0: left out
  three.tier_numbers[5] = 2, three.tier_values[5] = 4;    // tier 2, option 1
  // Numbers and values pair up by position. The second pair is dropped for its number 255 and the
  // third for its value 0, which leaves 1/11, 4/14 and 5/15.
  three.full_numbers = {1, 255, 3, 4, 5};
  three.full_values = {11, 12, 0, 14, 15};
  const FxItemSet sets_in[] = {three, named_set(63, "Last")};
  // Keys are group * 512 + index. The pair {64, 200} lies past the 64 set records, and a 0 in a
  // pair means no set, so neither may add to a count.
  const Kinds kinds = {{0 * 512 + 0, {3, 3}}, {1 * 512 + 2, {3, 0}}, {2 * 512 + 7, {64, 200}}, {3 * 512 + 1, {0, 63}}};
  auto sets = parse_item_set_tables(orv::fixtures::item_set_type_file(kinds, kKey),
                                    orv::fixtures::item_set_option_file(sets_in, kKey), kKey);
  ASSERT_TRUE(sets);
  EXPECT_EQ(sets->types[0], (std::pair<std::uint8_t, std::uint8_t>{3, 3}));
  EXPECT_EQ(sets->types[1], (std::pair<std::uint8_t, std::uint8_t>{0, 0})) << "filler bytes are not read";

  const ItemSet& s3 = sets->sets[3];
  EXPECT_EQ(s3.name, "Warden");
  EXPECT_EQ(s3.tiers[0], (std::vector<SetOption>{{7, 10}}));
  EXPECT_TRUE(s3.tiers[1].empty());
  // Skipped options leave no gap: the second option of tier 2 becomes element 0, so a position in
  // the vector does not tell which slot it came from.
  EXPECT_EQ(s3.tiers[2], (std::vector<SetOption>{{2, 4}}));
  EXPECT_EQ(s3.full, (std::vector<SetOption>{{1, 11}, {4, 14}, {5, 15}}));
  EXPECT_EQ(s3.pieces, 3) << "(3, 3) counts twice, (3, 0) once";
  EXPECT_EQ(sets->sets[63].pieces, 1);
  EXPECT_EQ(sets->sets[63].name, "Last");
  // Covers set 0 as well, which the zeros in {3, 0} and {0, 63} would raise if 0 were taken for a
  // set number.
  for (std::size_t n = 0; n < 64; ++n)
    if (n != 3 && n != 63) EXPECT_EQ(sets->sets[n].pieces, 0) << n;
}

TEST(ItemSetTables, PieceCountStopsAt255) {
  Kinds kinds;
  // 200 kinds naming set 9 twice make 400 pieces; a count that wrapped in a byte would show 144.
  for (std::uint32_t k = 0; k < 200; ++k) kinds[k] = {9, 9};
  auto sets = parse_item_set_tables(orv::fixtures::item_set_type_file(kinds, kKey),
                                    orv::fixtures::item_set_option_file({}, kKey), kKey);
  EXPECT_EQ(sets->sets[9].pieces, 255);
}

TEST(ItemSetTables, NamesTurnHighBytesIntoApostrophes) {
  // The literal is split before "Blade" because a hex escape takes in every hex digit after it,
  // and B is one.
  const FxItemSet in[] = {named_set(1, "Kael\x92s Pride"), named_set(2, "Twin\x92\x93" "Blade"),
                          named_set(4, std::string(64, 'x')), named_set(5, "A''B")};
  auto sets = parse_item_set_tables(orv::fixtures::item_set_type_file({}, kKey),
                                    orv::fixtures::item_set_option_file(in, kKey), kKey);
  ASSERT_TRUE(sets);
  EXPECT_EQ(sets->sets[1].name, "Kael's Pride");
  // Two high bytes in a row give a single apostrophe. Plain doubled apostrophes shrink the same
  // way, as set 5 shows.
  EXPECT_EQ(sets->sets[2].name, "Twin'Blade");
  EXPECT_EQ(sets->sets[4].name, std::string(64, 'x')) << "a full field has no terminator";
  EXPECT_EQ(sets->sets[5].name, "A'B");
}

TEST(ItemSetTables, AncientSetLookup) {
  ItemSets sets;
  // The same sizes the parser produces, 8,192 kinds and 64 sets, so the range checks below meet
  // realistic limits.
  sets.types.assign(8192, {0, 0});
  sets.sets.resize(64);
  sets.sets[3].name = "Warden";
  sets.sets[7].name = "Tide";
  sets.types[item_kind_key(1, 2)] = {3, 7};
  sets.types[item_kind_key(1, 3)] = {255, 64};
  // A null result becomes "-", which keeps "no set" apart from a set whose name is empty.
  auto of = [&](std::uint8_t g, std::uint16_t i, std::uint8_t ancient) {
    const ItemSet* s = ancient_set_of(Item{.index = i, .group = g, .ancient_set = ancient}, sets);
    return s ? s->name : std::string("-");
  };
  EXPECT_EQ(of(1, 2, 1), "Warden");
  EXPECT_EQ(of(1, 2, 2), "Tide");
  EXPECT_EQ(of(1, 2, 0), "-");
  EXPECT_EQ(of(1, 2, 3), "-");
  // 5 is binary 101; its low two bits give 1, the first number of the pair {3, 7}.
  EXPECT_EQ(of(1, 2, 5), "Warden") << "the tier is the low two bits";
  EXPECT_EQ(of(1, 3, 1), "-") << "255 names no set";
  EXPECT_EQ(of(1, 3, 2), "-") << "64 is past the set records";
  // 15 * 512 + 4095 is 11,775, beyond the last key 8191, so the lookup must check the range before
  // indexing.
  EXPECT_EQ(of(15, 4095, 1), "-") << "a key past the type table";
}

TEST(ItemSetTables, ReadFromTheDataFolder) {
  orv::test::TempDir dir;
  EXPECT_FALSE(load_item_set_tables_from(dir.path(), kKey)) << "no files";
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the next load.
  auto write = [&](const std::filesystem::path& rel, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
  };
  write("Local/ItemSetType.bmd", orv::fixtures::item_set_type_file({{item_kind_key(0, 5), {2, 0}}}, kKey));
  EXPECT_FALSE(load_item_set_tables_from(dir.path(), kKey)) << "option file missing";
  const FxItemSet two[] = {named_set(2, "Ember")};
  write("Local/Eng/ItemSetOption_Eng.bmd", orv::fixtures::item_set_option_file(two, kKey));
  auto sets = load_item_set_tables_from(dir.path(), kKey);
  ASSERT_TRUE(sets);
  EXPECT_EQ(ancient_set_of(Item{.index = 5, .group = 0, .ancient_set = 1}, *sets)->name, "Ember");
  // The wrong key garbles the tables rather than failing: the readers cannot tell.
  EXPECT_TRUE(load_item_set_tables_from(dir.path(), {1, 2, 3}));
}

}  // namespace
