// The news feed: the answer's lines, the seen file, the job against a local front, the two reply
// arms and the panel's list, tip, opening and scrolling.
#include "web/news_feed.hpp"
#include "web/news_panel.hpp"
#include "web/replies.hpp"

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/http/test_server.hpp"
#include "engine/input/events.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "ui/panes.hpp"
#include "screen/screen.hpp"
#include "settings/trust_switches.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "ui/scroll_drag.hpp"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace orv;
using namespace std::chrono_literals;

TEST(NewsAnswer, LinesAndIds) {
  // An id is a whole text of decimal digits with at most one plus before it. 4294967296 is one
  // past the 32-bit range and must give nothing, not wrap round to 0.
  const std::pair<std::string_view, std::optional<std::uint32_t>> ids[] = {
      {"12", 12u}, {"+12", 12u}, {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
      {"-3", std::nullopt}, {"+", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt}, {"++1", std::nullopt}};
  for (const auto& [text, id] : ids) EXPECT_EQ(web::parse_news_id(text), id) << text;

  // A line is split at its first three tabs only, so the fourth tab of the first line stays in the
  // body. The backslash and n in the feed become a real line break, and the carriage return at the
  // line's end goes. Empty fields are allowed: the last line has its three tabs and gives item 9.
  const auto items = web::parse_news("7\tMay 2\tPatch\tone\\ntwo\tthree\r\n\n8\thead\ttitle\n+9\t\t\t");
  ASSERT_EQ(items.size(), 2u) << "the empty line and the line with two tabs are skipped";
  EXPECT_EQ(items[0], (web::NewsItem{7, "May 2", "Patch", "one\ntwo\tthree"}));
  EXPECT_EQ(items[1], (web::NewsItem{9, "", "", ""}));

  // One line: the body keeps its tabs and a lone backslash; a damaged line gives nothing.
  EXPECT_EQ(web::parse_news_line("1\ta\tb\tc\td\\"), (web::NewsItem{1, "a", "b", "c\td\\"}));
  EXPECT_EQ(web::parse_news_line("4294967295\ta\tb\tc")->id, 4294967295u);
  for (const char* line : {"12\tA\tB", "4294967296\tA\tB\tC", "\tA\tB\tC", "-1\tA\tB\tC", "+\tA\tB\tC", " 1\tA\tB\tC",
                           "1x\tA\tB\tC", "", "12"})
    EXPECT_FALSE(web::parse_news_line(line)) << line;
}

TEST(NewsSeenFile, ReadsADecimalIdElseZero) {
  // The process id in the name keeps test processes running side by side from sharing the file.
  const auto file = std::filesystem::temp_directory_path() / ("news-seen-" + std::to_string(::getpid()) + ".txt");
  // White space around the id is forgiven here, unlike in a feed line. What is no id in range
  // reads as 0, which makes every item with a higher id count as unread.
  const std::pair<std::string_view, std::uint32_t> cases[] = {{"12\n", 12}, {" +12 ", 12}, {"-3", 0}, {"abc", 0}, {"4294967296", 0}};
  for (const auto& [text, seen] : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(web::read_news_seen(file), seen) << text;
  }
  std::filesystem::remove(file);
  EXPECT_EQ(web::read_news_seen(file), 0u);
}

// A write that fails half way (here: no room for a single byte) leaves the id seen before, where
// truncating the file first would have lost it.
TEST(NewsSeenFile, AFailedWriteKeepsTheIdSeenBefore) {
  orv::test::TempDir dir;
  const auto file = dir.path() / "news-seen.txt";
  ASSERT_TRUE(web::write_news_seen(file, 7));
  EXPECT_EQ(web::read_news_seen(file), 7u);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // A write past the file size limit raises SIGXFSZ, which ends the process by default. It has to
  // be ignored before the limit drops, so that the write returns an error instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = before;
  // Only the soft limit is lowered. A process without privileges could not raise the hard limit
  // again, and the rest of the run would be unable to write files.
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  test::LogCapture log;
  // The result is kept and checked only after the limit is back, since the limit covers the whole
  // process, including a test report written to a file.
  const bool wrote = web::write_news_seen(file, 9);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(log.count("news-seen.txt"), 0) << "a failed write is not reported; the next opening writes again";
  EXPECT_EQ(web::read_news_seen(file), 7u);
  // The distance between the two iterators is the number of entries in the folder, and the one
  // expected is the seen file itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator{}), 1)
      << "no temporary file left behind";
  ASSERT_TRUE(web::write_news_seen(file, 9));
  EXPECT_EQ(web::read_news_seen(file), 9u);
}

// A seen file that cannot be read (here: far too large for an id) is the player's all the same:
// it goes aside whole, the news count as unseen, and the next id is written beside it, the
// owner's alone.
TEST(NewsSeenFile, OneThatCannotBeReadGoesAsideAndTheNextIsTheOwnersAlone) {
  orv::test::TempDir dir;
  const auto file = dir.path() / "news-seen.txt";
  // The text begins with a good id, so a reader that stopped at the first line would give 12; the
  // 0 below shows that the file is refused as a whole.
  const std::string held = "12\n" + std::string(8000, '#');
  std::ofstream(file, std::ios::binary) << held;
  // Reading is what moves the file aside, so the new name must exist before anything is written.
  EXPECT_EQ(web::read_news_seen(file), 0u);
  const auto aside = dir.path() / "news-seen.txt.unreadable";
  ASSERT_TRUE(std::filesystem::exists(aside));
  ASSERT_TRUE(web::write_news_seen(file, 7));
  EXPECT_EQ(web::read_news_seen(file), 7u);
  std::ifstream in(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), held) << "kept whole";
  // The comparison is exact: mode 0600, with no bit for the group or for others.
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // One that turns unreadable during the run is moved aside before the next write, not replaced.
  std::filesystem::remove(file);
  // A directory at the file's path cannot be read as a file even by root, for whom taking away
  // read permission would change nothing.
  std::filesystem::create_directory(file);
  ASSERT_TRUE(web::write_news_seen(file, 8));
  EXPECT_EQ(web::read_news_seen(file), 8u);
  // The plain ".unreadable" name is still held by the file from before, so this one gets a number
  // and neither is lost.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "news-seen.txt.unreadable.1"));
}

