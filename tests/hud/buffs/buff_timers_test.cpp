// The buff timer looks: the shade, count, blink and bar over each icon, the breathing of long
// buffs in their last hour, and the children that show them.
#include "buff_rig.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/buffs/buff_timers.hpp"
#include "hud/hud_types.hpp"
#include "hud_core/buff_clocks.hpp"

#include <gtest/gtest.h>

namespace orv::hud {
namespace {

// The comparison is case-sensitive. A wrong capital, an empty word and a missing setting fall back
// to the shade.
TEST(TimerLook, OnlyTheExactWordsChooseALook) {
  EXPECT_EQ(parse_timer_look("count"), TimerLook::Count);
  EXPECT_EQ(parse_timer_look("blink"), TimerLook::Blink);
  EXPECT_EQ(parse_timer_look("bar"), TimerLook::Bar);
  EXPECT_EQ(parse_timer_look("Count"), TimerLook::Shade);
  EXPECT_EQ(parse_timer_look(""), TimerLook::Shade);
  EXPECT_EQ(parse_timer_look(std::nullopt), TimerLook::Shade);
}

// The arguments are look, type, start, length, now and kind. At 130 half of the 60 seconds is
// used. Low begins at exactly 12 seconds left, so 12.1 is not low yet, and with nothing left the
// timer stops and low is off again.
TEST(TimerState, ShadeOfASixtySecondBuff) {
  const TimerState half = buff_timer_state(TimerLook::Shade, 1, 100.0, 60, 130.0, 0);
  EXPECT_TRUE(half.running);
  EXPECT_FLOAT_EQ(half.share_left, 0.5f);
  EXPECT_FALSE(half.low);
  EXPECT_TRUE(buff_timer_state(TimerLook::Shade, 1, 100.0, 60, 148.0, 0).low) << "12 s left of 60";
  EXPECT_FALSE(buff_timer_state(TimerLook::Shade, 1, 100.0, 60, 147.9, 0).low);
  const TimerState over = buff_timer_state(TimerLook::Shade, 1, 100.0, 60, 160.0, 0);
  EXPECT_FALSE(over.running);
  EXPECT_FALSE(over.low);
}

// The seconds left are rounded up: 59.2 shows 60 and 9.5 shows 10, so the count does not reach 0
// while time remains. Above a minute there is no number. The low flag is already set at 60, the
// red digits come later.
TEST(TimerState, CountShowsTheLastMinuteRoundedUpAndTurnsRedAtTen) {
  EXPECT_EQ(buff_timer_state(TimerLook::Count, 6, 0.0, 600, 539.0, 0).count, std::nullopt) << "61 s left";
  const TimerState minute = buff_timer_state(TimerLook::Count, 6, 0.0, 600, 540.8, 0);
  EXPECT_EQ(minute.count, 60u);
  EXPECT_TRUE(minute.low);
  EXPECT_FALSE(minute.red_digits);
  const TimerState ten = buff_timer_state(TimerLook::Count, 6, 0.0, 600, 590.5, 0);
  EXPECT_EQ(ten.count, 10u);
  EXPECT_TRUE(ten.red_digits);
}

TEST(TimerState, LowThresholdsAndBrightnessOfEachLook) {
  // At 9.9 there are 5.1 seconds left, just outside the limit, and at 10.0 exactly 5. The limit
  // differs from that of the shade above.
  EXPECT_FALSE(buff_timer_state(TimerLook::Bar, 4, 0.0, 15, 9.9, 0).low) << "bar of 15 s: low from 5 s";
  EXPECT_TRUE(buff_timer_state(TimerLook::Bar, 4, 0.0, 15, 10.0, 0).low);
  const double t = 0.125;  // a quarter beat: p1 = 0.55 + 0.3 cos(pi/2)
  const Pulses p = buff_pulses(t);
  // The start is placed 52 seconds before t, which leaves 8 of 60, so the blink look is low and
  // follows p1. The start may be negative, as only the difference to now counts.
  const TimerState blink = buff_timer_state(TimerLook::Blink, 4, t - 52.0, 60, t, 0);
  EXPECT_TRUE(blink.low);
  EXPECT_FLOAT_EQ(blink.brightness, p.p1);
  // At 0 the cosine is 1, giving 0.55 + 0.3 = 0.85. At 0.25 it is -1, giving 0.55 - 0.3 = 0.25. A
  // full beat therefore takes half a second.
  EXPECT_NEAR(buff_pulses(0.0).p1, 0.85f, 1e-6f);
  EXPECT_NEAR(buff_pulses(0.25).p1, 0.25f, 1e-6f);
  // Two seconds are left in these three cases. The bar follows p2 for kind 0, while kind 1 and the
  // shade look stay at full brightness.
  EXPECT_FLOAT_EQ(buff_timer_state(TimerLook::Bar, 4, t - 58.0, 60, t, 0).brightness, p.p2);
  EXPECT_FLOAT_EQ(buff_timer_state(TimerLook::Bar, 4, t - 58.0, 60, t, 1).brightness, 1.0f) << "kind 1 does not pulse";
  EXPECT_FLOAT_EQ(buff_timer_state(TimerLook::Shade, 4, t - 58.0, 60, t, 0).brightness, 1.0f);
}

// Four hours are 14400 seconds. A buff of that length has no running timer in the shade or count
// look, and before its last hour it shows nothing at all.
TEST(TimerState, LongBuffsBreatheInTheirLastHourWithoutATimer) {
  const TimerState fresh = buff_timer_state(TimerLook::Shade, 44, 0.0, 4 * 3600, 10.0, 0);
  EXPECT_FALSE(fresh.running);
  EXPECT_FALSE(fresh.breathing);
  // This is 10860, which leaves 59 minutes, just inside the last hour.
  const double now = 4 * 3600 - 59 * 60;
  const TimerState last_hour = buff_timer_state(TimerLook::Count, 44, 0.0, 4 * 3600, now, 0);
  EXPECT_FALSE(last_hour.running);
  EXPECT_TRUE(last_hour.breathing);
  EXPECT_FLOAT_EQ(last_hour.brightness, buff_pulses(now).p3);
  // Without a known length there is no end to count towards, so neither the timer nor the
  // breathing can start.
  const TimerState unknown = buff_timer_state(TimerLook::Shade, 1, 0.0, std::nullopt, 10.0, 0);
  EXPECT_FALSE(unknown.running);
  EXPECT_FALSE(unknown.breathing);
}

// The tests build an icon with its timer children, set the clock and the time by hand, then run
// animate_buff_icons and look at the nodes. No layout or drawing takes part, so sizes are checked
// as the style values the system wrote.
class BuffTimerSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is shared by the whole process and filled once, so calling this before each test
    // costs nothing and keeps the kinds the same for all of them.
    buff_rig::provide_test_buff_effects();
    world.init_resource<BuffClock>();
    world.init_resource<engine::Time>();
  }
  engine::Entity icon(std::uint8_t type, TimerLook look) {
    const engine::Entity e = world.spawn(engine::Node{}, engine::ImageNode{}, BuffIcon{type});
    // The sheets are empty on purpose: the children must be built and animated even without the
    // number sheet's picture.
    build_timer_children(world, e, type, Sheets{}, look);
    return e;
  }
  // Returns the first child with this role and digit place, whichever icon it belongs to. A test
  // that needs a certain child must therefore spawn one icon only. Roles other than digits are
  // found with place 0.
  std::optional<engine::Entity> child(TimerRole role, std::uint8_t digit = 0) {
    for (auto [e, c] : world.query<const TimerChild>())
      if (c.role == role && c.digit == digit) return e;
    return std::nullopt;
  }
  engine::World world;
};

