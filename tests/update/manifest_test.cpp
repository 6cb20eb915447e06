/*
 * Feeds small texts to the update's parsers and checks what they accept, skip or refuse. The
 * manifest tests go from the release line through the build line to the file lines and the path
 * rule. The settings tests cover platform words, keyed numbers and the source address. The last
 * test runs curl on a file address, an http address and a text shaped like an option.
 */
#include "update/manifest.hpp"
#include "update/settings.hpp"
#include "update/tools.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using orv::update::parse_manifest;

const std::string kHash(64, 'a');

TEST(Manifest, FirstLineMustNameTheRelease) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> release;
  };
  // The number may follow several spaces and end in CRLF or at the end of the text. The last
  // number is above the 64-bit maximum of 18446744073709551615, so it is refused and does not
  // wrap.
  const Case cases[] = {
      {"release 12\n", 12},       {"release  12", 12},        {"release 7\r\nbuild 3\r\n", 7},
      {"release +\n", std::nullopt}, {"build 5\nrelease 3\n", std::nullopt}, {"release", std::nullopt},
      {"release 99999999999999999999", std::nullopt}, {"Release 3", std::nullopt},
  };
  for (const Case& c : cases) {
    auto m = parse_manifest(c.text);
    // Presence is compared first, so both optionals hold a value when they are read below.
    ASSERT_EQ(m.has_value(), c.release.has_value()) << c.text;
    if (m) EXPECT_EQ(m->release, *c.release) << c.text;
  }
}

TEST(Manifest, FirstBuildLineThatReadsWins) {
  // "18x" is not taken as 18: the line is skipped whole and the search goes on to 1898.
  EXPECT_EQ(parse_manifest("release 1\nbuild 18x\nbuild 1898\nbuild 7\n")->build, 1898u);
  EXPECT_FALSE(parse_manifest("release 1\n")->build.has_value());
}

TEST(Manifest, FileLinesAreCheckedAndPathsConfined) {
  const std::string upper(64, 'B');
  std::string text = "release 3\r\n";
  text += kHash + "\t10\ttarnvale\r\n";
  text += upper + "\t5\tlib/a\tb.so\n";              // a tab inside the path stays in it
  text += std::string(63, 'a') + "\t1\tshort\n";     // hash too short
  text += std::string(63, 'a') + "g\t1\tnothex\n";   // not hexadecimal
  // A size without digits drops the line, where a bad release number refuses the whole manifest.
  text += kHash + "\t+\tnosize\n";
  for (const char* bad : {"/etc/passwd", "../up", "a/../../up", "./x", "Resources/Data", "Resources/Data/Player.bmd",
                          "Resources//Data/x", "Resources/manifest.txt", ""})
    text += kHash + "\t1\t" + bad + "\n";
  // Only the exact folder name Resources/Data is barred; a longer name that begins the same way is
  // allowed.
  text += kHash + "\t2\tResources/Datafile\n";
  text += kHash + "\t11\ttarnvale\n";  // a later line replaces the earlier one
  auto m = parse_manifest(text);
  ASSERT_TRUE(m);
  // The three are tarnvale, lib/a\tb.so and Resources/Datafile; a bad line is left out without
  // failing the rest.
  ASSERT_EQ(m->files.size(), 3u);
  EXPECT_EQ(m->files.at("tarnvale").size, 11u);
  // The hash came in as capital B's and is stored in lower case.
  EXPECT_EQ(m->files.at("lib/a\tb.so").sha256, std::string(64, 'b'));
  EXPECT_TRUE(m->files.contains("Resources/Datafile"));
}

TEST(Manifest, PathRule) {
  using orv::update::manifest_path_allowed;
  EXPECT_TRUE(manifest_path_allowed("a/./b"));
  EXPECT_TRUE(manifest_path_allowed("a//b/"));
  // Refused although it would stay inside the folder: a ".." is not resolved, it rules the path
  // out.
  EXPECT_FALSE(manifest_path_allowed("a/.."));
  // An inner "." is allowed in a/./b, but here it must not hide that the path means
  // Resources/Data.
  EXPECT_FALSE(manifest_path_allowed("Resources/./Data"));
  EXPECT_FALSE(manifest_path_allowed("."));
}

TEST(UpdateSettings, PlatformSpecs) {
  using orv::update::parse_platform_spec;
  using P = std::pair<std::string, bool>;
  EXPECT_EQ(parse_platform_spec("ipad,refused"), (P{"ios", true}));
  EXPECT_EQ(parse_platform_spec(" MacOS "), (P{"macos", false}));
  EXPECT_EQ(parse_platform_spec("browser, Refused"), (P{"web", false}));  // the word as written
  EXPECT_EQ(parse_platform_spec("windows,x, refused "), (P{"windows", true}));
  EXPECT_FALSE(parse_platform_spec("linux"));
  EXPECT_FALSE(parse_platform_spec(""));
}

TEST(UpdateSettings, KeyedNumberNeedsTheKeyThenATab) {
  using orv::update::keyed_number;
  // "android-size" begins with "android" but has no tab after it, so it is passed over. The next
  // line has the key but no number, and the search goes on to +1900, whose plus sign is accepted.
  const std::string answer = "android-size\t2500001\nandroid\tx\nandroid\t+1900\n";
  EXPECT_EQ(keyed_number("android", answer), 1900u);
  EXPECT_EQ(keyed_number("android-size", answer), 2500001u);
  EXPECT_FALSE(keyed_number("ios", answer));
}

TEST(UpdateSettings, SourceIsTrimmedOfItsTrailingSlashes) {
  EXPECT_EQ(orv::update::clean_source("  https://a/b/// \n"), "https://a/b");
}

// curl takes https and file addresses in every build, and an address is never one of its options.
TEST(UpdateTransfers, CurlTakesHttpsAndFileAddressesOnly) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orv-curl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "manifest.txt") << "release 6\n";
  const auto got = orv::update::curl_fetch("file://" + (dir / "manifest.txt").string());
  ASSERT_TRUE(got) << got.error;
  EXPECT_EQ(*got, "release 6\n");

  // curl turns the protocol down before it connects, so nothing has to listen on this port.
  const auto plain = orv::update::curl_fetch("http://127.0.0.1:9/manifest.txt");
  ASSERT_FALSE(plain);
  EXPECT_TRUE(plain.error.starts_with("http://127.0.0.1:9/manifest.txt: ")) << plain.error;
  EXPECT_NE(plain.error.find("Protocol \"http\" not supported"), std::string::npos) << "curl's own refusal: " << plain.error;

  // curl reads -o with a path joined to it as the file to write to, so a file at that path would
  // show that the address was taken as an option.
  const std::string option = "-o" + (dir / "written").string();
  EXPECT_FALSE(orv::update::curl_fetch(option));
  EXPECT_FALSE(std::filesystem::exists(dir / "written")) << "taken for curl's -o";
  std::filesystem::remove_all(dir);
}

}  // namespace