// A world with the resources and messages that the news systems work on. Tests set the feed and
// the clock directly, then run single systems by hand, so no schedule decides the order.
struct Feed : ::testing::Test {
  engine::World w;
  web::WebReplies replies = web::make_web_replies();
  orv::test::ScopedEnv env;

  void SetUp() override {
    env.set("ORV_USER", "test");  // the seen file stays untouched
    w.insert_resource(web::NewsFeed{});
    // The sender is copied and the receiver moved: the fixture keeps an end to send from, while
    // the world's drain system owns the only end that reads. After this line replies.receiver must
    // not be used.
    w.insert_resource(web::WebReplies{replies.sender, std::move(replies.receiver)});
    w.insert_resource(engine::Time{});
    w.add_message<web::AccountStatus>();
    w.add_message<engine::MouseWheel>();
    w.add_message<ui::ScrollTo>();
  }
  web::NewsFeed& feed() { return w.resource_mut<web::NewsFeed>(); }
  // The clock is set by hand, which lets a test pass a minute without waiting for it.
  void at(float secs) { w.resource_mut<engine::Time>().elapsed_secs = secs; }
  void reply(web::WebReply r) {
    (void)replies.sender.send(std::move(r));
    // Sending only queues the reply; the feed changes when the drain runs, so each call here is
    // one complete delivery.
    w.run_system(web::drain_web_replies);
    w.flush();
  }
};

