/*
 * Runs the plugin in a small world and reads the packets its sweeps send. A Rig spawns the hero,
 * steps the clock by a fixed amount and records what goes out; the capped cases write a SkillUsed
 * confirmation, then SpiritScan events, and drain the packets. The Budget resource links the two:
 * a confirmation opens it, and a sweep of the hero's that finds a monster spends from it. Two more
 * cases set an environment variable that lifts the cap, and the build decides which of them runs
 * its sweep.
 */
#include "grim_wraith/grim_wraith.hpp"

#include "actors/actor.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "settings/trust_switches.hpp"
#include "siege_war/spirit_scan.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace orv::grim_wraith;
using orv::net::Packet;

// The hero stands at (10000, 10000), which the packets give as tile (100, 100). The helpers that
// write an event also run one frame, so its effect can be read as soon as they return.
struct Rig {
  engine::App app;
  engine::Receiver<Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  engine::Entity hero;

  Rig() {
    orv::screen::init_screen_state(app);
    app.add_plugins(GrimWraithPlugin{});
    world().insert_resource(test_support::recording_server(sent, session));
    // A fixed step of 0.1 s per update makes the 8 s window depend on the number of frames and not
    // on the machine's speed.
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    hero = world().spawn(orv::player::Player{}, engine::Transform::from_translation({10000.0f, 10000.0f, 0.0f}));
    world().resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::Playing);
    app.update();
  }
  engine::World& world() { return app.world(); }
  float now() { return world().resource<engine::Time>().elapsed_secs; }
  // A plain monster; an NPC is the same monster-kind actor drawn with its name box.
  void monster(std::uint16_t id, float x, float y, bool plain = true) {
    orv::actors::Actor a;
    a.index = id;
    a.plain_monster = plain;
    world().spawn(std::move(a), engine::Transform::from_translation({x, y, 0.0f}));
  }
  void npc(std::uint16_t id, float x, float y) { monster(id, x, y, false); }
  void cast() {
    world().write(orv::net::NetEvent{orv::net::SkillUsed{9, 512, 0}});
    app.update();
  }
  void scan(float x, float y) {
    world().write(orv::siege_war::SpiritScan{hero, {x, y, 0.0f}});
    app.update();
  }
  // Stops at the frame nearest to t. The margin of half a step absorbs the rounding of the summed
  // steps: at 9.9 one more frame runs for t = 10, and at 10.0, or a hair below, none does.
  void run_until(float t) {
    while (now() + 0.05f < t) app.update();
  }
  // Draining empties the channel, so each call gives just the packets sent since the call before.
  std::vector<Packet> packets() { return test_support::drain(sent); }
};

TEST(GrimWraith, PacketsGoOnlyWithinEightSecondsAndFivePerCast) {
  Rig r;
  r.monster(30, 10050.0f, 10000.0f);
  r.run_until(10.0f);
  r.cast();
  // The moment is read from the Budget because cast() runs a frame itself, so the clock before the
  // call is not the time of the cast.
  const float cast_at = r.world().resource<Budget>().cast_at.value();
  r.run_until(cast_at + 7.9f);
  r.scan(10000.0f, 10000.0f);
  EXPECT_EQ(r.packets().size(), 1u);
  r.run_until(cast_at + 8.1f);
  r.scan(10000.0f, 10000.0f);
  EXPECT_TRUE(r.packets().empty()) << "past the 8 s";

  r.cast();
  // Six sweeps against a budget of five: the sixth finds the same monster and sends nothing.
  for (int i = 0; i < 6; ++i) r.scan(10000.0f, 10000.0f);
  EXPECT_EQ(r.packets().size(), 5u) << "five a cast";
  EXPECT_EQ(r.world().resource<Budget>().casts, 2u);
  // Two confirmations in one frame are two casts.
  r.world().write(orv::net::NetEvent{orv::net::SkillUsed{9, 512, 0}});
  r.cast();
  EXPECT_EQ(r.world().resource<Budget>().casts, 4u);

  // A fresh cast fills the budget again, so the silence after the next sweep can only come from
  // whose spirits they are.
  r.cast();
  r.world().write(orv::siege_war::SpiritScan{engine::Entity{}, {10000.0f, 10000.0f, 0.0f}});  // not the hero's spirits
  r.app.update();
  EXPECT_TRUE(r.packets().empty());

  // Sweeps over NPCs alone send nothing and leave the cast's five packets to the monsters.
  r.npc(3, 20000.0f, 20000.0f);
  // Five empty sweeps are as many as the whole budget; if they were charged, the five over the
  // monster below would send nothing.
  for (int i = 0; i < 5; ++i) r.scan(20000.0f, 20000.0f);
  EXPECT_TRUE(r.packets().empty()) << "NPCs are never hit";
  for (int i = 0; i < 5; ++i) r.scan(10000.0f, 10000.0f);
  EXPECT_EQ(r.packets().size(), 5u) << "the budget untouched by the NPC sweeps";
}

