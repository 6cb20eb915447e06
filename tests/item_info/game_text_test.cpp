// The numbered game texts: the file reader, the fallbacks, the safe filler and the derived lookups.
#include "item_info/game_text.hpp"

#include "item_info/skill_names.hpp"
#include "item_info/text_sources.hpp"
#include "items/item.hpp"
#include "items/item_names.hpp"
#include "shell/test_env.hpp"
#include "support.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace orv::item_info {
namespace {

using test::Bytes;
using test::kKey;
using test::text_file;

TEST(GameTextFile, RecordsAndDuplicates) {
  const Bytes file = text_file({{1, "Hello"}, {7, "caf\xe9"}, {1, "Again"}, {9, ""}}, kKey);
  const GameTextTable t = parse_game_text_file(file, kKey);
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.at(1), "Again");            // the later record wins
  EXPECT_EQ(t.at(7), "caf\xc3\xa9");       // byte 0xE9 is Latin-1 "é"
  EXPECT_EQ(t.at(9), "");
  // Another key garbles every text rather than failing.
  EXPECT_NE(parse_game_text_file(file, {1, 2, 3}).at(1), "Again");
}

TEST(GameTextFile, KeyRestartsAtEachText) {
  // The texts start at file offsets 14 and 27; a key counted by file offset would garble both.
  const GameTextTable t = parse_game_text_file(text_file({{1, "abcde"}, {2, "fghij"}}, kKey), kKey);
  EXPECT_EQ(t.at(1), "abcde");
  EXPECT_EQ(t.at(2), "fghij");
}

TEST(GameTextFile, DamagedFiles) {
  EXPECT_TRUE(parse_game_text_file({}, kKey).empty());
  EXPECT_TRUE(parse_game_text_file(Bytes{0, 0, 1, 0, 0}, kKey).empty());
  EXPECT_TRUE(parse_game_text_file(text_file({{1, "x"}}, kKey, 0), kKey).empty());  // count 0

  // A record whose text runs past the end ends the reading; the earlier ones stay.
  Bytes cut = text_file({{1, "one"}, {2, "two"}, {3, "three"}}, kKey);
  cut.resize(cut.size() - 1);
  GameTextTable t = parse_game_text_file(cut, kKey);
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.at(2), "two");

  // A count larger than the records present, and a length near 2^32.
  t = parse_game_text_file(text_file({{1, "one"}}, kKey, 0xFFFFFFFF), kKey);
  EXPECT_EQ(t.size(), 1u);
  Bytes huge = text_file({{1, "one"}}, kKey, 2);
  test::put32(huge, 2);
  test::put32(huge, 0xFFFFFFF0);
  huge.push_back(0);
  EXPECT_EQ(parse_game_text_file(huge, kKey).size(), 1u);
  // A record head cut short.
  Bytes head = text_file({{1, "one"}}, kKey, 2);
  head.insert(head.end(), {2, 0, 0});
  EXPECT_EQ(parse_game_text_file(head, kKey).size(), 1u);
}

TEST(GameTextFile, ReadFromTheDataFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("orv-text-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Local/Eng");
  const Bytes file = text_file({{71, "Wear: %d of %d"}}, kKey);
  std::ofstream(dir / "Local/Eng/text_eng.bmd", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                        static_cast<std::streamsize>(file.size()));
  const GameTextTable t = load_game_text_table_from(dir, kKey);
  EXPECT_EQ(game_text_in(t, 71), "Wear: %d of %d");
  EXPECT_TRUE(load_game_text_table_from(dir / "missing", kKey).empty());
  std::filesystem::remove_all(dir);
}

TEST(GameText, BuiltInFallbacks) {
  EXPECT_EQ(game_text(71), "Durability: [%d/%d]");
  EXPECT_EQ(game_text(72), "");
  // Only the fallback list has built-in texts: the raven's commands, the skill rows and the
  // level asked for come from the data alone.
  for (const std::uint32_t n : {170u, 175u, 360u, 578u, 698u, 879u, 881u, 1123u, 1219u, 1222u}) EXPECT_EQ(game_text(n), "") << n;
  EXPECT_EQ(game_text(2176), "You can only warp riding a Pythrak, Zavu Rizer, Stormwolf or wearing the wings, cloak.");
  EXPECT_EQ(game_text(20), "Kaelith");  // the table first
  EXPECT_EQ(game_text_in({}, 20), "");
  EXPECT_EQ(game_text_in({{71, "Mine"}}, 71), "Mine");
}

