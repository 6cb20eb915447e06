// The buff run book: the file's lines, the run a long buff's announcement continues or starts,
// and what is written back.
#include "buff_rig.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "hud/buffs/buff_runs.hpp"
#include "hud/buffs/buff_tracker.hpp"
#include "hud_core/buff_clocks.hpp"
#include "net/events.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace orv::hud {
namespace {

// A missing file reads as an empty string, because a stream that failed to open has nothing to
// hand over. A comparison with expected contents therefore also fails when no file was written.
// Binary mode keeps line feeds and carriage returns exactly as they are on disk.
std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parent folder is made first because the test folder creates its root only, and the user
// folder below it may not exist yet.
void write_text(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // code under test finds the whole text.
  std::ofstream(p, std::ios::binary) << text;
}

TEST(BuffRunFile, ReadsSixFieldLinesAndSkipsTheRest) {
  const std::string text =
      "a\tb\tx\t-\t100\t-\n"       // type not a number
      "a\tb\t7\t-\t100\n"          // five fields
      "a\tb\t7\tnow\t100\t2\r\n"   // since not a number: absent
      "s\th\t+41\t50\t+120\t-\n"   // leading plus signs
      "s\th\t300\t-\t120\t-\n"     // type past a byte
      "s\th\t9\t-\t18446744073709551616\t-\n"  // ends past 64 bits
      "last\tline\t3\t1\t2\t3";                  // no line feed at the end
  const std::vector<BuffRun> runs = parse_buff_runs(text);
  // Three of the seven lines survive. A bad type or end drops its line, while a bad start only
  // empties that one field, and the carriage return after the third line's 2 does not spoil the
  // number.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (BuffRun{"a", "b", 7, std::nullopt, 100, 2}));
  EXPECT_EQ(runs[1], (BuffRun{"s", "h", 41, 50, 120, std::nullopt}));
  EXPECT_EQ(runs[2], (BuffRun{"last", "line", 3, 1, 2, 3}));
}

// Names come from outside the book, so they are escaped when written. Two runs must give exactly
// two line feeds and five tabs each, ten in all, even though the first hero name holds a line feed
// and several tabs of its own.
TEST(BuffRunFile, NamesWithControlCharactersCannotSplitOrForgeLines) {
  const std::vector<BuffRun> runs{
      {"host:1\n", "Evil\tName\nforged\tline\t41\t1\t2\t3", 41, 10, 120, 1},
      {"plain", "back\\slash\x7f", 44, std::nullopt, 60, std::nullopt},
  };
  const std::string text = format_buff_runs(runs);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 10) << text;
  EXPECT_EQ(parse_buff_runs(text), runs) << "the names come back as they were";
  // One backslash becomes two, the byte 0x7F becomes the four characters \x7F, and an absent start
  // or use count is a dash.
  EXPECT_EQ(format_buff_runs({runs[1]}), "plain\tback\\\\slash\\x7F\t44\t-\t60\t-\n");

  EXPECT_TRUE(parse_buff_runs("a\x01\tb\t7\t-\t100\t-\n").empty()) << "a raw control character is refused";
  EXPECT_TRUE(parse_buff_runs("a\\q\tb\t7\t-\t100\t-\n").empty()) << "a broken escape is refused";
}

// The sums are 1029, 1031 and 1091. They lie 9, 11 and 11 seconds past a full minute, which gives
// 1020, 1020 and 1080.
TEST(BuffRunFile, EndsRoundToTheNearestMinute) {
  EXPECT_EQ(run_end(1000, 29), 1020u);
  EXPECT_EQ(run_end(1000, 31), 1020u);
  EXPECT_EQ(run_end(1000, 91), 1080u);
}

TEST(LocalTime, CivilDatesFromUnixSeconds) {
  EXPECT_EQ(utc_date_time(0), (LocalDateTime{1970, 1, 1, 0, 0}));
  EXPECT_EQ(utc_date_time(1797416880), (LocalDateTime{2026, 12, 16, 10, 28}));
  // The leap day of a century year that is divisible by 400, where a simple rule for centuries
  // would go wrong.
  EXPECT_EQ(utc_date_time(951782400), (LocalDateTime{2000, 2, 29, 0, 0}));
}

