// Purges: the answer's lines read strictly, which lines a purge takes, and a list applied to the
// window's lines, the chat log's lines the window has not taken in and, once per purge, to every
// history file (a file that cannot be read or rewritten keeps its lines, and the purge still counts
// as done).
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/lines/purges.hpp"
#include "engine/http/test_server.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace chatwin_test;
using orv::chatwin::PurgeRecord;

TEST(PurgeLines, ReadStrictly) {
  using orv::chatwin::parse_purge_line;
  const auto p1 = parse_purge_line("p1\t100\t3700\tall\t\tBuy Gold");
  ASSERT_TRUE(p1);
  EXPECT_EQ(*p1, (PurgeRecord{"p1", 100, 3700, "all", {}, "buy gold"}));
  // Spaces around the fields go, "+0" reads as 0, and the scope and names become lower case. The
  // names are split at commas and the empty one after the last comma is dropped.
  const auto p2 = parse_purge_line(" p2 \t+0\t99999999999\tSelling\tSpammer,  Bot ,\t");
  ASSERT_TRUE(p2);
  EXPECT_EQ(p2->id, "p2");
  EXPECT_EQ(p2->scope, "selling");
  EXPECT_EQ(p2->names, (std::vector<std::string>{"spammer", "bot"}));
  // A time below zero, a missing scope and an empty id each refuse the whole line.
  EXPECT_FALSE(parse_purge_line("p3\t1\t-7\tall"));
  EXPECT_FALSE(parse_purge_line("p4\t1\t2"));
  EXPECT_FALSE(parse_purge_line("\t1\t2\tall"));
  // A line that cannot be read and an empty one are skipped without ending the list.
  const auto list = orv::chatwin::parse_purge_list("bad\nq1\t1\t2\tparty\r\n\nq2\t1\t2\tguild");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].id, "q2");
}

TEST(PurgeLines, WhichLinesAPurgeTakes) {
  using orv::chatwin::purge_matches;
  const PurgeRecord gold{"p1", 100, 3700, "all", {}, "buy gold"};
  // Both ends of the time range belong to it: 100 and 3700 match, 3701 does not. The text may
  // stand anywhere in the line, in either case.
  EXPECT_TRUE(purge_matches(gold, line(0, "X", "BUY GOLD now", 100)));
  EXPECT_TRUE(purge_matches(gold, line(4, "X", "cheap buy gold", 3700)));
  EXPECT_FALSE(purge_matches(gold, line(0, "X", "buy gold", 3701)));
  EXPECT_FALSE(purge_matches(gold, line(0, "X", "buy gold", 0))) << "a line without a time is never purged";
  EXPECT_FALSE(purge_matches(gold, whisper_line("X", "X", "buy gold", 200))) << "all spares whispers";
  const PurgeRecord names{"p2", 0, 99999999999, "selling", {"spammer", "bot"}, ""};
  EXPECT_TRUE(purge_matches(names, line(4, "SPAMMER", "anything", 5)));
  // For a line sent by [POST] the name is looked for in the text, as a whole word: "Bot sells"
  // matches, "Botany" does not.
  EXPECT_TRUE(purge_matches(names, line(4, "[POST]", "Bot sells", 5)));
  EXPECT_FALSE(purge_matches(names, line(4, "[POST]", "Botany", 5)));
  // The name fits but the line is in channel 5, and the scope selling takes only channel 4.
  EXPECT_FALSE(purge_matches(names, line(5, "bot", "x", 5)));
  EXPECT_FALSE(purge_matches({"p", 0, 10, "#selling", {}, "x"}, line(4, "bot", "x", 5))) << "the scope has no #";
}

