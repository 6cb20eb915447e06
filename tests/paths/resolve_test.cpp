/*
 * Tests finding files whose stored spelling differs in case from the request, and reading them
 * through the overlay and data folders. Names are folded to a key, a folder listing maps each key
 * to its stored name, and the resolver walks a path through such listings, kept in a cache. The
 * cache tests pass in their own clock values, so no test has to wait. The last tests read real
 * files and check the log those reads leave behind.
 */
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using orv::paths::ListingCache;
using orv::paths::resolve_nocase_in;

// The stored path is all lower case in its folders and upper case in its file name, so each
// request differs in another part. Folders are matched as well as the file, and doubled slashes
// and "." parts drop out.
TEST(ResolveNocase, FindsEveryMissingNameInAnyCase) {
  orv::test::TempDir tmp;
  fs::path stored = tmp.write("data/player/ARMOR01.BMD", "x");
  ListingCache cache;
  auto now = Clock::now();
  EXPECT_EQ(resolve_nocase_in(cache, tmp / "Data/Player/Armor01.bmd", now), stored);
  EXPECT_EQ(resolve_nocase_in(cache, tmp / "data/player/ARMOR01.BMD", now), stored);  // as requested
  EXPECT_EQ(resolve_nocase_in(cache, tmp / "DATA//PLAYER/./armor01.bmd", now), stored);

  // What can't be resolved comes back exactly as requested: a missing file, a missing folder on
  // the way, a path with ".." in it even though its target exists, and a relative path.
  for (fs::path unresolved : {tmp / "Data/Player/Nothing.bmd", tmp / "Data/Nowhere/Armor01.bmd",
                              tmp / "Data/../data/player/armor01.bmd", fs::path("NoSuchRelative/x.bmd")})
    EXPECT_EQ(resolve_nocase_in(cache, unresolved, now), unresolved) << unresolved;
}

TEST(ResolveNocase, MissesListAgainOnlyAfterTenSecondsAndFoundNamesStay) {
  orv::test::TempDir tmp;
  tmp.write("data/Old.bmd", "x");
  ListingCache cache;
  auto t0 = Clock::now();
  // This first lookup lists the folder at t0, before New.bmd exists, and the later times count
  // from that listing.
  EXPECT_EQ(resolve_nocase_in(cache, tmp / "data/old.bmd", t0), tmp / "data/Old.bmd");

  tmp.write("data/New.bmd", "y");
  fs::path request = tmp / "data/new.bmd";
  // At 9999 ms the old listing still answers, so the new file stays unseen. At exactly 10 seconds
  // the miss causes a new listing.
  EXPECT_EQ(resolve_nocase_in(cache, request, t0 + std::chrono::milliseconds(9999)), request);
  EXPECT_EQ(resolve_nocase_in(cache, request, t0 + std::chrono::seconds(10)), tmp / "data/New.bmd");

  // A found name keeps its stored spelling for the run, even after the file is renamed.
  fs::rename(tmp / "data/Old.bmd", tmp / "data/OLD.BMD");
  EXPECT_EQ(resolve_nocase_in(cache, tmp / "data/old.bmd", t0 + std::chrono::seconds(60)), tmp / "data/Old.bmd");
}

TEST(FoldName, LowersOnlyAsciiLettersAndReplacesEachBrokenSequenceOnce) {
  // Some literals are split after a hex escape because the escape would otherwise swallow a
  // following letter that is also a hex digit, such as the "e" after \xA9. The replacement is
  // U+FFFD, the bytes EF BF BD. A valid start that is cut short gives one, while bytes that can't
  // form a character give one each.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Armor01.BMD", "armor01.bmd"},
      {"[Z]@_`{a}", "[z]@_`{a}"},                   // the bytes around A-Z and a-z stay
      {"\xC3\x89p\xC3\xA9" "e.OZJ", "\xC3\x89p\xC3\xA9" "e.ozj"},  // accented letters keep their case
      {"\xD0\x9C\xD0\xB5\xD1\x87", "\xD0\x9C\xD0\xB5\xD1\x87"},  // other scripts too
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},           // a byte that starts nothing
      {"a\xE2\x82" "B", "a\xEF\xBF\xBD" "b"},       // a cut sequence is one replacement
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},     // an overlong form: two
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate: three
      {"X\xF0\x9F\x98", "x\xEF\xBF\xBD"},           // cut at the end
      {"", ""},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(orv::paths::fold_name(name), key) << name;
}

