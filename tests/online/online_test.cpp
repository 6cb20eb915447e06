// The online systems: the event pump with its dead-hero filter, the alive report, the switches.
#include "online/online.hpp"

#include "net/builders.hpp"
#include "net/framing.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace orv::online {
namespace {

TEST(Online, LagSwitch) {
  EXPECT_EQ(parse_lag_ms("250"), 250u);
  EXPECT_EQ(parse_lag_ms("+250"), 250u);
  for (const char* off : {"-250", "0", "abc", "", "+", "12a", "99999999999999999999999"}) {
    EXPECT_EQ(parse_lag_ms(off), std::nullopt) << off;
  }
}

TEST(Online, LeaveSwitch) {
  auto freeze = parse_leave("2 freeze abc");
  ASSERT_TRUE(freeze);
  EXPECT_EQ(freeze->delay_secs, 2.0);
  EXPECT_EQ(freeze->action, "freeze abc");
  auto cut = parse_leave("  1.5 cut \n");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->delay_secs, 1.5);
  EXPECT_EQ(cut->action, "cut");
  EXPECT_FALSE(parse_leave("fly"));
  EXPECT_FALSE(parse_leave("soon cut"));
  EXPECT_FALSE(parse_leave("0x10 cut")) << "a decimal number only";
  // Any number that reads is the delay: the hook acts once the clock is not below it, so a
  // negative or NaN delay acts at once and an infinite one never.
  for (const char* read : {"0 cut", "-1 cut", "nan cut", "inf cut", "1e300 cut", "+2 fly"}) {
    EXPECT_TRUE(parse_leave(read)) << read;
  }
  EXPECT_TRUE(std::isnan(parse_leave("NaN close")->delay_secs));
  EXPECT_EQ(parse_leave("+2 fly")->action, "fly");
}

TEST(Online, LeaveFreezeSeconds) {
  struct Case {
    const char* text;
    double secs;
  };
  // The default stands in for a word that is no number; a negative sleeps no time, and a length
  // past the clock's nanoseconds the longest they hold.
  const double longest = std::chrono::duration<double>(std::chrono::nanoseconds::max()).count();
  for (const Case& c : {Case{"2.5", 2.5}, Case{"0", 0.0}, Case{"7200", 7200.0}, Case{"1e9", 1e9},
                        Case{"", kDefaultFreezeSecs}, Case{"abc", kDefaultFreezeSecs}, Case{"nan", kDefaultFreezeSecs},
                        Case{"-3", 0.0}, Case{"inf", longest}, Case{"1e300", longest}}) {
    EXPECT_EQ(parse_freeze_secs(c.text), c.secs) << c.text;
  }
}

// The action is read as words: runs of white space between them count as one gap.
TEST(Online, LeaveHookActsOnTheActionsWords) {
  for (const char* leave : {"0  mute", "0 \tmute", "0 mute  now"}) {
    net::clear_line_muted_for_tests();
    ::setenv("ORV_LEAVE", leave, 1);
    engine::App app;
    app.add_plugins(OnlinePlugin{});
    ASSERT_TRUE(app.finish());
    app.update();
    ::unsetenv("ORV_LEAVE");
    EXPECT_TRUE(net::line_muted()) << leave;
  }
  net::clear_line_muted_for_tests();
}

