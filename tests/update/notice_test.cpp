/*
 * Checks the update notice from events to text without drawing a window. Events and offers change
 * an UpdateState, notice_up tells whether the notice stands, and notice_content turns the state
 * into title, lines, buttons and progress. Times are passed in as plain numbers where rates are
 * measured, so those results are exact. The later tests cover the retry gap, the simulated
 * download and the reading of the server's version answer.
 */
#include "update/notice_text.hpp"
#include "update/state.hpp"
#include "update/worker.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::update;

// The state holds both ends of its channel, so neither end closes while a test uses it.
UpdateState fresh_state() {
  auto [tx, rx] = engine::channel<UpdateEvent>();
  UpdateState s;
  s.sender = tx;
  s.receiver = std::move(rx);
  return s;
}

// One state is carried through the whole test and each step sets only what differs, so the order
// of the steps matters: refused, for one, stays true until it is cleared for the Windows offer.
TEST(UpdateNotice, ContentByStateAndPlatform) {
  UpdateState s = fresh_state();
  s.self_update = true;
  s.notice = NoticeFailed{std::string(80, 'e')};
  NoticeContent c = notice_content(s);
  EXPECT_EQ(c.title, "Couldn't update Tarnvale");
  ASSERT_EQ(c.lines.size(), 1u);
  // The 80 characters of the failure are cut to 70 to fit one line.
  EXPECT_EQ(c.lines[0].size(), 70u);
  EXPECT_EQ(c.buttons, (std::vector<Btn>{Btn::Retry, Btn::Anyway}));

  s.refused = true;  // no way around a refusal: no Anyway, and the reason
  c = notice_content(s);
  EXPECT_EQ(c.buttons, (std::vector<Btn>{Btn::Retry}));
  EXPECT_EQ(c.lines.back(), "The server needs the new version.");

  s.notice = NoticeIdle{};
  s.platform = "linux";
  s.self_update = false;
  c = notice_content(s);
  EXPECT_EQ(c.title, "This Tarnvale is older than the server");
  EXPECT_EQ(c.lines, (std::vector<std::string>{"Restart it to update."}));
  EXPECT_TRUE(c.buttons.empty());

  s.refused = false;
  s.platform = "windows";
  s.notice = NoticeOffered{42, 2};
  c = notice_content(s);
  EXPECT_EQ(c.lines, (std::vector<std::string>{"42 MB to download; unzip it beside this one."}));
  EXPECT_EQ(c.buttons, (std::vector<Btn>{Btn::Download, Btn::Later}));

  s.platform = "linux";
  s.self_update = true;
  s.target_build = 1898;
  // 101 MB less the 1 MB done leaves 100 MB, which at 2.5 MB/s takes 40 s.
  s.rate = 2'500'000;
  s.notice = NoticeDownloading{1'000'000, 101'000'000};
  c = notice_content(s);
  EXPECT_EQ(c.title, "Downloading update: build 1897 to 1898");
  EXPECT_EQ(c.lines[0], "1.0 / 101.0 MB \u00b7 2.5 MB/s \u00b7 40 s");
  ASSERT_TRUE(c.progress);
  EXPECT_NEAR(*c.progress, 0.0099f, 1e-4);
  EXPECT_TRUE(c.buttons.empty());

  // Before the total is known the bar stands at zero; 0 / 0 would give NaN.
  s.notice = NoticeDownloading{0, 0};
  EXPECT_EQ(*notice_content(s).progress, 0.0f);
}