TEST(FolderListing, KeysEveryNameByItsFoldAndTheLaterOfTwoSpellingsWins) {
  orv::test::TempDir tmp;
  tmp.write("skill/Tex.OZJ", "a");
  tmp.write("skill/TEX.ozj", "b");
  tmp.write("skill/\xC3\x89toile.bmd", "c");
  tmp.write("skill/bad\xFF.bmd", "d");
  fs::create_directories(tmp / "skill/Sub");
  const auto listing = orv::paths::folder_listing_nocase(tmp / "skill");
  ASSERT_TRUE(listing);
  // Five entries are on disk, but Tex.OZJ and TEX.ozj share the key tex.ozj, which leaves four.
  // This needs a file system that tells case apart.
  EXPECT_EQ(listing->size(), 4u);  // no "." or ".."; folders are listed too
  EXPECT_EQ(listing->at("sub"), "Sub");
  EXPECT_EQ(listing->at("\xC3\x89toile.bmd"), "\xC3\x89toile.bmd");
  EXPECT_EQ(listing->at("bad\xEF\xBF\xBD.bmd"), "bad\xFF.bmd");  // the stored name as it is
  // The two spellings of one name: the one the folder lists later stays.
  std::string later;
  // Walks the folder again and keeps the last match, since the order of directory entries is
  // unspecified and can't be written into the test.
  for (const auto& entry : fs::directory_iterator(tmp / "skill")) {
    const std::string name = entry.path().filename().string();
    if (name == "Tex.OZJ" || name == "TEX.ozj") later = name;
  }
  EXPECT_EQ(listing->at("tex.ozj"), later);

  // An empty result means the folder couldn't be listed, which differs from a listing with no
  // entries.
  EXPECT_FALSE(orv::paths::folder_listing_nocase(tmp / "missing"));
  EXPECT_FALSE(orv::paths::folder_listing_nocase(tmp / "skill/Tex.OZJ"));  // not a folder
}

// The bundle folder doesn't exist, so the answers can come only from the text of the path. The
// first part below the bundle, Data, keeps its case and the rest is lowered. Paths outside the
// bundle are returned unchanged.
TEST(ResolveNocase, BundleLowerCasesBelowItsTopFolderWithoutTouchingTheDisk) {
  fs::path bundle = "/no/such/bundle";
  EXPECT_EQ(orv::paths::resolve_in_bundle(bundle, bundle / "Data/Player/Foo.BMD"), bundle / "Data/player/foo.bmd");
  EXPECT_EQ(orv::paths::resolve_in_bundle(bundle, bundle / "Data"), bundle / "Data");
  EXPECT_EQ(orv::paths::resolve_in_bundle(bundle, bundle), bundle);
  EXPECT_EQ(orv::paths::resolve_in_bundle(bundle, "/elsewhere/Foo.BMD"), fs::path("/elsewhere/Foo.BMD"));
}

// A file in neither folder gives no line, so reads elsewhere stay out of the log.
TEST(ReadLogLine, NamesGameDataUnderDataAndUserFilesRelative) {
  fs::path data = "/games/tarn/Data", user = "/home/p/.local/share/orv-client";
  EXPECT_EQ(orv::paths::read_log_line(data / "Item/Sword01.bmd", data, user), "Data/Item/Sword01.bmd");
  EXPECT_EQ(orv::paths::read_log_line(user / "server.txt", data, user), "server.txt");
  EXPECT_EQ(orv::paths::read_log_line("/tmp/other.bin", data, user), std::nullopt);
}

