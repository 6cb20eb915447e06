/*
 * Covers the small text readers for number pairs, semicolon lists, the release manifest, catalogue
 * rows and pack sources, along with the built-in release table and two values that can be stored
 * once. Bad input gives nullopt or zero, or the bad part is dropped. The manifest test also reads
 * real files from a temporary folder. The last test leaves its process-wide values set, so it
 * depends on nothing having stored them earlier.
 */
#include "shell/catalogue.hpp"
#include "shell/lists.hpp"
#include "shell/release.hpp"
#include "shell/statics.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using orv::shell::NumberPair;
using orv::shell::parse_number_pair;

TEST(NumberPair, FirstMustParseSecondMayBeAbsent) {
  EXPECT_EQ(parse_number_pair("12"), (NumberPair{12, std::nullopt}));
  EXPECT_EQ(parse_number_pair("12:30"), (NumberPair{12, 30}));
  // Space around the whole text and a plus sign are accepted, and a second part that is no number
  // is dropped without losing the first.
  EXPECT_EQ(parse_number_pair(" +7:x "), (NumberPair{7, std::nullopt}));
  EXPECT_EQ(parse_number_pair("12:30:99"), (NumberPair{12, 30}));
  EXPECT_EQ(parse_number_pair("12:"), (NumberPair{12, std::nullopt}));
  // "12 : 30" fails because the inner spaces are not trimmed, and 70000 is refused for its size.
  for (std::string_view bad : {":30", "70000", "+", "12 : 30", "", "-1:2"})
    EXPECT_EQ(parse_number_pair(bad), std::nullopt) << bad;
}

TEST(SemicolonList, TrimsDropsEmptiesAndKeepsDefaultsOnlyWhenAbsent) {
  std::vector<std::string> defaults{"d"};
  EXPECT_EQ(orv::shell::split_semicolon_list("a;;b ;", defaults), (std::vector<std::string>{"a", "b"}));
  // An absent value and an empty one differ: the first gives the defaults, the second an empty
  // list, so setting the value to nothing switches the defaults off.
  EXPECT_EQ(orv::shell::split_semicolon_list(std::nullopt, defaults), defaults);
  EXPECT_EQ(orv::shell::split_semicolon_list("", defaults), std::vector<std::string>{});
}

TEST(InstalledRelease, FirstLineReleaseNumberElseZero) {
  EXPECT_EQ(orv::shell::manifest_release("release 42\r\nbuild 7\n"), 42u);
  EXPECT_EQ(orv::shell::manifest_release("release  +42  "), 42u);
  // The release has to be on the first line; one further down does not count.
  EXPECT_EQ(orv::shell::manifest_release("build 7\nrelease 42\n"), std::nullopt);
  EXPECT_EQ(orv::shell::manifest_release("release"), std::nullopt);
  EXPECT_EQ(orv::shell::manifest_release("release x"), std::nullopt);

  orv::test::TempDir tmp;
  EXPECT_EQ(orv::shell::installed_release(tmp.path()), 0u);
  tmp.write("Resources/manifest.txt", "release 20404\n" + std::string(64, 'a') + "\t1\ttarnvale\n");
  EXPECT_EQ(orv::shell::installed_release(tmp.path()), 20404u);
  // The byte 0xFF never occurs in UTF-8, and it spoils the line: the result is 0, not 9.
  tmp.write("Resources/manifest.txt", "release 9\xff\n");
  EXPECT_EQ(orv::shell::installed_release(tmp.path()), 0u);
  // However long the file list, the first line counts.
  tmp.write("Resources/manifest.txt", "release 77\n" + std::string(17u << 20, 'x'));
  // The filler is 17 MiB without a line break, so a reader that refused large files or needed the
  // whole list would fail here.
  EXPECT_EQ(orv::shell::installed_release(tmp.path()), 77u);
}