// Each test feeds announcements to keep_buff_run, then looks at the book in memory and at the
// file. Two clocks are in play: unix seconds fix a run's start and end, engine seconds tell how
// long ago the world was entered.
class BuffRunBookTest : public ::testing::Test {
 protected:
  // A multiple of 60, so an announcement of 7200 seconds made at this time ends on a full minute
  // and rounding does not move it.
  static constexpr std::uint64_t kNow = 1'800'000'000;
  void SetUp() override {
    runs.server = "game:44406";
    // With the entry at 0, the play argument of announce is directly the number of seconds since
    // login, until a test moves this value.
    runs.entered = 0.0;
    file = folder.user() / "buff-runs.txt";
  }
  // An announcement `secs_left` long, `play` engine seconds after entering the world.
  void announce(std::uint8_t type, std::uint32_t secs_left, double play, bool was_on = false,
                std::uint64_t unix_secs = kNow, std::string_view hero = "Aria") {
    keep_buff_run(runs, type, secs_left, {unix_secs, play, was_on, hero, file});
  }
  buff_rig::UserFolder folder;
  std::filesystem::path file;
  Runs runs;
};

TEST_F(BuffRunBookTest, AtLoginTheStartIsUnknownAnHourIntoPlayItIsNow) {
  announce(41, 7200, 5.0);
  ASSERT_EQ(runs.runs.size(), 1u);
  // Five seconds after entering, the buff may have been running long before, so both the start and
  // the use count are written as dashes.
  EXPECT_EQ(read_text(file), "game:44406\tAria\t41\t-\t" + std::to_string(run_end(kNow, 7200)) + "\t-\n");

  announce(44, 7200, 3600.0);
  ASSERT_EQ(runs.runs.size(), 2u);
  EXPECT_EQ(runs.runs[1], (BuffRun{"game:44406", "Aria", 44, kNow, run_end(kNow, 7200), 1}));

  announce(45, 7200, 3600.0, true);
  EXPECT_EQ(runs.runs[2].since, std::nullopt) << "a buff that already had a clock began before we saw it";
}

// The first end is kNow + 7200 and the second kNow + 600 + 6720 = kNow + 7320. That is 120 seconds
// later, small enough to count as the same use, but the stored end still follows the newer figure.
TEST_F(BuffRunBookTest, ASmallShiftKeepsTheRunAStackingCountsAUse) {
  announce(44, 7200, 3600.0);
  announce(44, 7200 - 600 + 120, 4200.0, true, kNow + 600);  // ten minutes on, the end 2 minutes later
  ASSERT_EQ(runs.runs.size(), 1u);
  EXPECT_EQ(runs.runs[0].since, kNow);
  EXPECT_EQ(runs.runs[0].uses, 1u);
  EXPECT_EQ(runs.runs[0].ends, run_end(kNow + 600, 7200 - 600 + 120));

  // The end is now kNow + 700 + 9000, about 40 minutes past the stored one, so it counts as
  // another use. The start stays where the first announcement put it.
  announce(44, 7200 + 1800, 4300.0, true, kNow + 700);  // stacked: 30 minutes more
  EXPECT_EQ(runs.runs[0].uses, 2u);
  EXPECT_EQ(runs.runs[0].since, kNow);
  EXPECT_NE(read_text(file).find("\t2\n"), std::string::npos);

  // Play time 5010 is then only ten seconds after entering, although the engine clock has run on.
  runs.entered = 5000.0;  // a new login
  announce(44, 7200 + 5400, 5010.0, true, kNow + 800);
  EXPECT_EQ(runs.runs[0].uses, std::nullopt) << "a move at login cannot be told from a stacking";
}