// Gives each test its own data and overlay folders, which needn't exist until a test writes into
// them.
class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    env.set("ORV_DATA", (tmp.path() / "data").string()).set("ORV_OVERLAY", (tmp.path() / "overlay").string());
    // Keeps a bundle set in the surrounding environment from taking part in the lookup.
    env.unset("ORV_BUNDLE_DATA");
  }
  static std::string text(const orv::paths::FileBytes& file) { return {file.bytes.begin(), file.bytes.end()}; }
  orv::test::TempDir tmp;
  orv::test::ScopedEnv env;
};

TEST_F(DataFiles, OverlayCopyWinsAndOnlyResolveDataFileSeesTheOverlay) {
  tmp.write("data/Item/Sword01.bmd", "game");
  tmp.write("overlay/item/SWORD01.BMD", "overlay");
  tmp.write("overlay/Extra/Only.bmd", "extra");
  // The request names the data folder, yet the overlay is searched first and ignores case, so
  // item/SWORD01.BMD answers for Item/Sword01.bmd.
  EXPECT_EQ(text(orv::paths::resolve_data_file(tmp / "data/Item/Sword01.bmd")), "overlay");
  EXPECT_EQ(text(orv::paths::resolve_data_file(tmp / "data/Extra/Only.bmd")), "extra");
  // The existence check looks only in the data folder, so false here doesn't mean that a read
  // would fail.
  EXPECT_FALSE(orv::paths::data_file_exists(tmp / "data/Extra/Only.bmd"));
  EXPECT_TRUE(orv::paths::data_file_exists(tmp / "data/ITEM/sword01.BMD"));

  auto missing = orv::paths::resolve_data_file(tmp / "data/Item/None.bmd");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(missing.bytes.empty());
  EXPECT_FALSE(orv::paths::resolve_data_file(tmp / "data/Item").ok());  // a folder is no file
}

// The read log is opened once per process, so the reads run in a fresh copy of the test
// program, which checks the log itself and reports through its exit status.
bool reads_are_logged(const orv::test::TempDir& tmp, const fs::path& log) {
  // The reads must come before the log is compared, and their order sets the order of its lines.
  // The elsewhere.txt read succeeds and missing.bmd fails, but neither adds a line. Shield.bmd
  // comes from the overlay and is still logged under its Data name.
  bool reads = orv::paths::resolve_data_file(tmp / "data/Item/Sword01.bmd").ok() &&
               orv::paths::resolve_data_file(tmp / "data/Item/Shield.bmd").ok() &&
               orv::paths::resolve_data_file(tmp / "home/orv-client/server.txt").ok() &&
               orv::paths::resolve_data_file(tmp / "elsewhere.txt").ok() &&
               !orv::paths::resolve_data_file(tmp / "data/missing.bmd").ok();
  bool lines = orv::test::read_text(log) == "Data/Item/Sword01.bmd\nData/Item/Shield.bmd\nserver.txt\n";
  // Created with the usual 0666, narrowed by the umask set just before (027).
  bool mode = fs::status(log).permissions() == (fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read);
  return reads && lines && mode;
}

TEST_F(DataFiles, ReadLogRecordsEachSuccessfulRead) {
  // This style starts the test program anew for the child, where a plain fork would inherit a log
  // state already settled by earlier reads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  tmp.write("data/Item/Sword01.bmd", "game");
  tmp.write("overlay/Item/Shield.bmd", "overlay");
  tmp.write("home/orv-client/server.txt", "host");
  tmp.write("elsewhere.txt", "x");
  fs::path log = tmp / "reads.log";
  // Set before the exit check so that the child, which runs this test body again from the top, has
  // both values before its first read.
  env.set("ORV_READS", log.string()).set("XDG_DATA_HOME", (tmp.path() / "home").string());
  // The umask changes only in the child. With 027 the mode 0666 becomes 0640, which is what the
  // helper expects.
  EXPECT_EXIT(
      {
        ::umask(027);
        bool ok = reads_are_logged(tmp, log);
        fs::remove_all(tmp.path());  // the child's own folder; exit skips destructors
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