TEST_F(Feed, NewsAnswersBlinkOnlyForNewerItemsAndRepeatsChangeNothing) {
  feed().seen = 10;
  at(5.0f);
  reply(web::NewsReply{""});
  EXPECT_TRUE(w.resource<web::NewsFeed>().received) << "the first answer counts even when empty";
  EXPECT_FALSE(w.resource<web::NewsFeed>().blink_since);

  reply(web::NewsReply{"11\th\tt\tb\n"});
  // Item 11 is above the seen 10, so blinking starts, stamped with the clock's 5.0 set above.
  EXPECT_EQ(w.resource<web::NewsFeed>().blink_since, 5.0f);
  EXPECT_EQ(w.resource<web::NewsFeed>().unread(), 1u);

  feed().blink_since.reset();
  feed().items = web::parse_news("12\th\tt\tb\n");
  // Static, because the lambda below is turned into a plain function pointer and so cannot capture
  // a local variable.
  static bool changed = false;
  auto watch = +[](engine::World& world) { changed = world.resource_changed<web::NewsFeed>(); };
  // This first run takes in the edits made just above; the second can then report only what the
  // reply itself changed.
  w.run_system(watch);
  reply(web::NewsReply{"12\th\tt\tb\n"});
  w.run_system(watch);
  EXPECT_FALSE(changed) << "the same answer again";
  // 11 is above the seen 10 but not above the held 12, so nothing blinks. The list still follows
  // the answer and now begins with 11.
  reply(web::NewsReply{"11\th\tt\tb\n"});
  EXPECT_FALSE(w.resource<web::NewsFeed>().blink_since) << "nothing newer than the held 12";
  EXPECT_EQ(w.resource<web::NewsFeed>().items.front().id, 11u);
}

// The higher id wins: 15 against 20 leaves 20, and 25 replaces it. An old answer from the front
// can therefore never make read items unread again.
TEST_F(Feed, SeenAnswersOnlyRaise) {
  feed().seen = 20;
  reply(web::SeenReply{15});
  EXPECT_EQ(w.resource<web::NewsFeed>().seen, 20u);
  reply(web::SeenReply{25});
  EXPECT_EQ(w.resource<web::NewsFeed>().seen, 25u);
}

TEST_F(Feed, TheJobSharesWhatWasSeenThenFetchesOnceAMinute) {
  std::mutex mutex;
  std::vector<SeenRequest> seen;
  ::TestServer front([&](const SeenRequest& r) {
    // The handler runs on the server's thread while the test reads the same list, so both sides
    // take the mutex.
    std::lock_guard lock(mutex);
    seen.push_back(r);
    if (r.path == "/seen") return http_reply(200, " 14\n");
    return http_reply(200, "15\tToday\tA title\tA body\n14\tYesterday\tOld\t\n");
  });
  env.set("ORV_FRONT", front.url("").substr(std::string("http://").size()));
  env.set("ORV_NEWS_ACCOUNT", "anna");
  feed().seen = 10;
  // Plays the frames of the game: start a job if one is due, take in replies, wait a little. It
  // gives up after ten seconds without failing, so the checks after each call are what report a
  // timeout.
  auto frames_until = [&](auto done) {
    for (auto until = std::chrono::steady_clock::now() + 10s; !done() && std::chrono::steady_clock::now() < until;) {
      w.run_system(web::fetch_news);
      w.run_system(web::drain_web_replies);
      w.flush();
      std::this_thread::sleep_for(5ms);
    }
  };
  at(1.0f);
  frames_until([&] { return w.resource<web::NewsFeed>().items.size() == 2; });
  // The job posts the feed's 10 and the front answers " 14\n", which is trimmed and taken because
  // it is higher. Of the items 15 and 14 only 15 is then unread.
  EXPECT_EQ(w.resource<web::NewsFeed>().seen, 14u) << "the front's higher id";
  EXPECT_EQ(w.resource<web::NewsFeed>().unread(), 1u);
  {
    std::lock_guard lock(mutex);
    // At least two, not exactly two: the loop may already have begun the next job by the time the
    // items are seen.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/seen");
    // The body is the account's name, a line break and the seen id.
    EXPECT_EQ(seen[0].body, "anna\n10");
    EXPECT_EQ(seen[1].path, "/news");
  }
  // The raised seen id is sent at once; after that nothing until a minute has passed.
  auto requests = [&] {
    std::lock_guard lock(mutex);
    return seen.size();
  };
  // Waiting for the workers to finish as well matters for the check below, where a running worker
  // has to mean a newly started job.
  frames_until([&] { return requests() >= 4 && w.resource_mut<web::WebJobs>().workers.running() == 0; });
  ASSERT_EQ(requests(), 4u);
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen[2].body, "anna\n14");
  }
  at(60.0f);
  w.run_system(web::fetch_news);
  EXPECT_EQ(w.resource_mut<web::WebJobs>().workers.running(), 0u) << "59 seconds after the last start";
  // The last job started at 1.0, so 60.5 seconds have now passed and the next pair of requests,
  // the fifth and sixth, is due.
  at(61.5f);
  w.run_system(web::fetch_news);
  frames_until([&] { return requests() >= 6; });
  EXPECT_EQ(requests(), 6u);
}