TEST_F(BuffTimerSystemTest, TheShadeGrowsWithTheTimeUsedAndHidesWhenTheBuffRunsOut) {
  icon(1, TimerLook::Shade);
  world.resource_mut<BuffClock>().clocks[1] = {0.0, 60};
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 45.0;
  world.run_system(animate_buff_icons);
  const auto shade = child(TimerRole::Shade);
  ASSERT_TRUE(shade);
  EXPECT_EQ(world.get<engine::Node>(*shade)->display, engine::Display::Flex);
  // 45 of 60 seconds are used, so the shade covers 75 percent of the height.
  EXPECT_EQ(world.get<engine::Node>(*shade)->height, engine::Val::percent(75.0f));
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 61.0;
  world.run_system(animate_buff_icons);
  // The child is hidden, not removed, so the entity found before the second run can still be read.
  EXPECT_EQ(world.get<engine::Node>(*shade)->display, engine::Display::None);
}

TEST_F(BuffTimerSystemTest, CountDigitsShowTheSecondsInRedAtTheEnd) {
  icon(4, TimerLook::Count);
  world.resource_mut<BuffClock>().clocks[4] = {0.0, 600};
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 591.0;  // 9 s left
  world.run_system(animate_buff_icons);
  const auto first = child(TimerRole::Digit, 0), second = child(TimerRole::Digit, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(world.get<engine::Node>(*first)->display, engine::Display::Flex);
  EXPECT_EQ(world.get<engine::Node>(*second)->display, engine::Display::None) << "one digit for 9";
  // Without the number sheet the digit keeps the engine's default image, cut and tinted as the
  // sheet's digit would be.
  const engine::ImageNode* digit = world.get<engine::ImageNode>(*first);
  ASSERT_NE(digit, nullptr);
  EXPECT_EQ(digit->image, engine::Handle<engine::Image>{});
  // The digits lie side by side in cells 36 wide and 42 high, so the 9 is cut from x = 324 to x =
  // 360.
  EXPECT_EQ(digit->rect, (engine::ImageRect{{36 * 9, 0}, {36 * 10, 42}}));
  EXPECT_EQ(digit->color, engine::Color::srgb(1.0f, 0.3f, 0.15f));
  EXPECT_FALSE(world.has<engine::Text>(*first));
  EXPECT_EQ(world.get<engine::Node>(*child(TimerRole::CountBox))->display, engine::Display::Flex);
}

// Ten minutes are left of four hours. The brightness goes into the tint of the icon's own image,
// not into a child, and the alpha stays 1 so that the icon does not turn transparent.
TEST_F(BuffTimerSystemTest, ALongBuffInItsLastHourBreathesOnTheIconsPicture) {
  const engine::Entity e = icon(44, TimerLook::Shade);
  world.resource_mut<BuffClock>().clocks[44] = {0.0, 4 * 3600};
  const double now = 4 * 3600 - 600.0;
  world.resource_mut<engine::Time>().elapsed_secs_f64 = now;
  world.run_system(animate_buff_icons);
  EXPECT_FLOAT_EQ(world.get<engine::ImageNode>(e)->color.r, buff_pulses(now).p3);
  EXPECT_EQ(world.get<engine::ImageNode>(e)->color.a, 1.0f);
  EXPECT_EQ(world.get<engine::Node>(*child(TimerRole::Shade))->display, engine::Display::None) << "no timer";
  // The icon stays while its clock goes. The tint must then be set back, or the picture would keep
  // the brightness of its last breath.
  world.resource_mut<BuffClock>().clocks.clear();
  world.run_system(animate_buff_icons);
  EXPECT_EQ(world.get<engine::ImageNode>(e)->color, engine::colors::white) << "no clock: full brightness";
}

}  // namespace
}  // namespace orv::hud