// The list is asked for at once and then once a minute; an answer other than 200, or none at
// all, brings no list (the window keeps its lines), a 200 brings even an empty one.
TEST(PurgeFetch, EveryMinuteAndOnlyA200BringsAList) {
  orv::test::ScopedEnv env;
  orv::test::LogCapture log;
  // Atomic because the server's handler can run on another thread while the test changes the
  // status and reads the count.
  std::atomic<int> status{404}, asked{0};
  ::TestServer front([&](const SeenRequest& r) {
    ++asked;
    return http_reply(status.load(), r.path == "/chat-purge" ? "p1\t100\t3700\tall\t\tbuy gold\n" : "");
  });
  const std::string address = front.url("").substr(std::string("http://").size());  // 127.0.0.1:port
  env.set("ORV_FRONT", address);
  // Runs the job inside this call, so its list, if there is one, is in the channel when the job
  // returns. An empty channel right after it means that no list came.
  const auto list_of = [&]() -> std::optional<orv::chatwin::PurgeList> {
    auto [tx, rx] = engine::channel<orv::chatwin::PurgeList>();
    orv::chatwin::purge_list_job(std::move(tx), {});
    auto got = rx.try_recv();
    if (!got.ok()) return std::nullopt;
    return std::move(*got);
  };
  EXPECT_FALSE(list_of());
  EXPECT_EQ(log.count("chat: purge list: HTTP 404"), 1);
  status = 200;
  const auto list = list_of();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].text, "buy gold");
  env.set("ORV_FRONT", "127.0.0.1:1");  // nobody there
  EXPECT_FALSE(list_of());
  EXPECT_EQ(log.count("chat: purge list: "), 2) << "the status and the failure, one line each";

  // Back to the server that answers, still with status 200, before the fetches are timed.
  env.set("ORV_FRONT", address);
  Rig rig;
  const auto fetch_at = [&](float t) {
    rig.at(t);
    rig.run(orv::chatwin::start_purge_fetch);
  };
  fetch_at(5.0f);
  EXPECT_EQ(rig.w.resource<orv::chatwin::Purges>().requested, 0u) << "no history loaded: no list";
  rig.in_world();
  // The direct calls above were counted by the server too.
  asked = 0;
  // The request at 5 s blocks those at 6 and 64.9 s. At 65 s exactly 60 s have passed, so a second
  // one goes out, and 100 s is only 35 s after that.
  for (float t : {5.0f, 6.0f, 64.9f, 65.0f, 100.0f}) fetch_at(t);
  // The requests run in the background. The wait ends when no job is running, or after 200 steps
  // of 10 ms, so a hanging request cannot hold up the test for good.
  for (int i = 0; i < 200 && rig.w.resource<orv::chatwin::Purges>().jobs.running() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(asked.load(), 2) << "at 5 s and at 65 s";
}

struct Apply : ::testing::Test {
  Rig rig;
  orv::test::LogCapture log;
  std::filesystem::path chat_dir;
  // The window starts without the lines of these files, so the tests can tell a purge of the
  // window from one of the files. Each file holds one line that the "buy gold" purge takes.
  void SetUp() override {
    chat_dir = rig.dir / "chat";
    rig.in_world();
    rig.dir.write("chat/Hero.txt", "A\t0\nL\tg\tSpammer\t\tbuy gold\t12:00\t500\nL\tg\tRowan\t\thello\t12:00\t500\n");
    rig.dir.write("chat/Other.txt", "A\t0\nL\tg\tBot\t\tbuy gold cheap\t12:00\t600\n");
  }
  // Hands the list over through the channel in Purges, so apply_purges runs without a server.
  void send(orv::chatwin::PurgeList list) {
    (void)rig.w.resource<orv::chatwin::Purges>().sender.send(std::move(list));
    rig.run(orv::chatwin::apply_purges);
  }
};

TEST_F(Apply, ToTheWindowTheUnseenLogAndEveryFileOnce) {
  rig.win().lines.push_back(line(0, "Spammer", "buy gold", 500));
  rig.win().lines.push_back(line(0, "Rowan", "buy gold?", 0));
  rig.log().lines.push(line(0, "Seen", "buy gold", 500));
  // Has to run between the two pushes: it marks the first log line as taken in and leaves "Late"
  // as the unseen one.
  rig.run(orv::chatwin::take_new_lines);  // the window took that one in
  rig.log().lines.push(line(0, "Late", "buy gold", 510));
  const PurgeRecord gold{"p1", 100, 3700, "all", {}, "buy gold"};
  send({gold});
  ASSERT_EQ(rig.win().lines.size(), 1u);  // "Seen" came in and went again
  EXPECT_EQ(rig.win().lines[0].text, "buy gold?");
  EXPECT_EQ(rig.log().lines.size(), 1u) << "the unseen line goes, the seen one stays for the other readers";
  EXPECT_EQ(rig.log().lines[0].sender, "Seen");
  EXPECT_EQ(test::read_text(chat_dir / "Hero.txt"), "A\t0\nL\tg\tRowan\t\thello\t12:00\t500\n");
  EXPECT_EQ(test::read_text(chat_dir / "Other.txt"), "A\t0\n");
  EXPECT_EQ(test::read_text(chat_dir / "purged.txt"), "p1\n");
  EXPECT_TRUE(rig.win().save_needed);
  // The five are "Spammer" and "Seen" in the window, "Late" in the log, and one line in each of
  // the two files. The log's own copy of "Seen" stays and does not count.
  EXPECT_EQ(log.count("chat: purge p1 removed 5 lines"), 1);

  rig.dir.write("chat/Other.txt", "L\tg\tBot\t\tbuy gold\t12:00\t600\n");  // a file that gets the line again
  send({gold});
  EXPECT_EQ(test::read_text(chat_dir / "Other.txt"), "L\tg\tBot\t\tbuy gold\t12:00\t600\n") << "files get a purge once";
  EXPECT_EQ(test::read_text(chat_dir / "purged.txt"), "p1\n");
}

