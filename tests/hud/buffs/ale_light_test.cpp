// The ale inferred from the hero's speeds: its end time, the buff clock of type 11 that follows
// it, the hero's light while it lasts, and the light coming off (not the hero) on leaving the world.
#include "assets/shading/model_lighting.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "hud/buffs/ale_light.hpp"
#include "hud_core/buff_clocks.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Feeds network events to the ale's logic at two depths. note_ale_event alone turns speeds and raw
// packets into an end time held in Ale, with the clock passed in; light_ale does the same from the
// world's message queue and Time, and also keeps the buff clock of type 11 and the hero's
// AbilityLight in step with that end. Frames share the last speeds seen, so the reset on leaving
// the world is tested by what a later frame does not start.
net::NetEvent speeds(std::uint16_t attack, std::uint16_t magic) { return net::Speeds{attack, magic}; }
net::NetEvent raw(std::vector<std::uint8_t> bytes) { return net::Raw{std::move(bytes)}; }

TEST(AleEvents, SpeedsAndServerPackets) {
  struct Case {
    const char* what;
    std::vector<net::NetEvent> events;
    float until;
  };
  // All events arrive at time 10. A rise of 20 in both speeds gives 80 seconds, so 90; 30 seconds
  // from the server give 40. A fall of 20 in both ends it at once, and a packet one byte short is
  // ignored.
  const Case cases[] = {
      {"first speeds never start it", {speeds(170, 170)}, 0.0f},
      {"both up by 20", {speeds(150, 150), speeds(170, 170)}, 90.0f},
      {"then both down by 20", {speeds(150, 150), speeds(170, 170), speeds(150, 150)}, 0.0f},
      {"only one up by 20", {speeds(150, 150), speeds(170, 160)}, 0.0f},
      {"seconds left from the server", {raw({0xC1, 0x06, 0x29, 0x00, 30, 0})}, 40.0f},
      {"short seconds packet", {raw({0xC1, 0x05, 0x29, 0x00, 30})}, 0.0f},
  };
  for (const Case& c : cases) {
    hud::Ale ale;
    for (const net::NetEvent& e : c.events) hud::note_ale_event(ale, e, 10.0f);
    EXPECT_FLOAT_EQ(ale.until, c.until) << c.what;
  }
}

TEST(AleEvents, DrunkAgainFromAnAleSlot) {
  hud::Ale ale;
  ale.slots = {{20, 3}};
  hud::note_ale_event(ale, raw({0xC1, 0x05, 0x2A, 20, 2}), 10.0f);
  EXPECT_EQ(ale.until, 0.0f) << "no ale running: a count change alone starts nothing";
  // Set by hand to a time after 10, so that an ale is running. The packet that did nothing above
  // now starts a full 80 seconds anew, from 10 to 90.
  ale.until = 30.0f;
  hud::note_ale_event(ale, raw({0xC1, 0x05, 0x2A, 21, 0}), 10.0f);
  EXPECT_EQ(ale.until, 30.0f) << "another slot";
  hud::note_ale_event(ale, raw({0xC1, 0x05, 0x2A, 20, 2}), 10.0f);
  EXPECT_EQ(ale.until, 90.0f);
  // This packet also names slot 20 and counts as a drink while the ale lasts until 90: 50 + 80 =
  // 130.
  hud::note_ale_event(ale, raw({0xC1, 0x04, 0x28, 20}), 50.0f);
  EXPECT_EQ(ale.until, 130.0f);
}

class AleLight : public testing::Test {
 protected:
  void SetUp() override {
    world.add_message<net::NetEvent>();
    world.init_resource<hud::BuffClock>();
    world.insert_resource(engine::Time{});
    hero = world.spawn(player::Player{});
  }
  // Time is set and the events are queued before the system runs, so it sees both in the same
  // frame.
  void frame(float now, std::vector<net::NetEvent> events = {}) {
    world.resource_mut<engine::Time>().elapsed_secs = now;
    for (net::NetEvent& e : events) world.write(std::move(e));
    world.run_system(hud::light_ale);
  }
  // Looks the entry up without creating it and returns null when there is none. The pointer goes
  // into the live map, so it is fetched again after each frame.
  const hud::ClockEntry* clock() {
    const auto& clocks = world.resource<hud::BuffClock>().clocks;
    const auto it = clocks.find(11);
    return it == clocks.end() ? nullptr : &it->second;
  }
  engine::World world;
  engine::Entity hero;
};

TEST_F(AleLight, LightsTheHeroWhileItLasts) {
  // The first speeds are only the baseline and the second are 20 higher, so the ale runs from 5 to
  // 85.
  frame(5.0f, {speeds(150, 150), speeds(170, 170)});
  ASSERT_TRUE(world.has<assets::AbilityLight>(hero));
  EXPECT_EQ(world.get<assets::AbilityLight>(hero)->colour, (orv::Rgb{0.9f, 0.5f, 0.5f}));
  ASSERT_TRUE(clock());
  EXPECT_EQ(clock()->duration, 80u);

  // The server says 30 s are left: the clock follows within the frame, the light is not given again.
  frame(10.0f, {raw({0xC1, 0x06, 0x29, 0x00, 30, 0})});
  ASSERT_TRUE(clock());
  EXPECT_DOUBLE_EQ(clock()->start, 10.0);
  EXPECT_EQ(clock()->duration, 30u);

  // 10 + 30 = 40, so this frame falls exactly on the end, which already counts as over: light and
  // clock go together.
  frame(40.0f);
  EXPECT_FALSE(world.has<assets::AbilityLight>(hero));
  EXPECT_FALSE(clock());
}

TEST_F(AleLight, LeavingTheWorldTakesTheLightOffButKeepsItsCarrier) {
  frame(5.0f, {speeds(150, 150), speeds(170, 170)});
  // A second carrier that is not the hero shows that the lights are removed wherever they are, and
  // that only the component goes, not the entity.
  const engine::Entity lamp = world.spawn(assets::AbilityLight{});
  world.run_system(hud::clear_ability_lights);
  world.run_system(hud::reset_ale);
  EXPECT_TRUE(world.alive(hero));
  EXPECT_TRUE(world.alive(lamp));
  EXPECT_FALSE(world.has<assets::AbilityLight>(hero));
  EXPECT_FALSE(world.has<assets::AbilityLight>(lamp));
  // The next world's first speeds start nothing: what was seen before is forgotten.
  frame(6.0f, {speeds(190, 190)});
  EXPECT_FALSE(world.has<assets::AbilityLight>(hero));
}

}  // namespace
