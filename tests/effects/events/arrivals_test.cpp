// The arrival effects: circles and the fade-in on entering the world (also when the hero's entity
// comes frames later), respawns, warps and teleports of the hero, other characters arriving by
// teleport, and vanished entities brought back.
#include "actors/looks/animation_rules.hpp"
#include "canvas/canvas.hpp"
#include "effects/arrival_rig.hpp"
#include "effects/events/arrivals.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using packet_fixture::raw;

// A player in view (C2 12) of the protocol's full length: index, tile and the arrival byte.
std::vector<std::uint8_t> view_packet(std::uint16_t index, std::uint8_t x, std::uint8_t y, std::uint8_t arrival,
                                  std::size_t length = 53) {
  // Bytes not set below stay zero. The index goes in low byte first, so 0x0123 becomes 0x23 in
  // byte 4 and 0x01 in byte 5, the opposite order to the map number in move_packet.
  std::vector<std::uint8_t> p(length, 0);
  p[0] = 0xC2;
  // Only the low byte of the length is written and byte 1 stays 0, so a length above 255 would
  // give a wrong header.
  p[2] = static_cast<std::uint8_t>(length);
  p[3] = 0x12;
  p[4] = static_cast<std::uint8_t>(index & 0xFF);
  p[5] = static_cast<std::uint8_t>(index >> 8);
  p[6] = x;
  p[7] = y;
  // A 27-byte packet ends at index 26, so writing the arrival byte there would run past the
  // vector.
  if (length > 27) p[27] = arrival;
  return p;
}

// A hero move of nine bytes, with the map number high byte first. The tests below treat flag 0 as
// a teleport and flags 1 and 2 as a warp.
std::vector<std::uint8_t> move_packet(std::uint8_t flag, std::uint16_t map, std::uint8_t x, std::uint8_t y) {
  return {0xC3, 0x09, 0x1C, 0x0F, flag, static_cast<std::uint8_t>(map >> 8), static_cast<std::uint8_t>(map), x, y};
}

// The middle of a tile at ground height 0: tile 10, 20 gives (1050, 2050, 0).
glm::vec3 arrival_tile_at(float x, float y) { return {(x + 0.5f) * 100.0f, (y + 0.5f) * 100.0f, 0.0f}; }

// Each run steps arrival_effects for one frame with the given events and due ticks. Passing 0
// ticks delivers events without letting time pass, which lets a test tell what an event does from
// what the count of ticks does.
struct Arrivals : ::testing::Test, arrival_rig::FrameWorld {
  void run(std::vector<net::NetEvent> events = {}, std::uint32_t ticks = 1) {
    step(arrival_effects, std::move(events), ticks);
  }
  std::vector<const Fx*> circles() { return fx_of(FxKind::MagicCircle); }
  std::vector<const Fx*> flashes() { return fx_of(FxKind::SparkColumn); }
  // Null when the hero has no fade, which the tests read as no fade-in having been started.
  const assets::Fade* hero_fade() { return world.get<assets::Fade>(hero); }
};

TEST_F(Arrivals, TheEntryWaitsForTheHeroThenOpensTwoCirclesAndFadesIn) {
  // The entry event is sent once, before both the hero and the world screen are there, so the
  // system has to keep it over the following frames.
  remove_hero();
  set_screen(screen::Screen::Front);
  net::EnteredWorld entered;
  entered.x = 120;
  entered.y = 7;
  run({entered});
  set_screen(screen::Screen::World);
  for (int i = 0; i < 3; ++i) run();
  EXPECT_TRUE(circles().empty()) << "no hero yet";

  bring_hero();
  run();
  const auto made = circles();
  ASSERT_EQ(made.size(), 2u);
  for (const Fx* c : made) {
    // The circles stand at the tile the entry named, (12050, 750, 0), not where the hero's entity
    // happens to be.
    EXPECT_EQ(c->pos, arrival_tile_at(120, 7));
    EXPECT_EQ(c->life, 20);
    EXPECT_EQ(c->dir, glm::vec3(0.0f, -1.0f, 0.0f));
  }
  ASSERT_NE(hero_fade(), nullptr);
  EXPECT_EQ(hero_fade()->current, 0.0f);
  EXPECT_EQ(hero_fade()->target, 1.0f);
  EXPECT_EQ(hero_fade()->speed, 1.25f);
  run();
  EXPECT_EQ(circles().size(), 2u) << "shown once";

  // The fade left by the entry has to go first; otherwise the null check below could not show that
  // a respawn adds none.
  world.remove<assets::Fade>(hero);
  run({net::Respawned{0, 30, 40}});
  // The two entry circles are still in the list, so one more makes three, and the newest is at the
  // back.
  EXPECT_EQ(circles().size(), 3u) << "a respawn: one circle";
  EXPECT_EQ(circles().back()->pos, arrival_tile_at(30, 40));
  EXPECT_EQ(hero_fade(), nullptr) << "and no fade";
}

