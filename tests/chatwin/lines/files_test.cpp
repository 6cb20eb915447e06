// The window's files: chat_window.txt (read defensively, clamped to the canvas), the history file
// per character (its name, its records, a damaged file loading what it can and kept aside), the
// autosave's pace, the reset on leaving the world, and the owner-only folder and files.
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/lines/history_load.hpp"
#include "chatwin/lines/private_files.hpp"
#include "chatwin/views.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace chatwin_test;
using orv::chatwin::ChatWin;
using orv::chatwin::Place;

// A path that stat cannot reach gives 0, which none of the modes expected here equals, so a check
// of the mode also fails when the file is missing.
unsigned mode_of(const std::filesystem::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(PlaceFile, ValuesByCountWithTheOldMinimumAndTheCanvasLimits) {
  struct Case {
    std::string text;
    bool phone;
    Place place;
  };
  // The fifth number of the text becomes the last member of Place: 9 is limited to 3 and 2.9 is
  // cut to 2. With four numbers a size of 200 x 150 is raised to 480 x 340, except on the phone. A
  // word that is no number is skipped, so "10 x 20 30 40" still counts as four, while three or
  // seven numbers give a default Place. In the clamped case x goes from 900 to 340, the most that
  // leaves room for a width of 300 on a canvas 640 wide.
  const Case cases[] = {
      {"8 50 480 340 2 1", false, {1, 8, 50, 480, 340, 2}},
      {"100 60 200 150", false, {1, 100, 60, 480, 340, 0}},
      {"100 60 200 150", true, {1, 100, 60, 200, 150, 0}},
      {"10 x 20 30 40", false, {1, 10, 20, 480, 340, 0}},
      {"1 2 3 4 5 6 7", false, {}},
      {"1 2 3", false, {}},
      {"8 50 480 340 9 1", false, {1, 8, 50, 480, 340, 3}},
      {"8 50 480 340 2.9 1", false, {1, 8, 50, 480, 340, 2}},
      // A bad file never puts the window out of reach: within the canvas, at least 300 x 200.
      {"900 -40 200 150 1 1", false, {1, 340, 0, 300, 200, 1}},
      {"nan 50 inf 340 0 1", false, {1, 8, 50, 480, 340, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::chatwin::parse_place(c.text, c.phone), c.place) << c.text;
  EXPECT_EQ(orv::chatwin::plain_float(8.0f), "8");
  EXPECT_EQ(orv::chatwin::plain_float(12.5f), "12.5");
  // No float is exactly 1e20. The digits expected are those of the nearest one, written out in
  // full without an exponent.
  EXPECT_EQ(orv::chatwin::plain_float(1e20f), "100000002004087734272");
}

TEST(PlaceFile, AMoveIsSavedOwnerOnlyAndReadsBack) {
  orv::test::ScopedEnv env;
  env.unset("ORV_PHONE");
  Rig rig;
  // 12.25 has an exact binary form, so the text and the value read back can be compared without a
  // tolerance.
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 12.25f, 50, 480, 340);
  rig.w.write(orv::ui::Placed{"chat_win"});
  rig.run(orv::chatwin::track_window_place);
  const auto file = rig.w.resource<orv::chatwin::Folder>().place_file();
  EXPECT_EQ(test::read_text(file), "12.25 50 480 340 0 1");
  EXPECT_EQ(mode_of(file), 0600u);
  // The default Place wipes what the tracking left in memory, so the equality below can only come
  // from the file.
  rig.w.insert_resource(Place{});
  rig.run(orv::chatwin::load_window_place);
  EXPECT_EQ(rig.w.resource<Place>(), (Place{1, 12.25f, 50, 480, 340, 0}));
  // An empty value is enough: the variable being set at all makes this the phone layout. The
  // window then moves to x 30, yet the file must keep 12.25.
  env.set("ORV_PHONE", "");
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 30, 50, 480, 340);
  rig.w.write(orv::ui::Placed{"chat_win"});
  rig.run(orv::chatwin::track_window_place);
  EXPECT_EQ(test::read_text(file), "12.25 50 480 340 0 1") << "the phone layout keeps no placement";
}

TEST(HistoryFile, NamesKeepTheirLettersAndNeverShareAFile) {
  using orv::chatwin::history_file_name;
  EXPECT_EQ(history_file_name("Rook_7"), "Rook_7.txt");
  EXPECT_EQ(history_file_name("Ærwyn"), "Ærwyn.txt");
  // The bytes of '-' and '!' are 0x2D and 0x21: such a character becomes % and two hex digits.
  // Dropping it instead would give "Dark-Mage" and "DarkMage" the same file.
  EXPECT_EQ(history_file_name("Dark-Mage!"), "Dark%2DMage%21.txt");
  EXPECT_NE(history_file_name("Dark-Mage"), history_file_name("DarkMage"));
  EXPECT_NE(history_file_name("a.b"), history_file_name("ab"));
  // With the dots and the slash escaped, a name cannot lead out of the chat folder.
  EXPECT_EQ(history_file_name("../x"), "%2E%2E%2Fx.txt");
  EXPECT_NE(history_file_name("purged"), "purged.txt") << "the purge list's own file";
  // On a file system that ignores case Purged.txt and purged.txt are one file, so neither spelling
  // may use it, and the two still need names that differ from each other.
  EXPECT_NE(history_file_name("Purged"), "Purged.txt");
  EXPECT_NE(history_file_name("purged"), history_file_name("Purged"));
}

TEST(HistoryFile, SavedAndLoadedBackForThatCharacterOnly) {
  Rig rig;
  ChatWin& w = rig.win();
  w.hero_name = "Hero";
  // The thread becomes view 10, after the ten fixed views 0 to 9, and is selected: hence the
  // record "A 10" in the file and the 11 views after loading.
  orv::chatwin::open_whisper_thread(w, "Mira");
  // Tab and newline separate the fields and records of the file, so inside a text they are saved
  // as spaces.
  w.lines.push_back(whisper_line("Mira", "Mira", "tab\there\nand a line"));
  w.lines.push_back(line(0, "Orrin", "axes", 5));
  ::chmod(rig.dir.mkdir("chat").c_str(), 0755);  // as an older build left it
  orv::chatwin::save_chat_history(w, {"Spammer"}, {8, 2}, rig.w.resource<orv::chatwin::Folder>());
  const auto file = rig.dir / "chat" / "Hero.txt";
  // The hidden channels 8 and 2 are written as the letters s and u, in the order given. A line
  // that is no whisper leaves the partner's field empty but keeps its tabs, so the later fields
  // stay in their places.
  EXPECT_EQ(test::read_text(file), "T\tMira\ttMira\nA\t10\nO\tsu\nM\tSpammer\nL\tw\tMira\tMira\ttab here and a line\t12:00\t1000000\n"
                                   "L\tg\tOrrin\t\taxes\t12:00\t5\n");
  EXPECT_EQ(mode_of(file), 0600u);
  // The folder was already there with 0755, so the save has to tighten an existing folder, not
  // only create a new one with the right mode.
  EXPECT_EQ(mode_of(rig.dir / "chat"), 0700u);

  // The fresh window has no lines and no hero name, and the ignore list is emptied next, so
  // everything checked after the load was read from the file.
  rig.w.insert_resource(ChatWin{});
  rig.log().ignored.clear();
  rig.run(orv::chatwin::load_chat_history);
  const ChatWin& back = rig.w.resource<ChatWin>();
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(back.lines[0].text, "tab here and a line");
  EXPECT_EQ(back.views.size(), 11u);
  EXPECT_EQ(back.current, 10u);
  EXPECT_EQ(rig.log().ignored, std::vector<std::string>{"Spammer"});
  EXPECT_EQ(rig.log().hidden_channels, (std::vector<std::uint32_t>{8, 2}));

  rig.w.resource_mut<orv::canvas::Stats>().name = "Other";
  rig.run(orv::chatwin::load_chat_history);
  EXPECT_TRUE(rig.w.resource<ChatWin>().lines.empty()) << "another character, another file";
  // Without a file the hidden channels return to the default {8}. Hero's {8, 2} must not carry
  // over to another character.
  EXPECT_EQ(rig.log().hidden_channels, std::vector<std::uint32_t>{8});
}

TEST(HistoryLoad, RecordsCapsAndTheDaysLimitOfPublicLines) {
  const std::uint64_t now = 10'000'000;
  // Only the first T record counts: the second lacks the t before its name and the third has
  // nothing after it. "+70" is a valid number but is limited to view 10. Of "gpz" the g and p
  // become channels 0 and 1 and the unknown z is dropped. A muted name keeps its spaces.
  std::string text = "T\tRook\ttRook\nT\tBad\tRook\nT\tOnly\tt\nA\t+70\nO\tgpz\nM\t spaced \n";
  // 800 general lines are cut to 300, and 1200 posts, 600 for each of the two post channels, to
  // 1000 together. The many posts do not push out the general lines.
  for (int i = 0; i < 800; ++i) text += "L\tg\tR\t\tgeneral " + std::to_string(i) + "\t12:00\t" + std::to_string(now) + "\n";
  for (int i = 0; i < 1200; ++i) text += std::string("L\t") + (i % 2 ? "l" : "b") + "\tS\t\tpost\t12:00\t" + std::to_string(now) + "\n";
  const auto h = orv::chatwin::parse_history(text, now);
  EXPECT_EQ(h.views.size(), 11u);
  EXPECT_EQ(h.views.back().partner, "Rook");
  EXPECT_EQ(h.current, 10u) << "limited to the last view";
  EXPECT_EQ(h.hidden, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(h.muted, std::vector<std::string>{" spaced "});
  std::size_t general = 0, posts = 0;
  for (const auto& l : h.lines) {
    general += l.channel == 0 ? 1 : 0;
    posts += l.channel == 4 || l.channel == 5 ? 1 : 0;
  }
  EXPECT_EQ(general, 300u);
  EXPECT_EQ(posts, 1000u);
  EXPECT_EQ(h.lines.back().text, "post") << "the newest stay";

  // 172,800 seconds are two days. At that age the post goes and the general line stays. A post
  // whose record ends before the time stays too: an unknown time does not count as very old.
  const std::string days = "L\tb\tOld\t\ttwo days\t12:00\t" + std::to_string(now - 172'800) + "\nL\tg\tOld\t\tgeneral two days\t12:00\t" +
                           std::to_string(now - 172'800) + "\nL\tb\tNone\t\tno time\t12:00\n";
  std::vector<std::string> kept;
  for (const auto& l : orv::chatwin::parse_history(days, now).lines) kept.push_back(l.text);
  EXPECT_EQ(kept, (std::vector<std::string>{"general two days", "no time"}));
  EXPECT_EQ(orv::chatwin::parse_history("A\t-3\n", now).current, 0u);
  // The first letter decides the channel, so "gx" reads as g, and the time may carry a plus sign.
  const auto gx = orv::chatwin::read_history_line("L\tgx\tA\t\tt\t10:42\t+12");
  ASSERT_TRUE(gx);
  EXPECT_EQ(gx->channel, 0u);
  EXPECT_EQ(gx->unix_secs, 12u);
  EXPECT_FALSE(orv::chatwin::read_history_line("L\tz\tA\t\tt\t1\t2"));
  // This record ends before its text field and is refused. The next check has a text but no clock
  // and no time, and is accepted with time 0.
  EXPECT_FALSE(orv::chatwin::read_history_line("L\tw\tMira\t"));
  EXPECT_EQ(orv::chatwin::read_history_line("L\tw\tMira\t\thi")->unix_secs, 0u);
}

TEST(HistoryLoad, ADamagedFileLoadsWhatItCanAndIsKept) {
  orv::test::LogCapture log;
  Rig rig;
  // The bytes 0xff and 0xfe never occur in UTF-8, and the last record breaks off inside its clock.
  // Two of the five records count as damaged, yet three chat lines load, so damage alone does not
  // drop a record.
  const std::string damaged = "A\t0\nL\tg\tRowan\t\tfirst\t12:00\t5\nL\tg\t\xff\xfe\t\tbroken\t12:00\t6\n#?!garbage\nL\tg\tRowan\t\tlast\t12:";
  rig.dir.write("chat/Hero.txt", damaged);
  rig.run(orv::chatwin::load_chat_history);
  const ChatWin& w = rig.w.resource<ChatWin>();
  ASSERT_EQ(w.lines.size(), 3u);
  EXPECT_EQ(w.lines[0].text, "first");
  EXPECT_EQ(w.lines[1].text, "broken");
  EXPECT_EQ(w.lines[2].text, "last") << "a cut record keeps what it has";
  EXPECT_EQ(log.count("chat: history for Hero: 2 damaged lines, read as far as they go"), 1);
  EXPECT_EQ(test::read_text(rig.dir / "chat" / "Hero.txt.damaged"), damaged);

  // The next damaged load (the next run's, say) keeps its copy beside the first one.
  const std::string again = "L\tg\tRowan\t\tsecond\t12:00\t7\n#?!more garbage\n";
  rig.dir.write("chat/Hero.txt", again);
  // An empty hero name makes the load read Hero's file again, as at the start of a run.
  rig.win().hero_name.clear();
  rig.run(orv::chatwin::load_chat_history);
  EXPECT_EQ(log.count("damaged lines, read as far as they go, the file kept as Hero.txt.damaged-2"), 1);
  EXPECT_EQ(test::read_text(rig.dir / "chat" / "Hero.txt.damaged"), damaged) << "the first copy stays as it was";
  EXPECT_EQ(test::read_text(rig.dir / "chat" / "Hero.txt.damaged-2"), again);
  EXPECT_EQ(mode_of(rig.dir / "chat" / "Hero.txt.damaged-2"), 0600u);
}

// A history that is there but cannot be read is never written over by the saves of the session
// (the autosave, the reset on leaving the world, the save at the program's end): one that can
// never be read (over the size cap) moves aside and a new one begins; any other stays as it is.
TEST(HistoryLoad, AFileThatCannotBeReadIsNeverWrittenOver) {
  namespace fs = std::filesystem;
  // One run of the game: load, then the three ways a history gets written. The flag is set again
  // before each of them because a save clears it, and at 10 s the autosave's pace holds nothing
  // back, so a file left untouched is not down to a save that had nothing to do.
  const auto session = [](Rig& rig) {
    rig.run(orv::chatwin::load_chat_history);
    rig.at(10.0f);
    rig.win().lines.push_back(line(1, "Ally", "a party line"));
    rig.win().save_needed = true;
    rig.run(orv::chatwin::autosave_chat_history);
    rig.win().save_needed = true;
    rig.run(orv::chatwin::save_chat_history_on_exit);
    rig.win().save_needed = true;
    rig.run(orv::chatwin::reset_chat_window);
  };
  {
    // A read error (a file the system cannot read back) and no plain file: kept where they are.
    orv::test::LogCapture log;
    Rig rig;
    rig.dir.mkdir("chat");
    // On Linux this file opens, but reading it from offset 0 fails with an input/output error, as
    // nothing is mapped at address 0. That gives a real read error even when the tests run as
    // root, where taking away permissions would not.
    fs::create_symlink("/proc/self/mem", rig.dir / "chat" / "Hero.txt");
    session(rig);
    EXPECT_EQ(fs::read_symlink(rig.dir / "chat" / "Hero.txt"), "/proc/self/mem");
    EXPECT_EQ(log.count("chat: history for Hero not read (Input/output error): the file stays as it is, not saved this run"), 1);
    EXPECT_EQ(log.count("chat: history saved"), 0);
    // This removes the link itself, not what it points to. The session can then run again on the
    // same rig, since the reset at its end cleared the hero name.
    fs::remove(rig.dir / "chat" / "Hero.txt");
    rig.dir.mkdir("chat/Hero.txt");
    session(rig);
    EXPECT_TRUE(fs::is_directory(rig.dir / "chat" / "Hero.txt"));
    EXPECT_EQ(log.count("(not a plain file): the file stays as it is"), 1);
    EXPECT_EQ(log.count("chat: history saved"), 0);
  }
  {
    orv::test::LogCapture log;
    Rig rig;
    const fs::path big = rig.dir.write("chat/Hero.txt", "A\t0\nL\tg\tRowan\t\tan old line\t12:00\t5\n");
    // One byte over the cap. The file starts with a valid record and is filled up with zeros, so
    // its size alone is what keeps it from being read.
    fs::resize_file(big, orv::chatwin::kMaxFileBytes + 1);
    // Taken after the resize, which itself changes the time. A rename keeps the time, while a copy
    // or a rewrite would set a new one.
    const auto mtime = fs::last_write_time(big);
    // The plain name is taken, so the file has to go to "-2" and leave the older copy alone.
    rig.dir.write("chat/Hero.txt.unreadable", "an older one");
    session(rig);
    EXPECT_EQ(log.count("chat: history for Hero not read (file larger than 16777216 bytes): kept as Hero.txt.unreadable-2, a new one begins"), 1);
    const fs::path aside = rig.dir / "chat" / "Hero.txt.unreadable-2";
    EXPECT_EQ(fs::file_size(aside), orv::chatwin::kMaxFileBytes + 1);
    EXPECT_EQ(fs::last_write_time(aside), mtime) << "moved, never rewritten";
    EXPECT_EQ(test::read_text(rig.dir / "chat" / "Hero.txt.unreadable"), "an older one");
    EXPECT_NE(test::read_text(rig.dir / "chat" / "Hero.txt").find("a party line"), std::string::npos) << "the new history";
  }
}

TEST(HistoryFile, SystemLinesSaveAtMostEvery5SecondsAndTheResetSavesFirst) {
  orv::test::LogCapture log;
  Rig rig;
  rig.in_world();
  rig.at(2.0f);
  rig.win().lines.push_back(line(8, "", "notice 1"));
  rig.win().save_needed = true;
  rig.run(orv::chatwin::autosave_chat_history);
  EXPECT_EQ(log.count("chat: history saved for Hero"), 0) << "the last write counts from clock 0";
  // No new line is needed: the autosave held back at 2 s left save_needed set.
  rig.at(30.0f);
  rig.run(orv::chatwin::autosave_chat_history);
  EXPECT_EQ(log.count("chat: history saved for Hero"), 1);
  // All three moments lie within 5 s of the write at 30 s, the last one 4.9 s after it.
  for (float t : {30.2f, 31.0f, 34.9f}) {
    rig.at(t);
    rig.win().lines.push_back(line(8, "", "notice"));
    rig.win().save_needed = true;
    rig.run(orv::chatwin::autosave_chat_history);
  }
  EXPECT_EQ(log.count("chat: history saved for Hero"), 1);
  // The clock is still at 34.9 and save_needed is still set. One line that is no System line among
  // the unsaved ones ends the waiting for all of them.
  rig.win().lines.push_back(line(1, "Ally", "party line"));
  rig.run(orv::chatwin::autosave_chat_history);
  EXPECT_EQ(log.count("chat: history saved for Hero"), 2) << "another channel goes at once";
  rig.at(35.0f);
  rig.win().lines.push_back(line(0, "Rowan", "right after"));
  rig.win().save_needed = true;
  rig.run(orv::chatwin::autosave_chat_history);
  EXPECT_EQ(log.count("chat: history saved for Hero"), 3) << "a tenth of a second after the last write, still at once";

  rig.win().lines.push_back(line(8, "", "late"));
  rig.win().save_needed = true;
  // Both lists are moved off their defaults, so the checks after the reset show that it puts them
  // back.
  rig.log().ignored = {"Bob"};
  rig.log().hidden_channels.clear();
  // The reset does not keep to the 5 s pace: it has to save the late notice before it clears the
  // window, or that line would be lost.
  rig.run(orv::chatwin::reset_chat_window);
  EXPECT_EQ(log.count("chat: history saved for Hero"), 4);
  EXPECT_TRUE(rig.w.resource<ChatWin>().hero_name.empty());
  EXPECT_EQ(rig.w.resource<ChatWin>().views.size(), 10u);
  EXPECT_TRUE(rig.log().ignored.empty());
  EXPECT_EQ(rig.log().hidden_channels, std::vector<std::uint32_t>{8});
  rig.run(orv::chatwin::reset_chat_window);
  EXPECT_EQ(log.count("chat: history saved for Hero"), 4) << "nothing to save the second time";
}

TEST(HistoryFile, TheWriterThreadSavesInOrderAndALoadWaitsForIt) {
  Rig rig;
  // With this resource the saves go to a thread of their own. The tests without it read the file
  // right after the save.
  rig.w.init_resource<orv::chatwin::HistoryWriter>();
  rig.in_world();
  // Channel 0 is not paced, so each round hands over a write of its own. If an older write landed
  // last, the file would hold fewer than 20 lines.
  for (int i = 0; i < 20; ++i) {
    rig.at(static_cast<float>(i) * 2.0f);
    rig.win().lines.push_back(line(0, "Rowan", "line " + std::to_string(i)));
    rig.win().save_needed = true;
    rig.run(orv::chatwin::autosave_chat_history);
  }
  rig.run(orv::chatwin::reset_chat_window);
  rig.run(orv::chatwin::load_chat_history);  // waits for the writes before it reads
  const ChatWin& back = rig.w.resource<ChatWin>();
  ASSERT_EQ(back.lines.size(), 20u);
  EXPECT_EQ(back.lines.back().text, "line 19");
}

TEST(HistoryFile, TheProgramsEndWritesWhatWasHeldBackBeforeItReturns) {
  Rig rig;
  rig.w.init_resource<orv::chatwin::HistoryWriter>();
  rig.in_world();
  rig.at(30.0f);
  rig.win().lines.push_back(line(8, "", "first notice"));
  rig.win().save_needed = true;
  rig.run(orv::chatwin::autosave_chat_history);
  rig.at(31.0f);
  rig.win().lines.push_back(line(8, "", "held back"));
  rig.win().save_needed = true;
  rig.run(orv::chatwin::autosave_chat_history);
  // The second notice came 1 s after the first was written and is still waiting. The file is read
  // straight after this call, so the call has to wait for the writer thread as well.
  rig.run(orv::chatwin::save_chat_history_on_exit);
  EXPECT_NE(test::read_text(rig.dir / "chat" / "Hero.txt").find("held back"), std::string::npos);
  EXPECT_FALSE(rig.w.resource<ChatWin>().save_needed);
}

TEST(HistoryFile, AFolderThatCannotBeWrittenWarnsAndTheGameGoesOn) {
  orv::test::LogCapture log;
  Rig rig;
  // A plain file named chat stands in the folder's way, so the folder cannot be made. The save has
  // to return with one warning and not throw.
  rig.dir.write("chat", "a file where the folder should be");
  ChatWin w;
  w.hero_name = "Hero";
  orv::chatwin::save_chat_history(w, {}, {}, rig.w.resource<orv::chatwin::Folder>());
  EXPECT_EQ(log.count("chat: history not saved: "), 1);
}

}  // namespace
