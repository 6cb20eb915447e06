// Which actor a finger going down lands on: the nearest figure within a fingertip of its spine,
// and the actors a finger never picks.
#include "touch_core/finger_picks.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orv::touch::actor_spine_hit;
using orv::touch::actor_under_finger;
using orv::touch::FingerActor;

// Standing at x with its feet at y = 300 and its figure 100 px tall on screen.
FingerActor standing(std::uint16_t id, float x, bool player = false, bool trap = false) {
  return FingerActor{id, false, player, trap, glm::vec2(x, 300.0f), glm::vec2(x, 200.0f), glm::vec2(x, 260.0f)};
}

TEST(FingerPicks, TheSpineReachesThirtySixPixels) {
  const FingerActor a = standing(300, 100.0f);
  struct Case {
    const char* what;
    glm::vec2 finger;
    bool hit;
  };
  const Case cases[] = {
      {"beside the middle, 36 px", {136.0f, 250.0f}, true},
      {"beside the middle, 36.1 px", {136.1f, 250.0f}, false},
      {"under the feet, 36 px", {100.0f, 336.0f}, true},
      {"over the top, 36.1 px", {100.0f, 163.9f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(actor_spine_hit(c.finger, a).has_value(), c.hit) << c.what;
  const auto hit = actor_spine_hit({110.0f, 230.0f}, a);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 10.0f);
  EXPECT_EQ(hit->head, glm::vec2(100.0f, 260.0f)) << "the press lands 60 units up";
}

TEST(FingerPicks, PointsOutOfViewShortenOrForbidTheHit) {
  FingerActor no_top = standing(300, 100.0f);
  no_top.top.reset();  // the spine shrinks to the feet
  EXPECT_TRUE(actor_spine_hit({100.0f, 290.0f}, no_top));
  EXPECT_FALSE(actor_spine_hit({100.0f, 220.0f}, no_top));
  FingerActor no_head = standing(300, 100.0f);
  no_head.head.reset();
  EXPECT_FALSE(actor_spine_hit({100.0f, 260.0f}, no_head)) << "a head out of view cannot be pressed";
  FingerActor no_feet = standing(300, 100.0f);
  no_feet.feet.reset();
  EXPECT_FALSE(actor_spine_hit({100.0f, 260.0f}, no_feet));
}

TEST(FingerPicks, TheNearestPickableActorWins) {
  std::vector<FingerActor> actors{standing(300, 100.0f), standing(301, 120.0f), standing(260, 112.0f, true)};
  // Nearest to 113: the player at 112 (1 px), then the monster at 120.
  auto hit = actor_under_finger(actors, false, {113.0f, 250.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, 260);
  EXPECT_TRUE(hit->player);
  // In players mode monsters are passed over, players still picked.
  hit = actor_under_finger(actors, true, {119.0f, 250.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, 260);
  actors.pop_back();
  EXPECT_FALSE(actor_under_finger(actors, true, {119.0f, 250.0f}));
  // Two at the same distance: the first found keeps it.
  hit = actor_under_finger(actors, false, {110.0f, 250.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, 300);
}

TEST(FingerPicks, SomeActorsAreNeverPicked) {
  struct Case {
    const char* what;
    FingerActor actor;
    bool picked;
  };
  FingerActor dead = standing(300, 100.0f);
  dead.dead = true;
  // Which monster numbers are traps is the actors' one rule (actors::is_trap_class).
  const Case cases[] = {
      {"the hero's own number", standing(512, 100.0f, true), false},
      {"a dead monster", dead, false},
      {"a trap", standing(300, 100.0f, false, true), false},
      {"a monster", standing(300, 100.0f), true},
  };
  for (const Case& c : cases) {
    const FingerActor one[] = {c.actor};
    EXPECT_EQ(actor_under_finger(one, false, {100.0f, 250.0f}).has_value(), c.picked) << c.what;
  }
}

}  // namespace