TEST(ArrivalPackets, TeleportArrivalsOfCharactersInView) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool arrives;
  };
  // The low three bits of byte 27 must equal 1: 9 & 7 is 1 and arrives, while 2 and 0 do not. A
  // packet needs at least 28 bytes to hold that byte.
  const std::vector<Case> cases = {
      {view_packet(0x0123, 10, 20, 1), true},
      {view_packet(0x0123, 10, 20, 9), true},   // only the low three bits count
      {view_packet(0x0123, 10, 20, 2), false},
      {view_packet(0x0123, 10, 20, 0), false},
      {view_packet(0x0123, 10, 20, 1, 52), true},   // shorter than a whole player record
      {view_packet(0x0123, 10, 20, 1, 28), true},
      {view_packet(0x0123, 10, 20, 1, 27), false},  // no byte 27
      {view_packet(512, 10, 20, 1), true},          // index 512 too
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(teleport_arrival(cases[i].bytes).has_value(), cases[i].arrives) << "case " << i;
  }
  const auto short_one = teleport_arrival(view_packet(0x8123, 10, 20, 1, 28));  // the top bit of the index is no part of it
  ASSERT_TRUE(short_one);
  EXPECT_EQ(short_one->index, 0x0123);
  EXPECT_EQ(short_one->x, 10);
  EXPECT_EQ(short_one->y, 20);
  // The same check on a full-length packet: byte 5 goes from 0x01 to 0x81, and the index must
  // still read 0x0123.
  auto top_bit = view_packet(0x0123, 10, 20, 1);
  top_bit[5] |= 0x80;
  const auto a = teleport_arrival(top_bit);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->index, 0x0123) << "the index's top bit is not part of it";
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 20);
}

TEST_F(Arrivals, ACharacterArrivingByTeleportFlashes) {
  // Both characters come into view in one frame, but only the first carries the arrival value. No
  // entity is spawned for either, so the flash and its sound take their place from the packet's
  // tile.
  run({raw(view_packet(0x0123, 10, 20, 9)), raw(view_packet(0x0124, 11, 21, 0))});
  ASSERT_EQ(flashes().size(), 1u);
  EXPECT_EQ(flashes()[0]->pos, arrival_tile_at(10, 20));
  EXPECT_EQ(flashes()[0]->life, 10);
  EXPECT_EQ(placed, std::vector<std::string>{"Sound/sMagic.wav"});
  EXPECT_EQ(placed_at, std::vector<glm::vec3>{arrival_tile_at(10, 20)});
}

