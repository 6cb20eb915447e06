// Fake server packets and raw sends: the byte tokens, the script's timing, and the refusal to
// talk to a server on another machine.
#include "canvas/canvas.hpp"
#include "dev_view/packets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <variant>

namespace orv::dev {
namespace {

TEST(FakeTokens, BytesHeroTilesAndMonsterNumbers) {
  // Leading zeros and a plus sign are fine, but the value must fit a byte: 1C1 is 449.
  EXPECT_EQ(hex_byte("0C1"), 0xC1);
  EXPECT_EQ(hex_byte("+ff"), 0xFF);
  EXPECT_EQ(hex_byte("1C1"), std::nullopt);
  EXPECT_EQ(hex_byte("+"), std::nullopt);
  EXPECT_EQ(hex_byte("-1"), std::nullopt);

  // The hero stands on tile (0, 200), and 14 is the one monster class that has a number.
  FakeLookups lookups{[] { return std::optional<std::pair<std::int32_t, std::int32_t>>({0, 200}); },
                      [](std::uint16_t c) { return c == 14 ? std::optional<std::uint16_t>(0x1234) : std::nullopt; }};
  // px-1 is 0 - 1, which wraps to FF; py+60 is 260, whose low byte is 4. A bare px has no number
  // and is dropped like zz.
  EXPECT_EQ(fake_bytes({"C1", "px-1", "py+60", "id:14", "zz", "px"}, lookups).bytes,
            (std::vector<std::uint8_t>{0xC1, 0xFF, 4, 0x12, 0x34}))
      << "hero tile plus n in 8 bits; the monster's number high byte first; bad tokens dropped";
  // An unknown monster raises a flag, so the caller can tell it from a merely misspelt token.
  const FakeBytes missing = fake_bytes({"C1", "id:9999", "03"}, lookups);
  EXPECT_TRUE(missing.no_such_monster);
  // 200 + 2147483647 is 0x800000C7, so the byte is C7; the sum must be formed in more than 32
  // signed bits.
  EXPECT_EQ(fake_bytes({"py2147483647", "px+-1", "px1x"}, lookups).bytes, (std::vector<std::uint8_t>{0xC7}))
      << "the sum's low byte past the 32-bit range; an n that is no signed decimal drops the token";
}

// At file scope because the collecting system is a plain function that captures nothing; a test
// clears it before use.
std::vector<net::NetEvent> played;
void collect(engine::World& world) {
  for (const net::NetEvent& e : world.read<net::NetEvent>()) played.push_back(e);
}

TEST(FakePackets, ALateWorldMovesTheScriptAndWordsAreNoTimes) {
  ::setenv("ORV_FAKE", "2 C1 04 0F;soon C1 04 0F;3 C1 04 11 22;4 C1 01", 1);
  engine::World world;
  world.add_message<net::NetEvent>();
  world.insert_resource(engine::Time{});
  world.insert_resource(canvas::Stats{});
  world.spawn(player::Player{});
  played.clear();
  const auto frame = [&](float secs) {
    world.resource_mut<engine::Time>().elapsed_secs = secs;
    world.run_system(play_fake_packets);
    world.run_system(collect);
    world.update_messages();
  };
  frame(5.0f);
  EXPECT_TRUE(played.empty()) << "no character yet";
  // A name in the stats is what marks the character as being in the world, so the script can start
  // from here.
  world.resource_mut<canvas::Stats>().name = "Hero";
  // The first entry, at 2 s, is moved to one second after the character appears, 10 + 1 = 11. That
  // shift of 9 applies to the later entries as well: 3 s plays at 12 and 4 s at 13.
  frame(10.0f);
  frame(10.99f);
  EXPECT_TRUE(played.empty());
  frame(11.0f);
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(std::get<net::Raw>(played.front()).bytes, (std::vector<std::uint8_t>{0xC1, 0x04, 0x0F}))
      << "the raw packet comes first";
  played.clear();
  frame(13.5f);  // the word entry never plays; the 3 s one does, the short one is dropped
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(std::get<net::Raw>(played.front()).bytes, (std::vector<std::uint8_t>{0xC1, 0x04, 0x11, 0x22}));
  // Other decoded events may accompany a raw one, so only the raw copies are counted.
  std::size_t raws = 0;
  for (const net::NetEvent& e : played) raws += std::holds_alternative<net::Raw>(e);
  EXPECT_EQ(raws, 1u);
  ::unsetenv("ORV_FAKE");
}

// Unlike the fake packets, these times are not shifted for a late character. Entries due together
// go out in the order of the script, so the 1 s packet precedes the 0.5 s one.
TEST(RawSends, GoOutAtTheirTimesOnlyToThisComputer) {
  ::setenv("ORV_SEND", "1 C1 04 0F;x C1 05;0.5 C1 03 00 01;5 C1 03 02 03", 1);
  for (const char* host : {"127.0.0.1", "game.example.net"}) {
    engine::World world;
    world.insert_resource(engine::Time{});
    world.insert_resource(canvas::Stats{});
    engine::Receiver<net::Packet> sent;
    std::shared_ptr<net::SessionShared> session;
    net::Server server = test_support::recording_server(sent, session);
    // The host is set before the move below, after which the local server must not be used.
    server.state->host = host;
    world.insert_resource(std::move(server));
    const auto frame = [&](float secs) {
      world.resource_mut<engine::Time>().elapsed_secs = secs;
      world.run_system(send_raw_packets);
      // Draining in each frame leaves the next check with only the packets of its own frame.
      return test_support::drain(sent);
    };
    EXPECT_TRUE(frame(2.0f).empty()) << "no character yet";
    world.resource_mut<canvas::Stats>().name = "Hero";
    if (std::string_view(host) != "127.0.0.1") {
      // 9 s is past all the times in the script, so the silence comes from the host alone.
      EXPECT_TRUE(frame(9.0f).empty()) << "another computer's server gets nothing";
      continue;
    }
    // A word is time 0; two bytes are dropped; the 5 s entry waits (no offset: times from start).
    EXPECT_EQ(frame(2.0f), (std::vector<net::Packet>{{0xC1, 0x04, 0x0F}, {0xC1, 0x03, 0x00, 0x01}}));
    EXPECT_TRUE(frame(4.9f).empty());
    EXPECT_EQ(frame(5.0f), (std::vector<net::Packet>{{0xC1, 0x03, 0x02, 0x03}}));
  }
  ::unsetenv("ORV_SEND");
}

}  // namespace
}  // namespace orv::dev
