#include "assets/models/animated.hpp"
#include "orv/models/bmd_model.hpp"
#include "player/stance.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orv::player;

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
  ASSERT_TRUE(model.blend.has_value());
  EXPECT_EQ(model.blend->from_action, 100u);

  orv::assets::Animated attack = playing(40, 3.0f);
  choose_stance(attack, hero, 0, true, false, false);
  EXPECT_EQ(attack.action, s.walk.action);
  EXPECT_EQ(log.count("player: action 40 ended at frame 3.0 of 10 at 0.300 s, stance"), 1);

  // A held pose and death keep the action.
  orv::assets::Animated held = playing(40, 3.0f);
  hero.pose = 40;
  choose_stance(held, hero, 0, true, false, false);
  EXPECT_EQ(held.action, 40u);
}

TEST(HeroStance, TheSwimLineOnlyOutsideTheSafeZone) {
  orv::test::LogCapture log;
  Player hero;
  orv::assets::Animated model = playing(100, 9.0f);
  choose_stance(model, hero, 7, false, false, false);
  EXPECT_EQ(log.count("(Oshkara swim)"), 1);
  hero.in_safe_zone = true;
  orv::assets::Animated safe = playing(100, 9.0f);
  choose_stance(safe, hero, 7, false, false, false);
  EXPECT_EQ(log.count("(Oshkara swim)"), 1);
}

}  // namespace