// A number that neither the data nor the built-in texts hold shows empty and is logged once, so a
// gap in the data is found; held numbers are not logged.
TEST(GameText, AMissingNumberIsLoggedOnce) {
  orv::test::LogCapture log;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(game_text(987654), "");
    EXPECT_EQ(game_text_fmt(987655, {1}), "");
    EXPECT_EQ(game_text(71), "Durability: [%d/%d]");
    EXPECT_EQ(game_text(20), "Kaelith");
  }
  EXPECT_EQ(log.count("no game text 987654 in the data"), 1);
  EXPECT_EQ(log.count("no game text 987655 in the data"), 1);
  EXPECT_EQ(log.count("no game text"), 2) << "a number the table or the built-in texts hold was logged";
}

TEST(GameTextFmt, FillsOnlyItsOwnPlaceholders) {
  EXPECT_EQ(game_text_fmt(71, {5, 20}), "Durability: [5/20]");
  EXPECT_EQ(game_text_fmt(71, {5}), "Durability: [5/]");
  EXPECT_EQ(game_text_fmt(71, {5, 20, 30}), "Durability: [5/20]");
  EXPECT_EQ(game_text_fmt(61, {"Kaelith"}), "Can be equipped by Kaelith");
  // A hostile text from the data: nothing but %d, %s, %u and %% is interpreted.
  EXPECT_EQ(game_text_fmt(600, {"A", "B"}), "%n A %x B% %");

  struct Case { const char* format; const char* expected; };
  const TextArg args[] = {TextArg(-7), TextArg(std::uint8_t{200}), TextArg("%s%n")};
  for (Case c : {Case{"%d|%u|%s", "-7|200|%s%n"}, Case{"%%d", "%d"}, Case{"100%", "100%"}, Case{"%", "%"},
                 Case{"%1$s %*d %.99999d", "%1$s %*d %.99999d"}, Case{"%ls%lld", "%ls%lld"},
                 Case{"%s%s%s%s%s", "-7200%s%n"}, Case{"%%%d", "%-7"}, Case{"\xc3\xa9%\xc3\xa9", "\xc3\xa9%\xc3\xa9"},
                 Case{"", ""}}) {
    EXPECT_EQ(fill_game_text(c.format, args), c.expected) << c.format;
  }
}

TEST(GameText, TitleCase) {
  EXPECT_EQ(item_text_spaced(500), "Box of Old Coins +1");
  EXPECT_EQ(item_text_spaced(501), "And the Rest");
  EXPECT_EQ(item_text_spaced(502), "Two  Spaces");
  EXPECT_EQ(item_text_spaced(503), " Leading");
  EXPECT_EQ(item_text_spaced(504), "\xc3\x89p\xc3\xa9\x65 of SS");  // Latin-1 letters too
  EXPECT_EQ(item_text_spaced(72), "");
  EXPECT_EQ(title_case_words("of the a"), "Of the a");
  EXPECT_EQ(title_case_words("The Of"), "The Of");  // only the exact lower-case small words stay
}

TEST(GameText, ClassNames) {
  struct Case { std::uint8_t code; std::uint32_t number; };
  for (Case c : {Case{0, 20}, Case{1, 20}, Case{2, 25}, Case{3, 1669}, Case{12, 23}, Case{13, 1671}, Case{14, 23},
                 Case{17, 1672}, Case{16, 24}, Case{21, 24}, Case{255, 1672}}) {
    EXPECT_EQ(class_name_number(c.code), c.number) << int(c.code);
  }
  EXPECT_EQ(class_name(12), "Halvander");  // trimmed
  EXPECT_EQ(class_name(13), "Halvander Lord");
}

TEST(TextSources, ItemNamesReadTheGameTexts) {
  install_text_sources();
  const auto sources = items::installed_name_sources();
  ASSERT_NE(sources.game_text, nullptr);
  ASSERT_NE(sources.skill_name, nullptr);
  EXPECT_EQ(sources.game_text(71), "Durability: [%d/%d]");
  // The texts inside item names come title-cased, the small words left small.
  ASSERT_NE(sources.spaced_text, nullptr);
  EXPECT_EQ(sources.spaced_text(2176), "You Can Only Warp Riding a Pythrak, Zavu Rizer, Stormwolf Or Wearing the Wings, Cloak.");
  EXPECT_EQ(sources.skill_name(2), "Meteorite");
  EXPECT_EQ(sources.skill_name(3), "");
  // The two summons the game names itself, whatever the skill file holds for them, in the orbs'
  // names too (skill 30 + level, and 29 at level 9).
  EXPECT_EQ(sources.skill_name(29), "Summon Xelvorn's Twin Shadows");
  EXPECT_EQ(sources.skill_name(37), "Summon Ice Elemental");
  items::Item orb;
  orb.group = 12;
  orb.index = 11;
  orb.level = 7;
  EXPECT_EQ(items::item_name(orb).rfind("Summon Ice Elemental ", 0), 0u) << items::item_name(orb);
  orb.level = 9;
  EXPECT_EQ(items::item_name(orb).rfind("Summon Xelvorn's Twin Shadows ", 0), 0u) << items::item_name(orb);
}

}  // namespace
}  // namespace orv::item_info