TEST(UpdateNotice, TransferRateText) {
  // The arguments are the bytes left and the bytes per second. At a rate this low the text stays
  // empty.
  EXPECT_EQ(transfer_rate_text(100'000, 1000.0), "");
  EXPECT_EQ(transfer_rate_text(100'000, 50'000.0), " \u00b7 50 KB/s \u00b7 2 s");
  EXPECT_EQ(transfer_rate_text(89'200'000, 1'000'000.0), " \u00b7 1.0 MB/s \u00b7 2 min");  // 90 s: 1.5 min -> 2
  // Seconds are rounded up: 88.7 becomes 89 and stays in seconds, while 89.2 above becomes 90 and
  // turns to minutes.
  EXPECT_EQ(transfer_rate_text(88'700'000, 1'000'000.0), " \u00b7 1.0 MB/s \u00b7 89 s");
  EXPECT_EQ(transfer_rate_text(10, 2'000.0), " \u00b7 2 KB/s \u00b7 1 s");
}

TEST(UpdateEvents, ProgressSmoothsTheRateAndFailuresHoldTheLogin) {
  UpdateState s = fresh_state();
  apply_update_event(s, Progress{100, 1000, 1, 2}, 10.0);
  EXPECT_EQ(s.notice, NoticeState(NoticeDownloading{100, 1000}));
  EXPECT_TRUE(notice_up(s));
  apply_update_event(s, Progress{200, 1000, 1, 2}, 10.2);  // within half a second: bytes only
  EXPECT_EQ(s.rate, 0.0);
  apply_update_event(s, Progress{600, 1000, 2, 2}, 11.0);  // first sample taken as it is
  // From 100 bytes at 10.0 to 600 at 11.0 is 500 bytes in one second.
  EXPECT_DOUBLE_EQ(s.rate, 500.0);
  apply_update_event(s, Progress{1000, 1000, 2, 2}, 12.0);
  // The new sample of 400 weighs 0.3 and the old rate 0.7: 120 + 350 = 470 bytes per second.
  EXPECT_DOUBLE_EQ(s.rate, 0.3 * 400.0 + 0.7 * 500.0);

  apply_update_event(s, Failed{"broke"}, 13.0);
  EXPECT_TRUE(notice_up(s));
  s.dismissed = true;  // Play anyway
  EXPECT_FALSE(notice_up(s));

  UpdateState t = fresh_state();
  // This flag lives outside the state, so the test sets it by hand and Finished has to clear it.
  update_running().store(true);
  apply_update_event(t, Finished{BusyFlag::UpdateRunning}, 0);
  EXPECT_FALSE(update_running().load());
  apply_update_event(t, Installed{}, 0);
  EXPECT_TRUE(notice_up(t));
}

TEST(UpdateEvents, OffersRespectLaterAndNewerOffers) {
  UpdateState s = fresh_state();
  // The build comes before the megabytes here, but after them in NoticeOffered.
  record_newer(s, 1900, 3);
  EXPECT_EQ(s.notice, NoticeState(NoticeOffered{3, 1900}));
  record_newer(s, 1899, 9);  // an older build changes nothing
  EXPECT_EQ(s.notice, NoticeState(NoticeOffered{3, 1900}));
  // Later puts off this one build; the offer of 1901 below brings the notice back.
  s.put_off = 1900;
  EXPECT_FALSE(notice_up(s));
  record_newer(s, 1901, 4);
  EXPECT_TRUE(notice_up(s));
  s.notice = NoticeFailed{"x"};
  // An offer does not replace a failure the player still has to answer.
  record_newer(s, 1902, 4);
  EXPECT_TRUE(std::holds_alternative<NoticeFailed>(s.notice));
}

TEST(UpdateEvents, RetryKeepsItsGapAndNeverRunsAfterAnInstall) {
  UpdateState s = fresh_state();
  UpdateJobs jobs;
  s.self_update = true;
  s.last_ask = std::chrono::steady_clock::now();
  // Within the gap nothing is asked (no worker starts).
  EXPECT_FALSE(ask_update_again(s, jobs, true, 15.0f));
  EXPECT_FALSE(s.login_waits);
  // With no last ask and a gap of zero, only the finished install is left to refuse the retry.
  s.installed = true;
  s.last_ask.reset();
  EXPECT_FALSE(ask_update_again(s, jobs, true, 0.0f));
  EXPECT_EQ(jobs.workers.running(), 0u);
}

TEST(FakeUpdate, TenMegabytesOverTwoSecondsFailsHalfway) {
  auto [tx, rx] = engine::channel<UpdateEvent>();
  fake_update_run(tx, parse_fake_spec("10,2,fail"), std::chrono::milliseconds(0));
  std::vector<UpdateEvent> got;
  while (auto e = rx.try_recv()) got.push_back(std::move(*e.value));
  // Half of 10 MB in steps of 500 000 bytes makes ten progress events, and the failure is the
  // eleventh.
  ASSERT_EQ(got.size(), 11u);
  for (std::size_t i = 0; i < 10; ++i) {
    const auto& p = std::get<Progress>(got[i]);
    EXPECT_EQ(p.done, 500'000u * (i + 1));
    EXPECT_EQ(p.total, 10'000'000u);
    EXPECT_EQ(p.file, 1u);
  }
  EXPECT_EQ(std::get<Failed>(got.back()).text, "the download broke off (ORV_FAKE_UPDATE)");
  // A spec that cannot be read falls back to 150 MB over 8 seconds without a failure.
  const FakeSpec fallback = parse_fake_spec("x");
  EXPECT_EQ(fallback.megabytes, 150.0);
  EXPECT_EQ(fallback.seconds, 8.0);
  EXPECT_FALSE(fallback.fail);
}

}  // namespace

namespace {

TEST(UpdateWatch, SwitchAndVersionAnswer) {
  using namespace orv::update;
  auto w = parse_watch("android,1897");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->platform, "android");
  EXPECT_EQ(w->build, 1897u);
  // The platform alone is enough for a watch; a build that does not read is left empty.
  EXPECT_FALSE(parse_watch("android,+")->build);
  EXPECT_FALSE(parse_watch("linux,1897"));

  const std::string answer = "android-size\t2500001\nandroid\t1900\n";
  auto newer = newer_from_version_answer(answer, "android", 1897);
  ASSERT_TRUE(newer);
  // 2500001 bytes are a little over 2.5 MB and come out as 3, so the size is rounded, not cut off.
  EXPECT_EQ(newer->megabytes, 3u);
  EXPECT_EQ(newer->build, 1900u);
  // The same build is not newer, and without a known build of its own the program has nothing to
  // compare.
  EXPECT_FALSE(newer_from_version_answer(answer, "android", 1900));
  EXPECT_FALSE(newer_from_version_answer(answer, "android", std::nullopt));
  // An answer without a size line still makes an offer, with 0 megabytes.
  EXPECT_EQ(newer_from_version_answer("ios\t1900\n", "ios", 1).value().megabytes, 0u);
}

}  // namespace
