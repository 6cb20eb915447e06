/*
 * Calls choose_stance directly on a hand-made model and a Player, with no world or frame loop, so
 * each call is a single decision about the playing action. Expected stances come from hero_stances
 * for the same hero and map, which keeps their action numbers out of the checks. Log lines are
 * checked too, and a LogCapture must exist before the calls it counts.
 */
#include "assets/models/animated.hpp"
#include "orv/models/bmd_model.hpp"
#include "player/stance.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orv::player;

// Gives actions 0 to 240 ten keys each, so key 9 is the last. At speed 10 the frame divided by 10
// is the seconds played: frame 3.0 is 0.300 s.
orv::assets::Animated playing(std::size_t action, float frame) {
  auto model = std::make_shared<orv::bmd::BmdModel>();
  for (std::size_t i = 0; i <= 240; ++i) model->actions.push_back({10, false, 0});
  orv::assets::Animated a;
  a.model = model;
  a.action = action;
  a.frame = frame;
  a.speed = 10.0f;
  return a;
}

TEST(HeroStance, ASkillActionGivesWayAtItsLastKeyAndAMoveEndsItAtOnce) {
  orv::test::LogCapture log;
  Player hero;
  const Stances s = hero_stances(hero, 0);
  orv::assets::Animated model = playing(100, 8.9f);
  choose_stance(model, hero, 0, false, false, false);
  EXPECT_EQ(model.action, 100u);  // still short of key 9
  model.frame = 9.0f;
  choose_stance(model, hero, 0, false, false, false);
  EXPECT_EQ(model.action, s.stand.action);
  EXPECT_EQ(model.frame, 0.0f);
  EXPECT_TRUE(model.looping);
  // Stops the test here if there is no blend, before the next line reads through it.
  ASSERT_TRUE(model.blend.has_value());
  EXPECT_EQ(model.blend->from_action, 100u);

  orv::assets::Animated attack = playing(40, 3.0f);
  // Frame 3 is well short of key 9, so the move flag alone ends the action.
  choose_stance(attack, hero, 0, true, false, false);
  EXPECT_EQ(attack.action, s.walk.action);
  EXPECT_EQ(log.count("player: action 40 ended at frame 3.0 of 10 at 0.300 s, stance"), 1);

  // A held pose and death keep the action.
  orv::assets::Animated held = playing(40, 3.0f);
  // Frame and move flag match the attack above, so only the pose can keep action 40.
  hero.pose = 40;
  choose_stance(held, hero, 0, true, false, false);
  EXPECT_EQ(held.action, 40u);
}

// Action 72 played once waits for a move rather than its last key (looping, it is the walking
// tests' held charge); an action ending in a push slide names the glide time left.
TEST(HeroStance, ActionSeventyTwoAndTheEndInTheSlide) {
  struct Case {
    const char* what;
    float frame;
    bool moved;
    bool gives_way;
  };
  const Case cases[] = {
      {"at its last key", 9.0f, false, false},
      {"the hero moves", 2.0f, true, true},
  };
  Player hero;
  const Stances s = hero_stances(hero, 0);
  // Were the stand action 72 as well, the loop could not tell giving way from staying.
  ASSERT_NE(s.stand.action, 72u);
  for (const Case& c : cases) {
    orv::assets::Animated model = playing(72, c.frame);
    choose_stance(model, hero, 0, c.moved, false, true);
    EXPECT_EQ(model.action != 72u, c.gives_way) << c.what;
  }

  orv::test::LogCapture log;
  hero.glide = 0.35f;
  orv::assets::Animated attack = playing(40, 9.0f);
  choose_stance(attack, hero, 0, false, false, false);
  EXPECT_EQ(attack.action, s.stand.action);
  EXPECT_EQ(log.count(fmt::format("player: action 40 ended at frame 9.0 of 10 at 0.900 s, stance {} starts in the slide "
                                  "(glide 0.35 s left)",
                                  s.stand.action)),
            1);
}

TEST(HeroStance, TheSwimLineOnlyOutsideTheSafeZone) {
  orv::test::LogCapture log;
  Player hero;
  orv::assets::Animated model = playing(100, 9.0f);
  choose_stance(model, hero, 7, false, false, false);
  EXPECT_EQ(log.count("(Oshkara swim)"), 1);
  hero.in_safe_zone = true;
  // A fresh model, since the first call already took action 100 away; a count still at 1 means
  // this call logged no swim line.
  orv::assets::Animated safe = playing(100, 9.0f);
  choose_stance(safe, hero, 7, false, false, false);
  EXPECT_EQ(log.count("(Oshkara swim)"), 1);
}

}  // namespace
