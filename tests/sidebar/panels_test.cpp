// The panels' contents: the figures of the way to the next level and of a target's health, the
// rows the Hunting Tracker shows at its edges (top level, the first minute), Target Info for an
// actor in view, and which actor Target Info follows.
#include "sidebar_rig.hpp"

#include "actors/actor.hpp"
#include "combat_core/hovered.hpp"
#include "hud/hud_types.hpp"
#include "sidebar/panels.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace orv::sidebar;
using orv::hud::exp_for_level;

TEST(SidebarPanelFigures, TheWayToTheNextLevel) {
  // Experience below the level's start is counted as if it were at the start: 173,680,400 -
  // 171,666,000 leaves 2,014,400 needed and a fraction of 0, though the hero has 0 experience.
  const LevelProgress at256 = level_progress(256, 0);
  EXPECT_EQ(exp_for_level(255), 10ull * 264 * 255 * 255);
  EXPECT_EQ(exp_for_level(256), 10ull * 265 * 256 * 256 + 10000);
  EXPECT_EQ(at256.needed, exp_for_level(256) - exp_for_level(255));
  EXPECT_EQ(at256.fraction, 0.0f);
  // Experience beyond the goal must not wrap the unsigned difference: needed stops at 0 and the
  // fraction at 1.
  const LevelProgress past = level_progress(10, exp_for_level(10) + 5);
  EXPECT_EQ(past.needed, 0u);
  EXPECT_EQ(meter_percent_text(past.fraction), "100.0 %");
  EXPECT_EQ(time_to_level_text(past.needed, 500), "~ 0 m");
  EXPECT_EQ(kills_to_level_text(past.needed, 1, 100), "~ 0");
  EXPECT_EQ(meter_percent_text(0.453f), "45.3 %");
  const std::uint64_t mid = exp_for_level(9) + (exp_for_level(10) - exp_for_level(9)) / 4;
  EXPECT_EQ(meter_percent_text(level_progress(10, mid).fraction), "25.0 %");

  // The time is needed / xph hours, rounded up to whole minutes: 100 at 3600 an hour is 100 s, so
  // 2 m, and 5000 is 83.3 minutes, so 1 h 24 m. At 30 hours the text is in days and hours, and a
  // rate of 0 gives a dash instead of a division by zero.
  struct Case {
    std::uint64_t needed, xph;
    const char* text;
  } times[] = {{100, 3600, "~ 2 m"},        {3600, 3600, "~ 1 h 00 m"}, {5000, 3600, "~ 1 h 24 m"},
               {3600 * 30, 3600, "~ 1 d 06 h"}, {10, 0, "-"}};
  for (const Case& c : times) EXPECT_EQ(time_to_level_text(c.needed, c.xph), c.text) << c.needed;
  // The estimate is needed times kills over experience gained: 1000 * 3 / 200 = 15.
  EXPECT_EQ(kills_to_level_text(1000, 3, 200), "~ 15");
  EXPECT_EQ(kills_to_level_text(1000, 0, 200), "-");
  // Twice UINT64_MAX would wrap to a number ending in 614, so the final 615 tells saturation from
  // overflow.
  EXPECT_EQ(kills_to_level_text(UINT64_MAX, 2, 1), "~ 18,446,744,073,709,551,615") << "the product saturates";
}

TEST(SidebarPanelFigures, NumbersAndHealth) {
  EXPECT_EQ(with_thousands(0), "0");
  EXPECT_EQ(with_thousands(999), "999");
  EXPECT_EQ(with_thousands(1000), "1,000");
  EXPECT_EQ(with_thousands(1234567), "1,234,567");
  EXPECT_EQ(session_text(309), "0:05:09");
  EXPECT_EQ(session_text(3600 * 27 + 61), "27:01:01");
  // Health is counted in 250ths: 125 is 50 %, or 500 of 1000 life. A value of 1 is 0.4 % and is
  // cut to 0, while an unknown share counts as full.
  EXPECT_EQ(share_percent(125), 50u);
  EXPECT_EQ(share_life(125, 1000), 500u);
  EXPECT_EQ(share_percent(std::nullopt), 100u);
  EXPECT_EQ(share_percent(std::uint8_t{255}), 100u) << "capped at 250";
  EXPECT_EQ(share_life(std::uint8_t{1}, 100), 0u);
  EXPECT_EQ(share_percent(std::uint8_t{1}), 0u);
}