TEST(CatalogueRow, ReadsColumnsAndRefusesBadLines) {
  // Knows a single item, 14/53, so a row can be refused for its item alone.
  auto known = [](std::uint8_t group, std::uint16_t index) { return group == 14 && index == 53; };
  auto row = orv::shell::read_catalogue_row("101\t Charm \t500\t2\t1\t3\t4\t14\t53\t0\t9", known);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, 101u);
  EXPECT_EQ(row->name, "Charm");
  EXPECT_EQ(row->number_a, 500u);
  EXPECT_EQ(row->kind, 2u);
  EXPECT_TRUE(row->flag);
  EXPECT_EQ(row->number_c, 3u);
  EXPECT_EQ(row->number_d, 4u);
  EXPECT_EQ(row->item_group, 14);
  EXPECT_EQ(row->item_index, 53);
  EXPECT_EQ(row->item_level, 0);
  EXPECT_EQ(row->number_e, 9u);
  EXPECT_TRUE(row->texts.empty());
  // Without its own column this number takes the value of number_a, here 500.
  EXPECT_EQ(row->number_b, 500u);  // column 12 missing

  // Shows the optional last two columns, the texts and number_b, next to an empty name, a plus
  // sign and a padded zero, which are all accepted.
  auto full = orv::shell::read_catalogue_row("1\t\t+5\t0\t 0 \t0\t0\t14\t53\t3\t0\ta;b;;c\t77", known);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->name, "");
  EXPECT_FALSE(full->flag);
  EXPECT_EQ(full->texts, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(full->number_b, 77u);
  // A bad value in the last column does not refuse the row; number_b falls back to number_a, here
  // 5.
  EXPECT_EQ(orv::shell::read_catalogue_row("1\t\t5\t0\t0\t0\t0\t14\t53\t3\t0\t\tbad", known)->number_b, 5u);

  // Each line departs from an acceptable row in one respect, so its refusal points to that one
  // rule.
  const char* refused[] = {
      "1\tx\t5\t1\t0\t0\t0\t14\t53\t0\t0",      // kind 1
      "1\tx\t5\t0\t256\t0\t0\t14\t53\t0\t0",    // flag byte out of range
      "1\tx\t-5\t0\t0\t0\t0\t14\t53\t0\t0",     // a sign
      "1\tx\t5\t0\t0\t0\t0\t14\t54\t0\t0",      // unknown item kind
      "1\tx\t5\t0\t0\t0\t0\t14\t53\t0",         // 10 columns
      "1\tx\t5\t0\t0\t0\t0\t14\t53",            // 9 columns
      "\tx\t5\t0\t0\t0\t0\t14\t53\t0\t0",       // empty id
      "1\tx\t5\t0\t0\t0\t0\t14\t53\t256\t0",    // level out of range
  };
  for (const char* line : refused) EXPECT_EQ(orv::shell::read_catalogue_row(line, known), std::nullopt) << line;
}

TEST(Statics, ContentReleaseTableAndPackSources) {
  const auto& releases = orv::shell::content_releases();
  EXPECT_EQ(releases.tags, (std::vector<std::string>{"S0", "U1", "U2", "U3", "U4", "S1", "U5", "U6", "U7", "U8",
                                                     "S2", "U9", "U10", "U11", "ENH"}));
  // Each map carries an index into the tags. Using at() makes an index without a tag throw instead
  // of writing outside the counts.
  std::vector<int> per_release(releases.tags.size());
  for (const auto& [name, release] : releases.maps) ++per_release.at(release);
  // The positions follow the tags: 16 maps for S0, none for U1, 3 for U2, and 31 in all.
  EXPECT_EQ(per_release, (std::vector<int>{16, 0, 3, 2, 1, 1, 0, 1, 0, 2, 3, 0, 1, 1, 0}));

  using orv::shell::PackSource;
  // The "hash:" prefix is cut from the address and becomes the flag, and blank entries between
  // commas are dropped.
  EXPECT_EQ(orv::shell::parse_pack_sources(" hash:https://a/pack , ,http://b/pack,"),
            (std::vector<PackSource>{{"https://a/pack", true}, {"http://b/pack", false}}));
}

TEST(Statics, HandedOverValuesKeepTheFirstStore) {
  auto start = std::chrono::steady_clock::now();
  // True only before the first store in this process, so running the test twice in one process
  // would fail here.
  EXPECT_EQ(orv::shell::run_start(), nullptr);
  EXPECT_TRUE(orv::shell::store_run_start(start));
  // The second store reports false and changes nothing; the first value is still there below.
  EXPECT_FALSE(orv::shell::store_run_start(start + std::chrono::seconds(1)));
  EXPECT_EQ(*orv::shell::run_start(), start);
  EXPECT_TRUE(orv::shell::store_crash_signature_path("/a/crashsig.txt"));
  EXPECT_FALSE(orv::shell::store_crash_signature_path("/b"));
  EXPECT_EQ(*orv::shell::crash_signature_path(), "/a/crashsig.txt");
}

}  // namespace