// The account's name goes only over HTTPS or to this computer; the news itself may come over
// plain HTTP from another host. (0.0.0.0 is no loopback name, yet it reaches this listener.)
TEST_F(Feed, TheSeenIdOfAnAccountIsNotSentInTheClear) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes ORV_FRONT only for this computer";
  std::mutex mutex;
  std::vector<std::string> paths;
  ::TestServer front([&](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    paths.push_back(r.path);
    return http_reply(200, "15\tToday\tA title\tA body\n");
  });
  // Only the port, the part after the last colon, is kept from the server's own address; the host
  // is swapped for one that the rule does not count as this computer.
  env.set("ORV_FRONT", "0.0.0.0:" + front.url("").substr(front.url("").rfind(':') + 1));
  test::LogCapture log;
  // The job is called directly and runs to its end on this thread, so the paths can be checked
  // without waiting. It runs twice to show that the warning is not repeated.
  web::news_job(replies.sender, std::string("anna"), 3, {});
  web::news_job(replies.sender, std::string("anna"), 3, {});
  EXPECT_EQ(log.count("web: /seen not sent: no HTTPS to 0.0.0.0, and it carries an account name"), 1)
      << "the refusal's warning, once a run rather than once a minute";
  std::lock_guard lock(mutex);
  // Holding back /seen does not stop the job: the news are fetched both times.
  EXPECT_EQ(paths, (std::vector<std::string>{"/news", "/news"}));
}

// The usable canvas bounds come from the window's placement of the canvas; without a window
// nothing is known and nothing is written.
TEST_F(Feed, TheCanvasBoundsFollowTheWindowOnly) {
  w.run_system(web::news_canvas_bounds);
  EXPECT_EQ(w.resource<web::NewsFeed>().canvas_right, 0.0f);
  engine::Window window;
  window.resolution.physical_width = 1280;
  window.resolution.physical_height = 480;
  w.spawn(std::move(window), engine::PrimaryWindow{});
  w.run_system(web::news_canvas_bounds);
  const web::NewsFeed& feed = w.resource<web::NewsFeed>();
  // At a height of 480 the canvas keeps its 640 by 480 size, which leaves (1280 - 640) / 2 = 320
  // on each side. In canvas coordinates the window thus runs from 0 - 320 to 640 + 320.
  EXPECT_EQ(feed.canvas_left, -320.0f);
  EXPECT_EQ(feed.canvas_top, 0.0f);
  EXPECT_EQ(feed.canvas_right, 960.0f) << "the canvas centred in a window twice as wide";
}

TEST_F(Feed, OpeningMarksTheNewItemsSeen) {
  feed().seen = 10;
  feed().items = web::parse_news("12\th\tTwelve\tb\n11\th\tEleven\tb\n9\th\tNine\tb\n");
  web::toggle_news(feed());
  EXPECT_TRUE(w.resource<web::NewsFeed>().open);
  // Opening raises the seen id to the highest one held, so nothing is unread from here on.
  EXPECT_EQ(w.resource<web::NewsFeed>().seen, 12u);
  int fresh = 0;
  for (const web::NewsLine& line : web::news_lines(w.resource<web::NewsFeed>())) fresh += line.fresh;
  // Items 12 and 11 are still marked although the seen id is already 12: the marks go by the 10
  // that was seen before opening. Each new item has one marked line, not all of its lines.
  EXPECT_EQ(fresh, 2);
  // One call closes the panel and the next opens it again, now with 12 as the id seen before.
  web::toggle_news(feed());
  web::toggle_news(feed());
  fresh = 0;
  for (const web::NewsLine& line : web::news_lines(w.resource<web::NewsFeed>())) fresh += line.fresh;
  EXPECT_EQ(fresh, 0) << "reopened: nothing new";
}