struct PanelRig : sidebar_rig::Rig {
  // The base constructor has already entered the world and run a frame by now, so the sidebar's
  // first update happens without these resources.
  PanelRig() {
    w().init_resource<orv::actors::Actors>();
    w().init_resource<orv::combat::Hovered>();
    w().init_resource<orv::hud::TargetHealth>();
  }
  // An actor must be both an entity and an entry in by_index: attack_target and Aim name it by
  // index, while Hovered holds the entity.
  engine::Entity actor(std::uint16_t index, std::string name, bool player = false) {
    orv::actors::Actor a;
    a.index = index;
    a.name = std::move(name);
    a.kind = player ? orv::actors::ActorKind::Player : orv::actors::ActorKind::Monster;
    a.player_look = player;
    a.class_number = 60000;  // no entry in the level table
    const engine::Entity e = w().spawn(std::move(a));
    w().resource_mut<orv::actors::Actors>().by_index[index] = e;
    return e;
  }
};

TEST(SidebarPanels, TheTrackerAtTopLevelAndInItsFirstMinute) {
  PanelRig rig;
  rig.w().resource_mut<orv::canvas::Stats>().level = 400;
  rig.w().resource_mut<orv::canvas::Stats>().name = "Arwen";
  rig.key(engine::KeyCode::KeyO);
  rig.frame();
  EXPECT_TRUE(rig.shows("sidebar xp", "Arwen"));
  EXPECT_TRUE(rig.shows("sidebar xp", "Top level"));
  EXPECT_FALSE(rig.shows("sidebar xp", "Time to level"));
  EXPECT_FALSE(rig.shows("sidebar xp", "Kills to level"));
  const std::vector<std::string> texts = rig.texts("sidebar xp");
  // Only three frames of 0.1 s have run, far short of the minute.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "..."), 2) << "both hourly rates wait for a minute";

  rig.w().resource_mut<orv::canvas::Stats>().level = 10;
  rig.frame();
  EXPECT_TRUE(rig.shows("sidebar xp", "Time to level"));
  EXPECT_TRUE(rig.shows("sidebar xp", "-")) << "no rate yet";
  EXPECT_TRUE(rig.shows("sidebar xp", "0.0 %"));
}

TEST(SidebarPanels, TargetInfoFollowsTheHerosTargetAndForgetsAGoneOne) {
  PanelRig rig;
  const engine::Entity wolf = rig.actor(300, "Wolf");
  rig.actor(301, "Zara", true);
  rig.w().resource_mut<orv::hud::TargetHealth>().health[300] = 125;
  rig.layout().open = PanelKind::Target;
  rig.frame();
  EXPECT_TRUE(rig.shows("sidebar target", "No target"));

  // This value stays set to the end of the test. Being a player, 301 is passed over, which lets
  // the hovered wolf become the target below.
  rig.w().resource_mut<orv::player::HeroControl>().attack_target = 301;  // a player: not a target
  rig.frame();
  EXPECT_EQ(rig.w().resource<Aim>().id, std::nullopt);
  rig.w().resource_mut<orv::combat::Hovered>().entity = wolf;
  rig.frame();
  EXPECT_EQ(rig.w().resource<Aim>().id, 300);
  EXPECT_TRUE(rig.shows("sidebar target", "Wolf"));
  EXPECT_TRUE(rig.shows("sidebar target", "50 %"));

  // The pointer leaves it: it stays while in view; dying shows 0 %; gone, the panel is empty.
  rig.w().resource_mut<orv::combat::Hovered>().entity.reset();
  // The health entry still says 125, so the 0 % has to come from dying alone.
  rig.w().get_mut<orv::actors::Actor>(wolf)->dying = true;
  rig.frame();
  EXPECT_TRUE(rig.shows("sidebar target", "0 %"));
  rig.w().resource_mut<orv::actors::Actors>().by_index.erase(300);
  rig.w().despawn(wolf);
  rig.frame();
  EXPECT_EQ(rig.w().resource<Aim>().id, std::nullopt);
  EXPECT_TRUE(rig.shows("sidebar target", "No target"));
}

}  // namespace
