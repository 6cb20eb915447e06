/*
 * Checks the reader of name tables, text files in which each line gives a numeric key and then a
 * name. A format sets how many numbers make the key and their ranges, the parser fills a table by
 * key and counts kept and skipped rows, and a lookup without a name gives an empty string. Loading
 * adds the search for the file and a size limit, and a compiled name takes precedence over the
 * table.
 */
#include "shell/name_table.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

using namespace orv::shell;

constexpr NameTableFormat kPairs{"orv_client::test", "test: name table", 16, 512};
// A second range of 0 means the key is one number, here 0 to 1173.
constexpr NameTableFormat kSingles{"orv_client::test", "test: name table", 1174, 0};

// Has to match the parser's own layout, with 512 places for each first number: 14 and 3 give 14 *
// 512 + 3 = 7171.
std::size_t pair_key(std::size_t first, std::size_t second) { return first * 512 + second; }

TEST(NameTable, GoodRowsInEveryAllowedSpelling) {
  const NameTable t = parse_name_table(
      "\xEF\xBB\xBF# comment\n"
      "14 3 Healing Potion\r\n"
      "\n"
      "   \t\n"
      "0\t0\tPractice   Sword  \n"
      "  15 511 Last\n"
      "13 44 Traveller's Charm \xC3\xA9\n"
      "1 1 # not a comment once the key is read",
      kPairs, "names.txt");
  // The byte order mark, the comment and the blank lines count neither as rows nor as skipped, and
  // the last row needs no line break.
  EXPECT_EQ(t.rows, 5u);
  EXPECT_EQ(t.skipped, 0u);
  EXPECT_EQ(t.name(pair_key(14, 3)), "Healing Potion");
  // Space at the ends of a name is trimmed, but the run of spaces inside it is kept.
  EXPECT_EQ(t.name(pair_key(0, 0)), "Practice   Sword");
  EXPECT_EQ(t.name(pair_key(15, 511)), "Last");
  EXPECT_EQ(t.name(pair_key(13, 44)), "Traveller's Charm \xC3\xA9");
  EXPECT_EQ(t.name(pair_key(1, 1)), "# not a comment once the key is read");
  EXPECT_EQ(t.name(pair_key(14, 4)), "");
  // The last key is 15 * 512 + 511 = 8191, so 8192 is the first one outside the table.
  EXPECT_EQ(t.name(16 * 512), "");  // beyond the table
}

TEST(NameTable, BadRowsAreSkippedAndTheRestKept) {
  struct Case {
    std::string_view line;
    std::string_view why;
  };
  // Several rows share the key 3 4, and none of them may leave a name there. The C1 case is valid
  // UTF-8, so it takes a check on the decoded character and not just on the encoding.
  const Case bad[] = {
      {"16 0 Group too large", "first number out of range"},
      {"0 512 Index too large", "second number out of range"},
      {"x 1 Letters", "not a number"},
      {"-1 1 Negative", "a sign"},
      {"3", "no second number"},
      {"3 4", "no name"},
      {"3 4 \t ", "a blank name"},
      {"3 4 Bell\x07", "a control character"},
      {"3 4 Soft\xC2\x85line", "a C1 control"},
      {"3 4 Broken \xFF", "not UTF-8"},
      {"14 3 Second Potion", "a key given before"},
  };
  // This row comes first so that the last bad row is a repeat of its key.
  std::string text = "14 3 Healing Potion\n";
  for (const Case& c : bad) text += std::string(c.line) + "\n";
  text += "3 4 " + std::string(kTableNameMaxBytes + 1, 'n') + "\n";  // a name too long
  text += "3 5 " + std::string(kTableNameMaxBytes, 'n') + "\n";      // the longest allowed
  const NameTable t = parse_name_table(text, kPairs, "names.txt");
  // The extra one is the name that is a byte too long, added after the list.
  EXPECT_EQ(t.skipped, std::size(bad) + 1);
  EXPECT_EQ(t.rows, 2u);
  EXPECT_EQ(t.name(pair_key(14, 3)), "Healing Potion");  // the first row of a key stays
  EXPECT_EQ(t.name(pair_key(3, 4)), "");
  EXPECT_EQ(t.name(pair_key(3, 5)).size(), kTableNameMaxBytes);
}

TEST(NameTable, OneNumberKeys) {
  const NameTable t = parse_name_table("275 Xelvorn\n0 Boar\n1173 Last\n1174 Beyond\n1 2 Wolf Pack\n", kSingles, "m.txt");
  EXPECT_EQ(t.rows, 4u);
  // 1174 is one past the last key.
  EXPECT_EQ(t.skipped, 1u);
  EXPECT_EQ(t.name(275), "Xelvorn");
  EXPECT_EQ(t.name(0), "Boar");
  EXPECT_EQ(t.name(1173), "Last");
  EXPECT_EQ(t.name(1), "2 Wolf Pack");  // the rest of the line is the name
}

TEST(NameTable, LoadFindsTheFileAndRefusesMissingAndOversizeFiles) {
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  env.unset("ORV_BUNDLE_DATA");
  // Every file first: the case-insensitive lookup keeps its folder listings for a while.
  dir.write("local/NAMES.TXT", "2 Beetle\n");
  std::string big = "2 Beetle\n";
  // One byte over the limit, filled up with line breaks. The row in it is good, so size is the
  // sole reason to refuse the file.
  big.resize(kNameTableMaxBytes + 1, '\n');
  dir.write("local/big.txt", big);

  EXPECT_EQ(load_name_table(dir.path(), "Local/other.txt", kSingles).names.size(), 0u);  // missing
  // Found whatever the letter case on disk.
  EXPECT_EQ(load_name_table(dir.path(), "Local/names.txt", kSingles).name(2), "Beetle");
  const NameTable oversize = load_name_table(dir.path(), "Local/big.txt", kSingles);
  EXPECT_EQ(oversize.rows, 0u);
  EXPECT_EQ(oversize.name(2), "");
}

TEST(NameTable, ACompiledNameWins) {
  const NameTable t = parse_name_table("5 Table Name\n", kSingles, "m.txt");
  EXPECT_EQ(compiled_or_table_name("Compiled", t, 5), "Compiled");
  EXPECT_EQ(compiled_or_table_name("", t, 5), "Table Name");
  EXPECT_EQ(compiled_or_table_name("", t, 6), "");
  // A default table holds no names at all, and the lookup must still give an empty string.
  EXPECT_EQ(compiled_or_table_name("", NameTable{}, 5), "");
}

}  // namespace