TEST(GrimWraith, FiveLowestIdsWithinReachInOnePacket) {
  Rig r;
  // Spawned out of order so that the ids must be sorted. Each stands as many units away as its id,
  // so 10 to 70 are all within reach and only the limit of five leaves out 50, 60 and 70.
  for (std::uint16_t id : {70, 20, 60, 10, 50, 40, 30}) r.monster(id, 10000.0f + id, 10000.0f);
  r.monster(5, 10150.0f, 10000.0f);  // exactly 150 units: a target
  r.monster(6, 10150.5f, 10000.0f);  // just beyond
  for (std::uint16_t id : {1, 2, 4}) r.npc(id, 10000.0f, 10000.0f);  // lower ids, right on the spot
  r.cast();
  r.scan(10000.0f, 10000.0f);
  const auto sent = r.packets();
  ASSERT_EQ(sent.size(), 1u);
  // Nine bytes, then three for each target: 9 + 5 * 3 = 24, the length in the second byte. The
  // tile is 10000 / 100 = 100 on both axes, the ninth byte counts the targets, and each id goes
  // high byte first with a zero after it.
  EXPECT_EQ(sent[0], (Packet{0xC3, 24, 0xDB, 0x00, 0x09, 100, 100, 0x00, 5, 0, 5, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0}));
  // Tiles are clamped to a byte: -30 gives 0, and 25650 / 100 = 256 gives 255, where a plain cast
  // would wrap to 0.
  EXPECT_EQ(hit_packet({-30.0f, 25650.0f}, {1})[5], 0);
  EXPECT_EQ(hit_packet({-30.0f, 25650.0f}, {1})[6], 255);
}

// The switch is one of the trust switches: a build with them takes it, a player's build keeps the
// cap and names it once.
TEST(GrimWraith, TheDeveloperSwitchRepeatsPacketsOnlyForAByte) {
  struct Case { const char* text; std::optional<std::uint8_t> value; };
  // The whole text must be a number from 0 to 255, with one leading plus allowed. Zero is a value
  // of its own, not the same as no value.
  for (const Case& c : {Case{"+3", 3}, {"0", 0}, {"255", 255}, {"300", std::nullopt}, {"-1", std::nullopt},
                        {"", std::nullopt}, {"2x", std::nullopt}, {"+", std::nullopt}})
    EXPECT_EQ(uncapped_value(c.text), c.value) << c.text;
  {
    orv::test::LogCapture log;
    setenv("ORV_WRAITH_UNCAPPED", "+3", 1);
    EXPECT_EQ(uncapped_switch(true), 3);
    EXPECT_EQ(uncapped_switch(false), std::nullopt);
    // The environment belongs to the whole process, so the variable is removed before other tests
    // can see it.
    unsetenv("ORV_WRAITH_UNCAPPED");
    EXPECT_EQ(log.count("settings: ORV_WRAITH_UNCAPPED is ignored"), 1);
  }
  // The parsing above holds for both kinds of build and has been checked by now; only the sweep
  // below needs the switch to work.
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "this build has no trust switches";

  Rig r;
  r.monster(30, 10050.0f, 10000.0f);
  setenv("ORV_WRAITH_UNCAPPED", "+3", 1);
  r.scan(10000.0f, 10000.0f);  // no cast confirmed
  unsetenv("ORV_WRAITH_UNCAPPED");
  // One sweep sends three packets, the number in the switch, though no cast opened a budget. They
  // are still counted in it.
  EXPECT_EQ(r.packets().size(), 3u);
  EXPECT_EQ(r.world().resource<Budget>().packets, 3);
}

// The counterpart of the test above with the same steps: here the variable changes nothing, and
// without a cast the sweep sends and counts nothing.
TEST(GrimWraith, APlayersBuildIgnoresTheDeveloperSwitch) {
  if (orv::settings::trust_switches_built()) GTEST_SKIP() << "this build has the trust switches";
  Rig r;
  r.monster(30, 10050.0f, 10000.0f);
  setenv("ORV_WRAITH_UNCAPPED", "+3", 1);
  r.scan(10000.0f, 10000.0f);  // no cast confirmed
  unsetenv("ORV_WRAITH_UNCAPPED");
  EXPECT_TRUE(r.packets().empty()) << "the cap holds";
  EXPECT_EQ(r.world().resource<Budget>().packets, 0);
}

}  // namespace