TEST_F(Apply, AFileThatCannotBeRewrittenKeepsItsLinesAndThePurgeCountsAsDone) {
  // Writing a file below Stuck.txt makes Stuck.txt a folder that is not empty, which can be
  // neither read as a history nor replaced by one.
  rig.dir.write("chat/Stuck.txt/inside", "a folder where a history should be");
  send({{"p1", 100, 3700, "all", {}, "buy gold"}});
  EXPECT_EQ(test::read_text(chat_dir / "Hero.txt"), "A\t0\nL\tg\tRowan\t\thello\t12:00\t500\n");
  EXPECT_EQ(test::read_text(chat_dir / "purged.txt"), "p1\n") << "recorded although one file kept its lines";
  EXPECT_EQ(log.count("chat: purge p1 removed 2 lines"), 1) << "only the lines that went count";
  // With the obstacle gone a second try could succeed, but p1 is already recorded, so the files
  // are left alone.
  std::filesystem::remove_all(chat_dir / "Stuck.txt");
  rig.dir.write("chat/Other.txt", "L\tg\tBot\t\tbuy gold\t12:00\t600\n");
  send({{"p1", 100, 3700, "all", {}, "buy gold"}});
  EXPECT_EQ(test::read_text(chat_dir / "Other.txt"), "L\tg\tBot\t\tbuy gold\t12:00\t600\n") << "not tried again";
}

// purged.txt that cannot be read counts as empty and is not written over; the purges applied
// stay in memory, so a list that comes again leaves the files alone.
TEST_F(Apply, AnUnreadablePurgeListIsKeptAndTheIdsStayInMemory) {
  std::filesystem::create_directories(chat_dir / "purged.txt");
  send({{"p1", 100, 3700, "all", {}, "buy gold"}});
  EXPECT_EQ(test::read_text(chat_dir / "Other.txt"), "A\t0\n");
  EXPECT_TRUE(std::filesystem::is_directory(chat_dir / "purged.txt"));
  // The line is put back to show a second pass: if the id had been forgotten, it would disappear
  // again.
  rig.dir.write("chat/Other.txt", "L\tg\tBot\t\tbuy gold\t12:00\t600\n");
  send({{"p1", 100, 3700, "all", {}, "buy gold"}});
  EXPECT_EQ(test::read_text(chat_dir / "Other.txt"), "L\tg\tBot\t\tbuy gold\t12:00\t600\n");
  EXPECT_EQ(log.count("chat: purge p1 removed"), 1) << "the second list holds no new purge";
}

TEST_F(Apply, APurgeNamingNoSenderAndNoTextTakesEveryLineOfItsScope) {
  rig.dir.write("chat/Other.txt", "L\tw\tMira\tMira\thi\t12:00\t600\nL\tg\tBot\t\tanything\t12:00\t600\n");
  // With no names and no text only the scope and the time range decide, so Hero.txt loses both its
  // lines. Its A record is no chat line and stays.
  send({{"wipe", 0, 99999999999, "all", {}, ""}});
  EXPECT_EQ(test::read_text(chat_dir / "Hero.txt"), "A\t0\n");
  EXPECT_EQ(test::read_text(chat_dir / "Other.txt"), "L\tw\tMira\tMira\thi\t12:00\t600\n") << "all spares whispers";
  EXPECT_EQ(test::read_text(chat_dir / "purged.txt"), "wipe\n");
}

TEST_F(Apply, ACharacterNamedPurgedKeepsItsHistoryAndThePurgeList) {
  // The history of this character goes to a file with another name. If it shared purged.txt, the
  // saved history and the list of ids would overwrite each other.
  orv::chatwin::ChatWin purged;
  purged.hero_name = "purged";
  purged.lines.push_back(line(0, "Rowan", "keep me", 500));
  orv::chatwin::save_chat_history(purged, {}, {8}, rig.w.resource<orv::chatwin::Folder>());
  send({{"p1", 100, 3700, "all", {}, "buy gold"}});
  EXPECT_EQ(test::read_text(chat_dir / "purged.txt"), "p1\n");
  const auto own = orv::chatwin::chat_history_path(rig.w.resource<orv::chatwin::Folder>(), "purged");
  EXPECT_NE(test::read_text(own).find("keep me"), std::string::npos);
}

}  // namespace
