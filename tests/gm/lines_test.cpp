// The console's pure text rules: text fitting, command lines from templates, the item lines, the
// "#who" lines, the catalogue search and the script's readers.
#include "gm/command_line.hpp"
#include "gm/command_table.hpp"
#include "gm/fit_text.hpp"
#include "gm/item_maker.hpp"
#include "gm/script.hpp"
#include "gm/who.hpp"
#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "items/item_tables.hpp"  // install_item_tables
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace gm_test {

namespace gm = orv::gm;

// Widths come from per-letter units of a thousandth, scaled by 0.008. The limits are chosen
// between two sums: 12.0 lies between "Mu" at 11.112 and "Mut" at 13.336, so the cut falls after
// the last letter that still fits whole.
TEST(FitText, CutsWholeCharactersToTheEstimatedWidth) {
  EXPECT_EQ(gm::fit_text("", 10.0f), "");
  EXPECT_EQ(gm::fit_text("Mute", 100.0f), "Mute");
  EXPECT_FLOAT_EQ(gm::estimated_text_width("Mute"), 17.784f);
  EXPECT_EQ(gm::fit_text("Mute", 0.0f), "");
  // "Mu" is 11.112 units; "Mut" 13.336.
  EXPECT_EQ(gm::fit_text("Mute", 12.0f), "Mu");
  // A two-byte letter counts 556 and goes as a whole: "Zoë" is (611 + 556 + 556) * 0.008.
  EXPECT_EQ(gm::fit_text("Zo\xC3\xAB", 13.0f), "Zo");
  // The whole name is 1723 units, or 13.784, so 13.8 just holds it while 13.0 above drops the last
  // letter with both its bytes.
  EXPECT_EQ(gm::fit_text("Zo\xC3\xAB", 13.8f), "Zo\xC3\xAB");
  // A tab gets the same 556 units as the two-byte letter: 556 * 0.008 = 4.448.
  EXPECT_FLOAT_EQ(gm::estimated_text_width("\t"), 4.448f);
}

// The transparent comparator lets `find` take a `string_view` without building a string first.
std::map<std::string, std::string, std::less<>> g_values;
// The lambda captures nothing and reads `g_values` when it is called. A missing name and a blank
// value both come back as an empty string, so the template code can't tell them apart.
gm::ValueSource values() {
  return [](std::string_view n) {
    auto it = g_values.find(n);
    return it == g_values.end() ? std::string() : it->second;
  };
}

TEST(FillTemplate, PlaceholdersOptionalEndsRequiredFailsAndTheLengthLimit) {
  struct Case {
    std::string_view text;
    std::map<std::string, std::string, std::less<>> values;
    gm::FilledLine want;
  };
  // "/goldnotice " takes 12 characters, so 48 letters make a line of exactly 60, which is still
  // accepted, and 52 make the 64 named in the error.
  const std::string text48(48, 'a'), text52(52, 'a');
  // Arguments are positional, so the line ends at the first optional placeholder without a value.
  // In the second case y is 130 but x is missing; keeping y would put 130 in x's place. A required
  // placeholder without a value gives an error with its label instead.
  const Case cases[] = {
      {"/move {char} {map} {x?} {y?}", {{"char", "Abc"}, {"map", "1"}, {"x", "120"}}, std::string("/move Abc 1 120")},
      {"/move {char} {map} {x?} {y?}", {{"char", "Abc"}, {"map", "1"}, {"y", "130"}}, std::string("/move Abc 1")},
      {"/move {char} {map} {x?} {y?}", {{"map", "1"}}, gm::LineError{"Character is needed"}},
      {"/chatban {char} {minutes}", {{"char", "  Abc  "}, {"minutes", " 60"}}, std::string("/chatban Abc 60")},
      {"/createmonster {monster} {fights}", {{"fights", "1"}}, gm::LineError{"Monster number is needed"}},
      {"/event {boss} {here?}", {{"boss", "frost"}, {"here", ""}}, std::string("/event frost")},
      {"/killall", {}, std::string("/killall")},
      {"/goldnotice {text}", {{"text", text48}}, "/goldnotice " + text48},
      {"/goldnotice {text}", {{"text", text52}}, gm::LineError{"too long for chat (64 of 60 characters)"}},
      // A value goes in as typed, trimmed at its ends only.
      {"/goldnotice {text}", {{"text", "hello all"}}, std::string("/goldnotice hello all")},
      {"/disconnect {char}", {{"char", " Abc Def "}}, std::string("/disconnect Abc Def")},
  };
  for (const Case& c : cases) {
    // The map is replaced whole before the call, so no value from an earlier case can fill a gap
    // in this one.
    g_values = c.values;
    EXPECT_EQ(gm::fill_template(c.text, values()), c.want) << c.text;
  }
}

TEST(CommandTable, ChoicesLabelsAndDefaults) {
  const auto groups = gm::command_groups();
  std::vector<std::size_t> sizes;
  for (const auto& g : groups) sizes.push_back(g.rows.size());
  // The row counts are pinned in group order, so adding, removing or moving a command between
  // groups means changing this list.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{13, 5, 8, 6, 7, 3, 5}));
  gm::Console c;
  EXPECT_EQ(gm::choice_value(c, "map"), "0");
  EXPECT_EQ(gm::choice_value(c, "here"), "");
  // Stored choices are plain indices and may be too large for the list. The lookup must still give
  // a usable value: index 99 gives "83" and index 40 gives "colossus".
  c.choices[gm::shared_placeholder_name("map")] = 99;
  c.choices[gm::shared_placeholder_name("boss")] = 40;
  EXPECT_EQ(gm::choice_value(c, "map"), "83");
  EXPECT_EQ(gm::choice_value(c, "boss"), "colossus");
  EXPECT_EQ(gm::placeholder_label("value"), "Value");
  // An unknown placeholder name falls back to the general label "Value" rather than an empty one.
  EXPECT_EQ(gm::placeholder_label("nonsense"), "Value");
  EXPECT_EQ(gm::placeholder_label("pklevel"), "PK level");
  EXPECT_EQ(gm::template_placeholders("/move {char} {map} {x?} {y?}"), (std::vector<std::string_view>{"char", "map", "x", "y"}));
}

TEST(ItemCommand, ItemAndGiveLines) {
  gm::ItemPlan p;
  p.group = 0;
  p.index = 1;
  p.level = 9;
  p.excellent = 5;
  p.skill = 1;
  p.luck = 1;
  p.option = 2;
  // With no receiver, a count of one and no durability set, the short "/item" form is enough.
  EXPECT_EQ(gm::build_item_command(p, std::nullopt), "/item 0 1 9 5 1 1 2 0 1");
  p.count = 3;
  // "/item" has no place for a count or a durability, so either one switches to "/give", which
  // adds them as the last two numbers. Without a receiver the name stays as the placeholder {me},
  // still to be filled.
  EXPECT_EQ(gm::build_item_command(p, std::nullopt), "/give {me} 0 1 9 5 1 1 2 0 1 0 3");
  p.count = 1;
  p.durability = 30;
  EXPECT_EQ(gm::build_item_command(p, std::nullopt), "/give {me} 0 1 9 5 1 1 2 0 1 30 1");
  p.count = 25;
  p.ancient_bonus = 7;
  // Out-of-range values are limited while the line is built: the bonus of 7 goes out as 2 and the
  // count of 25 as 20.
  EXPECT_EQ(gm::build_item_command(p, std::string("Abc")), "/give Abc 0 1 9 5 1 1 2 0 2 30 20");
  // The fields: trimmed, 8-bit, an optional "+".
  EXPECT_EQ(gm::read_u8_field(" +7 "), 7);
  // A number too big for 8 bits reads as 0; it neither wraps to 44 nor stops at 255.
  EXPECT_EQ(gm::read_u8_field("300"), 0);
  EXPECT_EQ(gm::count_from_field("25"), 20);
  // Zero, unreadable, empty and negative counts all become 1, so the field can't ask for no items.
  for (std::string_view bad : {"0", "abc", "", "-7"}) EXPECT_EQ(gm::count_from_field(bad), 1) << bad;
}

TEST(ItemCatalogue, NumbersFindOneKindElseTheNamesAreSearched) {
  // Each entry holds the index first and the group second, the reverse of the typed order: "7/12"
  // means group 7, index 12, which is {12, 7}.
  const std::vector<gm::CatalogueItem> catalogue = {
      {12, 7, "Storm Helm"}, {3, 7, "Bronze Helm"}, {12, 8, "Storm Armour"}, {1, 0, "Kris 7 12a"}};
  const auto names = [&](std::string_view search, std::uint32_t filter) {
    std::vector<std::string> out;
    for (const auto& r : gm::search_catalogue(catalogue, search, filter)) out.push_back(r.name);
    return out;
  };
  EXPECT_EQ(names("7/12", 0), (std::vector<std::string>{"Storm Helm"}));
  EXPECT_EQ(names(" 7 12 ", 0), (std::vector<std::string>{"Storm Helm"}));
  // "12a" is no number, so the whole text is searched as a name and finds the entry that contains
  // it.
  EXPECT_EQ(names("7 12a", 0), (std::vector<std::string>{"Kris 7 12a"}));
  EXPECT_EQ(names("STORM", 0), (std::vector<std::string>{"Storm Helm", "Storm Armour"}));
  // The filter is the group plus one, with 0 meaning no filter, so 8 keeps the two entries of
  // group 7.
  EXPECT_EQ(names("", 8), (std::vector<std::string>{"Storm Helm", "Bronze Helm"}));
}

// The catalogue is the game-master item list, built once a run: the kinds with a model and a
// named definition whose content is on, in group-then-index order. Run in a process of its own,
// so that the list is built from this test's name table.
TEST(ItemCatalogue, TheKindsWithAModelANameAndTheirContentOn) {
  // This style starts the test binary again for the child instead of just forking, so a list
  // already built in the parent is not inherited. The child runs this test from its top and so
  // makes its own data folder.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  namespace items = orv::items;
  // 0/0 and 14/3 are on; 7/40 and 12/36 are content that is off by default ("later",
  // "third_wings"); 0/39 has no model; 0/2 has no name.
  for (const auto& [g, i] : {std::pair<std::uint8_t, std::uint16_t>{0, 0}, {14, 3}, {7, 40}, {12, 36}, {0, 2}})
    ASSERT_TRUE(items::item_model_file(g, i) && items::item_def(g, i)) << int(g) << "/" << i;
  // 0/39 has a definition, and a name in the file below, so the lack of a model is what keeps it
  // out.
  ASSERT_TRUE(items::item_def(0, 39) && !items::item_model_file(0, 39));
  orv::test::TempDir data;
  data.write("Local/item_names.txt",
             "14 3 Healing Potion\n7 40 Later Helm\n12 36 Storm Wings\n0 39 Modelless Sword\n0 0 Practice Sword\n");
  orv::test::ScopedEnv env;
  // The environment must be set before the tables are installed. `ORV_CONTENT` is unset so that a
  // value from the caller's shell can't change which content is on.
  env.set("ORV_DATA", data.path().string()).unset("ORV_BUNDLE_DATA").unset("ORV_CONTENT");
  const auto catalogue_is_the_list = [&] {
    items::install_item_tables();  // as start-up does
    const std::vector<gm::CatalogueItem> all{{0, 0, "Practice Sword"}, {3, 14, "Healing Potion"}};
    const bool ok = gm::search_item_catalogue("", 0) == all && gm::search_item_catalogue("helm", 0).empty();
    std::filesystem::remove_all(data.path());  // the child's own folder; exit skips destructors
    return ok;
  };
  // The result travels in the exit code, since a failed expectation inside the child would not be
  // counted in the parent.
  EXPECT_EXIT(std::exit(catalogue_is_the_list() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(WhoLines, BeginRowsEndAndWhatIsNoWhoLine) {
  const auto row = gm::parse_who_line("#who Abc acc1 +250 2 3 120 130 real 4");
  ASSERT_TRUE(row && std::holds_alternative<gm::PlayerRow>(*row));
  // The row's fields are not in the order of the line: the 3 is stored before the kind and the 2
  // after it.
  EXPECT_EQ(std::get<gm::PlayerRow>(*row), (gm::PlayerRow{"Abc", "acc1", 250, 3, gm::PlayerKind::Real, 2, 120, 130, 4}));
  const auto begin = gm::parse_who_line("#who begin 3 18446744073709551615");
  ASSERT_TRUE(begin && std::holds_alternative<gm::WhoBegin>(*begin));
  EXPECT_EQ(std::get<gm::WhoBegin>(*begin).server, 3);
  EXPECT_TRUE(gm::parse_who_line("#who end"));
  // In turn: an unknown kind, a word too many, 300 where at most 255 fits, no space after "#who",
  // a server number above 255, and no leading "#".
  for (std::string_view bad : {"#who Abc acc1 250 2 3 120 130 GM 4", "#who Abc acc1 250 2 3 120 130 real 4 extra",
                               "#who Abc acc1 250 2 3 300 130 real 4", "#whoend", "#who begin 256 3", "who end"})
    EXPECT_FALSE(gm::parse_who_line(bad)) << bad;
}

TEST(WhoLines, AnAnswerKeepsEveryRowWhateverItsCountSaysAndTheNextStartsAfresh) {
  gm::Console console;
  // The announced count is the largest 64-bit number, so it must not be used directly as an amount
  // to reserve.
  gm::take_console_notice(console, "#who begin 1 18446744073709551615", 0.0f);
  // Going three rows past the hint shows that it is no upper limit. The rows are identical, so
  // duplicates are kept too.
  for (std::size_t i = 0; i < gm::kWhoReserveHint + 3; ++i) gm::take_console_notice(console, "#who Abc acc1 1 0 0 1 1 real 0", 0.0f);
  gm::take_console_notice(console, "#who end", 0.0f);
  EXPECT_EQ(console.players.size(), gm::kWhoReserveHint + 3);
  gm::take_console_notice(console, "#who begin 1 1", 1.0f);
  gm::take_console_notice(console, "#who Abc acc1 1 0 0 1 1 real 0", 1.0f);
  gm::take_console_notice(console, "#who end", 1.0f);
  EXPECT_EQ(console.players.size(), 1u);
}

TEST(NoticeText, OnlyTypeOneNoticesLongerThanThirteenBytes) {
  // The text starts at byte 13 and stops at the first zero, so the 'x' is ignored. The length byte
  // is left at 0 here, and the text is still read.
  std::vector<std::uint8_t> p = {0xC1, 0, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'h', 'i', 0, 'x'};
  EXPECT_EQ(gm::notice_text(p), "hi");
  p[3] = 0;
  EXPECT_FALSE(gm::notice_text(p));
  EXPECT_FALSE(gm::notice_text(std::vector<std::uint8_t>{0xC1, 13, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  std::vector<std::uint8_t> bad = {0xC1, 0, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 'a'};
  // The invalid byte becomes U+FFFD, and text without a closing zero runs to the packet's end. The
  // literal is split because 'a' would otherwise be read as part of the hex escape.
  EXPECT_EQ(gm::notice_text(bad), "\xEF\xBF\xBD" "a");
}

TEST(PlayerFilter, KindWordsNamesAndCase) {
  const gm::PlayerRow bobby{"Bobby", "acc", 1, 0, gm::PlayerKind::Real, 1, 0, 0, 0};
  const gm::PlayerRow bot{"Rowan", "bots", 1, 0, gm::PlayerKind::Ai, 1, 0, 0, 0};
  EXPECT_TRUE(gm::player_matches_filter(bobby, "  BOB "));
  EXPECT_TRUE(gm::player_matches_filter(bobby, ""));
  EXPECT_FALSE(gm::player_matches_filter(bobby, "ai"));
  // Neither "Rowan" nor "bots" contains "ai", so this match comes from the kind.
  EXPECT_TRUE(gm::player_matches_filter(bot, "ai"));
  EXPECT_TRUE(gm::player_matches_filter(bot, "bots"));
}

TEST(ScriptReaders, NumbersAndTabNames) {
  EXPECT_EQ(gm::parse_u64_field("+18446744073709551615"), (std::variant<std::uint64_t, gm::U64Error>{18446744073709551615ull}));
  EXPECT_EQ(gm::parse_u64_field("18446744073709551616"), (std::variant<std::uint64_t, gm::U64Error>{gm::U64Error::TooLarge}));
  EXPECT_EQ(gm::parse_u64_field(""), (std::variant<std::uint64_t, gm::U64Error>{gm::U64Error::Empty}));
  // A lone "+" counts as an invalid digit, not as empty.
  for (std::string_view bad : {"+", "-1", "1a"})
    EXPECT_EQ(gm::parse_u64_field(bad), (std::variant<std::uint64_t, gm::U64Error>{gm::U64Error::InvalidDigit})) << bad;
  EXPECT_EQ(gm::tab_named("ITEMS"), 2u);
  EXPECT_EQ(gm::tab_named("item m"), 2u);
  EXPECT_EQ(gm::tab_named("com"), 1u);
  // The start of a tab's name is enough to find it, but empty text, which begins every name, must
  // select none.
  EXPECT_EQ(gm::tab_named(""), std::nullopt);
  EXPECT_EQ(gm::tab_named("shop"), std::nullopt);
}

}  // namespace gm_test