TEST_F(BuffRunBookTest, AnUnchangedRunIsNotWrittenAgain) {
  announce(44, 7200, 3600.0);
  // The missing file serves as a probe: ten seconds later with ten seconds fewer left is the same
  // end, so a save would be the only thing to bring it back.
  std::filesystem::remove(file);
  announce(44, 7200 - 10, 3610.0, true, kNow + 10);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The first run ended four minutes before the announcement, so nothing of it is continued: the
// start becomes kNow instead of 100 and the uses 1 instead of 3.
TEST_F(BuffRunBookTest, AnEndedRunIsReplacedAndOldRunsVanish) {
  write_text(file,
             "game:44406\tAria\t44\t100\t" + std::to_string(kNow - 240) + "\t3\n" +
             "game:44406\tAria\t45\t100\t" + std::to_string(kNow - 8 * 86400) + "\t1\n");
  announce(44, 7200, 3600.0);
  ASSERT_EQ(runs.runs.size(), 1u) << "the run that ended eight days ago is dropped at the save";
  EXPECT_EQ(runs.runs[0], (BuffRun{"game:44406", "Aria", 44, kNow, run_end(kNow, 7200), 1}));
}

// Bren's end is kNow + 600 + 6750 = kNow + 7350, 150 seconds from Aria's. The new run copies her
// start and use count, where a run of its own would have started at kNow + 600. Aria's run stays
// in the book.
TEST_F(BuffRunBookTest, AnotherCharacterOfTheServerTakesOverAMatchingRun) {
  announce(41, 7200, 3600.0);
  announce(41, 7200 - 600 + 150, 4200.0, false, kNow + 600, "Bren");
  ASSERT_EQ(runs.runs.size(), 2u);
  EXPECT_EQ(runs.runs[1].hero, "Bren");
  EXPECT_EQ(runs.runs[1].since, kNow);
  EXPECT_EQ(runs.runs[1].uses, 1u);
}

TEST_F(BuffRunBookTest, TheFileIsReadOnceAndAFailedSaveKeepsTheBook) {
  write_text(file, "game:44406\tAria\t46\t77\t" + std::to_string(kNow + 3600) + "\t4\n");
  announce(46, 3600, 3600.0);
  // The announcement gives the same end as the row in the file, so the start and the four uses
  // come from there.
  EXPECT_EQ(runs.runs[0].since, 77u);
  EXPECT_EQ(runs.runs[0].uses, 4u);
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // the book cannot be written there
  announce(47, 7200, 3600.0);
  EXPECT_EQ(runs.runs.size(), 2u) << "the book in memory keeps the new run";
  EXPECT_TRUE(std::filesystem::is_directory(file));
  std::filesystem::remove(file);
  // The end moves from kNow + 7200 to kNow + 7800. A real change is needed here, since an
  // unchanged run triggers no save.
  announce(47, 7600, 3800.0, true, kNow + 200);  // stacked: a change
  // Type 46 was not announced again, so its row can only come from the book in memory.
  EXPECT_NE(read_text(file).find("\t46\t77\t"), std::string::npos) << "the next change writes the whole book";
}

TEST_F(BuffRunBookTest, ABookThatCannotBeReadIsKeptAsideNotWrittenOver) {
  std::filesystem::create_directories(file);  // something at the path that reads as no book
  // The file inside shows that the whole folder was moved aside intact and not emptied or
  // replaced.
  write_text(file / "inside", "kept");
  announce(41, 7200, 5.0);
  std::filesystem::path aside = file;
  aside += ".unreadable";
  EXPECT_EQ(read_text(aside / "inside"), "kept");
  EXPECT_EQ(read_text(file), "game:44406\tAria\t41\t-\t" + std::to_string(run_end(kNow, 7200)) + "\t-\n");
}

TEST_F(BuffRunBookTest, SavedFilesAreTheOwnersOnly) {
  // The save has to create the folder itself, so the mode checked below is the one it chose.
  std::filesystem::remove_all(folder.user());
  announce(41, 7200, 5.0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder.user().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(BuffRunBookThroughTheTracker, ALongTimedBuffGoesIntoTheBook) {
  // Declared before the world and the system run, so that the book is written below the temporary
  // folder and not in the real user's data.
  buff_rig::UserFolder folder;
  engine::World world;
  world.add_message<net::NetEvent>();
  world.init_resource<BuffClock>();
  world.init_resource<OwnBuffs>();
  world.init_resource<BuffAmounts>();
  world.init_resource<Runs>().server = "srv";
  world.init_resource<canvas::Stats>().name = "Aria";
  world.init_resource<engine::Time>().elapsed_secs_f64 = 100.0;
  std::vector<std::uint8_t> p(17, 0);
  p[0] = 0xC1;
  p[2] = 0x2D;
  // The seconds are stored low byte first: 0x20 + 0x1C * 256 = 32 + 7168 = 7200. Type 7 is not a
  // listed long buff, so it enters the book by being timed for more than an hour.
  p[12] = 0x20;  // 7200 s
  p[13] = 0x1C;
  p[16] = 7;
  world.write(net::NetEvent{net::Raw{p}});
  world.run_system(track_buffs);
  ASSERT_EQ(world.resource<Runs>().runs.size(), 1u);
  EXPECT_EQ(world.resource<Runs>().runs[0].hero, "Aria");
  EXPECT_EQ(world.resource<BuffClock>().clocks.at(7).duration, 7200u);
  EXPECT_TRUE(std::filesystem::exists(folder.user() / "buff-runs.txt"));
}

}  // namespace
}  // namespace orv::hud
