// The duel's state from the server's packets, the opponent's slot and what leaving the world does.
#include "actors/actor.hpp"
#include "combat_core/pk_states.hpp"
#include "duel/duel.hpp"
#include "engine/core/time.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orv::duel;
using Bytes = std::vector<std::uint8_t>;

// Names travel in fixed ten byte fields: shorter ones are filled with zeros and longer ones cut.
Bytes name10(const std::string& n) {
  Bytes b(n.begin(), n.end());
  b.resize(10, 0);
  return b;
}

// The index goes high byte first with bit 7 set on top, so 300 is sent as 0x81 0x2C and the reader
// has to take the mark off. An answer other than 0 is used here for a refusal.
Bytes start(std::uint16_t index, const std::string& name, std::uint8_t answer = 0) {
  Bytes p{0xC1, 17, 0xAA, 0x01, answer, static_cast<std::uint8_t>(0x80 | (index >> 8)), static_cast<std::uint8_t>(index)};
  const Bytes n = name10(name);
  p.insert(p.end(), n.begin(), n.end());
  return p;
}

// The scores follow the order of the two indexes, which carry no mark here, so the reader must
// find out which side is the hero's.
Bytes score(std::uint16_t a, std::uint16_t b, std::uint8_t sa, std::uint8_t sb) {
  return {0xC1, 10, 0xAA, 0x04, static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a),
          static_cast<std::uint8_t>(b >> 8), static_cast<std::uint8_t>(b), sa, sb};
}

// One Fight and one outcome run through the whole sequence, so each step builds on what the
// packets before it left.
TEST(DuelPackets, NamesScoresAndTheResult) {
  Fight f;
  DuelOutcome out;
  apply_duel_packet(start(300, "Rowan", 1), f, "Hero", 0, out);
  EXPECT_EQ(f, Fight{}) << "a refused start changes nothing";
  EXPECT_TRUE(out.sounds.empty());
  apply_duel_packet(start(300, "Rowan"), f, "Hero", 0, out);
  EXPECT_TRUE(f.fighting && f.window && f.active);
  EXPECT_EQ(f.their_index, 300);
  // Exactly one sound is expected, which also shows that the refused start added none.
  EXPECT_EQ(out.sounds, std::vector<std::string>{"Sound/iDuelStart.wav"});
  // The opponent listed first: the scores are swapped so ours comes first.
  apply_duel_packet(score(300, 512, 2, 1), f, "Hero", 0, out);
  EXPECT_EQ(f.our_score, 1);
  EXPECT_EQ(f.their_score, 2);
  // Names with the hero second: swapped too.
  Bytes names{0xC1, 30, 0xAA, 0x07, 0, 0};
  // Both names come first, then both indexes in the same order: 0x01 0x2C is Rowan's 300 and 0x02
  // 0x00 is the hero's 512. Swapping has to move names and indexes together, or their_index would
  // become 512.
  for (const Bytes& part : {name10("Rowan"), name10("Hero"), Bytes{0x01, 0x2C}, Bytes{0x02, 0x00}})
    names.insert(names.end(), part.begin(), part.end());
  apply_duel_packet(names, f, "Hero", 0, out);
  EXPECT_EQ(f.ours, "Hero");
  EXPECT_EQ(f.theirs, "Rowan");
  EXPECT_EQ(f.their_index, 300);
  Bytes result{0xC1, 24, 0xAA, 0x0C};
  for (const Bytes& part : {name10("Hero"), name10("Rowan")}) result.insert(result.end(), part.begin(), part.end());
  // The result ends the fight but leaves the score window up, and stores the time passed in, 7.5,
  // as the moment the result came.
  apply_duel_packet(result, f, "Hero", 7.5f, out);
  EXPECT_FALSE(f.fighting);
  EXPECT_TRUE(f.window && f.result_up);
  EXPECT_EQ(f.result, (std::pair<std::string, std::string>{"Hero", "Rowan"}));
  EXPECT_EQ(f.result_at, 7.5f);
  EXPECT_TRUE(out.result_notice);
  apply_duel_packet(Bytes{0xC1, 4, 0xAA, 0x03}, f, "Hero", 8, out);  // too short
  EXPECT_TRUE(f.window);
}