TEST(Online, DeadHeroFilter) {
  DeadFilter f;
  net::Hit on_hero{std::nullopt, 12, 0, 0};
  EXPECT_TRUE(f.publish(on_hero));  // alive: published
  EXPECT_TRUE(f.publish(net::Killed{std::nullopt, 7}));
  EXPECT_FALSE(f.publish(on_hero));
  EXPECT_FALSE(f.publish(net::Swing{7, std::uint16_t{512}}));
  EXPECT_TRUE(f.publish(net::Swing{7, std::uint16_t{9}}));
  EXPECT_FALSE(f.publish(net::Raw{{0xC1, 0x09, 0x18, 0, 7, 0, 0x78, 0x02, 0x00}}));
  EXPECT_FALSE(f.publish(net::Raw{{0xC1, 0x10, 0x11, 0, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_TRUE(f.publish(net::Raw{{0xC1, 0x09, 0x18, 0, 7, 0, 0x78, 0x00, 0x09}}));
  EXPECT_TRUE(f.publish(net::Vitals{0, 5}));  // life 0 does not revive
  EXPECT_FALSE(f.publish(on_hero));
  EXPECT_TRUE(f.publish(net::Respawned{0, 1, 2}));
  EXPECT_TRUE(f.publish(on_hero));
}

TEST(Online, Titles) {
  EXPECT_EQ(title_for_status("connected"), "Tarnvale - connected");
  EXPECT_EQ(title_for_status("offline: no server"), "Tarnvale - offline");
}

std::vector<NetEvent> g_seen;
void collect(engine::World& world) {
  for (const NetEvent& e : world.read<NetEvent>()) g_seen.push_back(e);
}

// A Server with no session thread: the test holds the other ends of its queues.
struct FakeSession {
  engine::Sender<NetEvent> events;
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;

  net::Server server() {
    auto state = std::make_unique<net::ServerState>();
    auto [event_tx, event_rx] = engine::channel<NetEvent>();
    auto [out_tx, out_rx] = engine::channel<net::Packet>();
    events = std::move(event_tx);
    out = std::move(out_rx);
    state->events = std::move(event_rx);
    state->out = std::move(out_tx);
    state->shared = shared = std::make_shared<net::SessionShared>();
    return net::Server(std::move(state));
  }
};

TEST(Online, PumpPublishesInOrderAndAliveReportStartsOnline) {
  g_seen.clear();
  FakeSession session;
  engine::App app;
  app.add_plugins(OnlinePlugin{});
  app.insert_resource(session.server());
  app.add_systems(engine::Update, collect);
  ASSERT_TRUE(app.finish());

  session.events.send(net::Status{"connected"});
  session.events.send(net::Killed{std::nullopt, 3});
  session.events.send(net::Hit{std::nullopt, 5, 0, 0});  // on the corpse: dropped
  session.events.send(net::Speeds{321, 5});
  app.update();
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(std::get<net::Status>(g_seen[0]).text, "connected");
  EXPECT_TRUE(std::holds_alternative<net::Killed>(g_seen[1]));
  EXPECT_TRUE(std::holds_alternative<net::Speeds>(g_seen[2]));
  EXPECT_FALSE(session.out.try_recv().ok());  // offline: no alive report

  session.shared->online = true;
  app.update();
  auto report = session.out.try_recv();
  ASSERT_TRUE(report.ok());
  ASSERT_EQ(report->size(), 12u);
  EXPECT_EQ((*report)[2], 0x0E);
  EXPECT_EQ((*report)[8] | ((*report)[9] << 8), 321);  // the remembered attack speed
  app.update();
  EXPECT_FALSE(session.out.try_recv().ok());  // the next one 20 s later

  session.shared->online = false;  // going offline and back sends one at once
  app.update();
  session.shared->online = true;
  app.update();
  EXPECT_TRUE(session.out.try_recv().ok());
  session.shared->online = false;
}

TEST(Online, ExitLeavesTheSessionOnce) {
  FakeSession session;
  engine::App app;
  app.add_plugins(OnlinePlugin{});
  app.insert_resource(session.server());
  ASSERT_TRUE(app.finish());
  session.shared->online = true;
  app.update();
  while (session.out.try_recv().ok()) {
  }  // the alive report
  app.world().write(engine::AppExit{0});
  app.update();
  auto logout = session.out.try_recv();
  ASSERT_TRUE(logout.ok());
  EXPECT_EQ(*logout, net::logout_packet(net::kLogoutQuit));
  auto close = session.out.try_recv();
  ASSERT_TRUE(close.ok());
  EXPECT_TRUE(close->empty());  // the writer closes our side
  EXPECT_FALSE(session.shared->online);
  app.world().write(engine::AppExit{0});
  app.update();
  EXPECT_FALSE(session.out.try_recv().ok());  // only the first leave sends
}

}  // namespace
}  // namespace orv::online