TEST_F(Arrivals, OnlyTheFramesLastMoveCounts) {
  // The hero starts partway through another action, so the blend checked below has a known action
  // and frame to come from.
  auto& model = *world.get_mut<assets::Animated>(hero);
  model.action = 1;
  model.frame = 3.5f;
  world.insert_resource(canvas::Stats{});
  // The expected speed of action 151 is worked out from this value further down.
  world.resource_mut<canvas::Stats>().magic_speed = 40;

  // The flag 0 move comes last and wins, so the earlier warp leaves no circle behind.
  run({raw(move_packet(1, 3, 50, 60)), raw(move_packet(0, 3, 52, 61))});
  EXPECT_TRUE(circles().empty()) << "the warp was replaced by the teleport";
  ASSERT_EQ(flashes().size(), 1u);
  EXPECT_EQ(flashes()[0]->pos, arrival_tile_at(52, 61));
  EXPECT_EQ(placed, std::vector<std::string>{"Sound/sMagic.wav"});
  // The flash stands at the destination tile, (5250, 6150, 0), but the sound plays where the
  // hero's entity still is.
  EXPECT_EQ(placed_at, std::vector<glm::vec3>{glm::vec3(1050.0f, 1050.0f, 0.0f)}) << "at the hero";
  const auto& landed = *world.get<assets::Animated>(hero);
  EXPECT_EQ(landed.action, 151u);
  EXPECT_EQ(landed.frame, 5.0f);
  EXPECT_EQ(landed.speed, *actors::action_speed(151, 0, 40));
  // The blend keeps the action and frame the hero had before the teleport, while the new action
  // starts at frame 5.
  ASSERT_TRUE(landed.blend);
  EXPECT_EQ(landed.blend->from_action, 1u);
  EXPECT_EQ(landed.blend->from_frame, 3.5f);

  // Now the order is reversed and the warp wins. The flash count stays at 1 because that one is
  // left from the run before.
  run({raw(move_packet(0, 3, 52, 61)), raw(move_packet(2, 7, 70, 80))});
  ASSERT_EQ(circles().size(), 1u);
  EXPECT_EQ(circles()[0]->pos, arrival_tile_at(70, 80));
  EXPECT_EQ(flashes().size(), 1u);
  ASSERT_NE(hero_fade(), nullptr);
  EXPECT_EQ(hero_fade()->current, 0.0f) << "a warp fades the hero in";
}

TEST_F(Arrivals, VanishedEntitiesComeBack) {
  // Both entities are fading out towards 0; coming back means losing Vanish and having the fade's
  // target turned to 1.
  const auto other = world.spawn(Vanish{}, assets::Fade{0.4f, 0.0f, 3.0f});
  world.insert(hero, Vanish{}, assets::Fade{0.2f, 0.0f, 3.0f});
  // The ticks add up over frames: 5 + 18 * 5 = 95, and 4 more make 99, one short of the return.
  run({}, 5);
  for (int i = 0; i < 18; ++i) run({}, 5);  // 95 ticks
  run({}, 4);
  EXPECT_NE(world.get<Vanish>(other), nullptr) << "99 ticks";
  EXPECT_EQ(world.get<assets::Fade>(other)->target, 0.0f);

  // With no tick due the count stays at 99, so only the move can have brought the hero back, and
  // the other entity must stay vanished.
  run({raw(move_packet(0, 3, 52, 61))}, 0);
  EXPECT_EQ(world.get<Vanish>(hero), nullptr) << "the hero moved";
  EXPECT_EQ(world.get<assets::Fade>(hero)->target, 1.0f);
  EXPECT_NE(world.get<Vanish>(other), nullptr);

  run({}, 1);
  EXPECT_EQ(world.get<Vanish>(other), nullptr) << "100 ticks";
  EXPECT_EQ(world.get<assets::Fade>(other)->target, 1.0f);
  EXPECT_EQ(world.get<assets::Fade>(other)->speed, 1.25f);
}

TEST(ArrivalPackets, HeroMoves) {
  // The two bytes of the map differ, so reading them in the wrong order would give 0x0201 and
  // fail.
  const auto m = hero_move(move_packet(1, 0x0102, 5, 6));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->flag, 1);
  EXPECT_EQ(m->map, 0x0102) << "big-endian";
  EXPECT_EQ(m->x, 5);
  EXPECT_EQ(m->y, 6);
  // Eight bytes are left while byte 1 still says nine, so the check has to go by the real size.
  auto short_move = move_packet(1, 2, 5, 6);
  short_move.pop_back();
  EXPECT_FALSE(hero_move(short_move));
  auto other_sub = move_packet(1, 2, 5, 6);
  other_sub[3] = 0x0E;
  EXPECT_FALSE(hero_move(other_sub));
}

}  // namespace
}  // namespace orv::effects