// A small world with the duel plugin and one other player, whose name and index 300 match the
// start packets sent by the tests.
struct DuelRig : toolkit_test::Toolkit {
  DuelRig() {
    app.add_plugins(DuelPlugin{});
    world().init_resource<orv::combat::PkStates>();
    // Each frame advances the clock by a fixed 0.1 s, so tests can count seconds in frames.
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    orv::actors::Actor rowan;
    rowan.kind = orv::actors::ActorKind::Player;
    rowan.name = "Rowan";
    rowan.index = 300;
    world().spawn(std::move(rowan));
  }
  // Goes in as a raw network event and runs one frame, so the duel's systems have had a chance to
  // read it on return.
  void packet(Bytes p) {
    world().write(orv::net::NetEvent{orv::net::Raw{std::move(p)}});
    frame();
  }
};

TEST(DuelSystems, TheOpponentSlotFollowsTheDuelAndLeavingTheWorldEndsIt) {
  DuelRig t;
  t.packet(start(300, "Rowan"));
  t.frame();
  // This is a reference, so the checks after the screen changes below see the current values, not
  // a copy from the start of the duel.
  const auto& pk = t.world().resource<orv::combat::PkStates>();
  EXPECT_EQ(pk.duel, 1);
  EXPECT_EQ(pk.duel_opponent_index, 300);
  EXPECT_EQ(pk.duel_opponent_name, "Rowan");
  EXPECT_TRUE(t.pane_nodes("duel_score").size() > 0);

  // Back to the character list in the middle of the duel, and into the world again.
  t.go(orv::screen::Screen::Select);
  // The checks wait until the world is entered again, so a duel that merely stayed hidden on the
  // character list would be caught.
  t.go(orv::screen::Screen::Playing);
  t.frame();
  EXPECT_FALSE(t.world().resource<Fight>().fighting);
  EXPECT_FALSE(t.world().resource<Fight>().window);
  EXPECT_EQ(pk.duel, 0);
  EXPECT_FALSE(pk.duel_opponent_name);
  EXPECT_TRUE(t.pane_nodes("duel_score").empty());
}

TEST(DuelSystems, TheScoreWindowGoesFifteenSecondsAfterTheResult) {
  DuelRig t;
  t.packet(start(300, "Rowan"));
  Bytes result{0xC1, 24, 0xAA, 0x0C};
  for (const Bytes& part : {name10("Rowan"), name10("Hero")}) result.insert(result.end(), part.begin(), part.end());
  t.packet(result);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("duel_result"));
  EXPECT_TRUE(t.world().resource<Fight>().window);
  // Fifteen seconds are 150 frames of 0.1 s; two more leave room for rounding and for the frame on
  // which the window closes.
  for (int i = 0; i < 152; ++i) t.frame();
  EXPECT_FALSE(t.world().resource<Fight>().window);
  EXPECT_EQ(t.world().resource<orv::combat::PkStates>().duel, 0) << "no longer fighting";
}

// A map move of the hero after the result takes the score window at once; one during the duel, a
// step on the same map or another player's move leaves it.
TEST(DuelSystems, AMapMoveAfterTheResultTakesTheScoreWindow) {
  DuelRig t;
  t.packet(start(300, "Rowan"));
  // No player index means the hero, and no map means a step on the same map.
  const auto move = [&](std::optional<std::uint16_t> who, std::optional<std::uint16_t> map) {
    t.world().write(orv::net::NetEvent{orv::net::Moved{who, map, 10, 10}});
    t.frame();
  };
  // The hero does change map here, but no result is up yet, so the window has to stay.
  move(std::nullopt, 2);
  EXPECT_TRUE(t.world().resource<Fight>().window) << "a move during the duel";
  Bytes result{0xC1, 24, 0xAA, 0x0C};
  for (const Bytes& part : {name10("Rowan"), name10("Hero")}) result.insert(result.end(), part.begin(), part.end());
  t.packet(result);
  // Each of these two moves lacks one condition: the first has a map but belongs to Rowan, the
  // second is the hero's but names no map.
  move(300, 3);
  move(std::nullopt, std::nullopt);
  EXPECT_TRUE(t.world().resource<Fight>().window) << "another player's move, or a step without a map";
  // With the result up, a move of the hero that names a map closes the window in the same frame,
  // well before the fifteen seconds are over.
  move(std::nullopt, 3);
  EXPECT_FALSE(t.world().resource<Fight>().window);
  EXPECT_FALSE(t.world().resource<Fight>().result_up);
}

}  // namespace