TEST_F(Feed, TheTipNamesTheNewestTitleAndHowManyMore) {
  feed().seen = 0;
  feed().items = web::parse_news("3\th\tShort\tb\n");
  EXPECT_EQ(web::news_tip_text(w.resource<web::NewsFeed>()), "New: Short");
  feed().items = web::parse_news(
      "3\th\tA very long title that goes on and on well past the width of the tip box for sure\tb\n2\th\tx\tb\n1\th\ty\tb\n");
  const std::string tip = web::news_tip_text(w.resource<web::NewsFeed>());
  // Three items are unread, so after the shortened newest title 3 - 1 = 2 remain to be counted.
  EXPECT_NE(tip.find("... (+2 more)"), std::string::npos) << tip;
  feed().seen = 3;
  EXPECT_EQ(web::news_tip_text(w.resource<web::NewsFeed>()), "News");
}

TEST_F(Feed, TheListScrollsByBarAndWheelButNotBySidewaysSwipes) {
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  window.cursor_position = glm::vec2(100.0f, 200.0f);
  w.spawn(std::move(window), engine::PrimaryWindow{});
  // Set by hand, as the system that takes the bounds from the window is not run in this test.
  feed().canvas_right = 640.0f;
  std::string text;  // four lines an item (head, title, body, gap), and one item of ten: 30
  for (int i = 0; i < 5; ++i) text += std::to_string(i + 1) + "\thead\ttitle\tbody\n";
  text += "9\thead\ttitle\t1\\n2\\n3\\n4\\n5\\n6\\n7\n";
  feed().items = web::parse_news(text);
  ASSERT_EQ(web::news_lines(w.resource<web::NewsFeed>()).size(), 30u);
  feed().open = true;
  auto wheel = [&](float x, float y) {
    w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, x, y, {}});
    w.run_system(web::scroll_news);
    w.flush();
    // The message buffers are turned over after each step so that the next one starts without the
    // old wheel event.
    w.update_messages();
    w.update_messages();
  };
  wheel(0.0f, -1.0f);
  // One notch down moves the list by three lines.
  EXPECT_EQ(w.resource<web::NewsFeed>().scroll, 3u);
  wheel(1.0f, 0.0f);
  EXPECT_EQ(w.resource<web::NewsFeed>().scroll, 3u) << "a sideways swipe";
  // With the one sent by the call below, 101 notches arrive in a single run, far more than the
  // list can move, so the position has to stop at its end.
  for (int i = 0; i < 100; ++i) w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, -1.0f, {}});
  wheel(0.0f, -1.0f);
  EXPECT_EQ(w.resource<web::NewsFeed>().scroll, 7u) << "30 lines less 23 shown";
  // The bar sends a fraction of the furthest position, 7, and not of the 30 lines.
  w.write(ui::ScrollTo{"news", 0.5f});
  w.run_system(web::scroll_news);
  EXPECT_EQ(w.resource<web::NewsFeed>().scroll, 4u) << "3.5 rounded up";
}

}  // namespace

namespace {

// The system menu's News entry asks through the menu's state; in the world the panel opens with its pane.
TEST(NewsPanel, TheMenusRequestOpensThePanelInTheWorld) {
  orv::test::ScopedEnv env;
  env.set("ORV_USER", "test");  // the seen file stays untouched
  engine::World w;
  w.insert_resource(web::NewsFeed{});
  w.insert_resource(ui::Panes{});
  w.insert_resource(menu::MenuOptions{});
  w.insert_resource(engine::State<screen::Screen>{screen::Screen::World});
  w.resource_mut<menu::MenuOptions>().news_requested = true;
  // The system takes the flag, opens the feed and adds the pane in one run; the three checks below
  // hold these together.
  w.run_system(web::news_pane_in_world);
  EXPECT_FALSE(w.resource<menu::MenuOptions>().news_requested) << "the request is taken";
  EXPECT_TRUE(w.resource<web::NewsFeed>().open);
  EXPECT_NE(w.resource<ui::Panes>().find("news"), nullptr);

  // Toggling on a request would close the panel here, so the system has to open it only when it is
  // closed.
  w.resource_mut<menu::MenuOptions>().news_requested = true;
  w.run_system(web::news_pane_in_world);
  EXPECT_TRUE(w.resource<web::NewsFeed>().open) << "a second request leaves the open panel open";
}

}  // namespace
