// The per-tick sprite update: motion, curves, bounce and when a finished sprite leaves the list.
#include "effects/machinery/sprite_update.hpp"

#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

Sprite live(std::int32_t life, float size = 1.0f) {
  Sprite s;
  s.texture = "Effect/flare01.OZJ";
  s.life = life;
  s.size = size;
  return s;
}

std::vector<float> flat(float h) { return std::vector<float>(256 * 256, h); }

TEST(SpriteUpdate, NothingChangesWithoutTicksAndEachDueTickRunsOnce) {
  engine::World world;
  world.insert_resource(Clock{});
  world.insert_resource(Scene{});
  Sprite s = live(0, 2.0f);
  s.velocity = {1, 0, 0};
  world.resource_mut<Scene>().sprites.push_back(s);
  update_sprites(world);
  ASSERT_EQ(world.resource<Scene>().sprites.size(), 1u);
  EXPECT_EQ(world.resource<Scene>().sprites[0].age, 0u);
  EXPECT_EQ(world.resource<Scene>().sprites[0].pos.x, 0.0f);

  world.resource_mut<Clock>().ticks_due = 3;
  update_sprites(world);
  // Never drawn: it stays, its life running below 0.
  ASSERT_EQ(world.resource<Scene>().sprites.size(), 1u);
  EXPECT_EQ(world.resource<Scene>().sprites[0].life, -3);
  EXPECT_EQ(world.resource<Scene>().sprites[0].pos.x, 3.0f);
}

TEST(SpriteUpdate, FinishedSpritesGoOnlyOnceDrawn) {
  struct Case {
    std::int32_t life;
    float size;
    float grow;
    bool drawn;
    bool kept;
  };
  const Case cases[] = {
      {1, 1.0f, 0.0f, true, false},    // life reaches 0
      {1, 1.0f, 0.0f, false, true},    // not yet seen by the draw
      {50, 0.5f, -0.5f, true, false},  // shrunk to 0 with life left
      {50, 0.5f, -0.4f, true, true},
      {50, NAN, 0.0f, true, false},    // a size that is not a number is not above 0
  };
  for (const Case& c : cases) {
    std::vector<Sprite> list{live(c.life, c.size), live(90)};
    list[0].grow = c.grow;
    list[0].drawn = c.drawn;
    list[1].texture = "second";
    step_sprites(list, {});
    EXPECT_EQ(list.size(), c.kept ? 2u : 1u) << c.life << " " << c.size << " " << c.grow;
    EXPECT_EQ(list.back().texture, "second");  // the rest keep their order
  }
}

TEST(SpriteUpdate, FloatingSpritesRiseThenSink) {
  std::vector<Sprite> list{live(500)};
  list[0].float_up = true;
  list[0].rise = 7.0f;  // replaced by the floating rise
  list[0].rise_accel = 0.25f;
  list[0].age = 149;
  step_sprites(list, {});  // age 150
  EXPECT_FLOAT_EQ(list[0].pos.z, 1.0f);
  step_sprites(list, {});  // age 151
  EXPECT_FLOAT_EQ(list[0].pos.z, 0.5f);
  EXPECT_FLOAT_EQ(list[0].rise, -0.25f);
}

TEST(SpriteUpdate, WorldSparksBounceOnTheGroundAndAnchoredOnesDoNot) {
  const std::vector<float> ground = flat(100.0f);
  std::vector<Sprite> list{live(40), live(40)};
  for (Sprite& s : list) {
    s.bounce = true;
    s.pos = {1000, 1000, 105};
    s.rise = -10.0f;
    s.rise_accel = -2.0f;
  }
  list[1].anchor = Anchor::of_entity(engine::Entity{3, 0});
  step_sprites(list, ground);
  EXPECT_FLOAT_EQ(list[0].pos.z, 100.0f);
  EXPECT_FLOAT_EQ(list[0].rise, 7.2f);
  EXPECT_EQ(list[0].life, 35);
  EXPECT_FLOAT_EQ(list[1].pos.z, 95.0f);
  EXPECT_FLOAT_EQ(list[1].rise, -12.0f);
  EXPECT_EQ(list[1].life, 39);
}

TEST(SpriteUpdate, SizeCurvesPulseAndSwirl) {
  // Size mode 2 is full (4.5) at age 6 and halves its colour every tick from age 11.
  std::vector<Sprite> list{live(100)};
  list[0].size_mode = 2;
  for (int i = 0; i < 6; ++i) step_sprites(list, {});
  EXPECT_FLOAT_EQ(list[0].size, 4.5f);
  for (int i = 0; i < 4; ++i) step_sprites(list, {});
  EXPECT_FLOAT_EQ(list[0].colour.r, 1.0f);  // age 10
  step_sprites(list, {});
  step_sprites(list, {});
  EXPECT_FLOAT_EQ(list[0].colour.r, 0.25f);  // ages 11 and 12

  // The pulse overrides growth: life 9 after the tick gives sin(90°).
  std::vector<Sprite> pulse{live(10)};
  pulse[0].pulse = Pulse{2.0f, 0.5f, 0};
  pulse[0].grow = 3.0f;
  step_sprites(pulse, {});
  EXPECT_NEAR(pulse[0].size, 2.5f, 1e-5f);

  // Swirl phase 0, life 50 after the tick.
  std::vector<Sprite> swirl{live(51)};
  swirl[0].swirl = 0.0f;
  step_sprites(swirl, {});
  EXPECT_NEAR(swirl[0].pos.x, 40.0f * (std::sin(5.0f) - std::sin(5.1f)), 1e-4f);
  EXPECT_NEAR(swirl[0].pos.y, 40.0f * (std::cos(5.1f) - std::cos(5.0f)), 1e-4f);
}

TEST(SpriteUpdate, JitterDrawsThreeValuesAndDampsTheVelocity) {
  shared_rng_reset();
  const float u1 = shared_rng_draw(), u2 = shared_rng_draw(), u3 = shared_rng_draw();
  shared_rng_reset();
  std::vector<Sprite> list{live(10)};
  list[0].jitter = 2.0f;
  list[0].velocity = {1, 0, 0};
  list[0].drift = {0, 0, 1};
  list[0].damping = 0.5f;
  step_sprites(list, {});
  const glm::vec3 j(4 * u1 - 2, 4 * u2 - 2, 4 * u3 - 2);
  EXPECT_NEAR(list[0].pos.x, 1 + j.x, 1e-5f);
  EXPECT_NEAR(list[0].pos.z, j.z, 1e-5f);
  EXPECT_NEAR(list[0].velocity.x, (1 + j.x) * 0.5f, 1e-5f);
  EXPECT_NEAR(list[0].velocity.z, (j.z + 1) * 0.5f, 1e-5f);
  EXPECT_EQ(shared_rng_state(), [] {
    shared_rng_reset();
    for (int i = 0; i < 3; ++i) shared_rng_next();
    return shared_rng_state();
  }());
}

TEST(SpriteUpdate, GroundHeightIsBilinearAndClampedToTheEdge) {
  std::vector<float> h = flat(0.0f);
  h[1 * 256 + 1] = 100.0f;  // cell (1, 1)
  for (int x = 0; x < 256; ++x) h[x] = 7.0f;            // row 0
  for (int x = 0; x < 256; ++x) h[254 * 256 + x] = 9.0f;  // row 254, the last the sample starts from
  EXPECT_FLOAT_EQ(ground_height_at(h, 150.0f, 150.0f), 25.0f);  // a quarter of the corner
  EXPECT_FLOAT_EQ(ground_height_at(h, 100.0f, 100.0f), 100.0f);
  EXPECT_FLOAT_EQ(ground_height_at(h, 3000.0f, -500.0f), 7.0f);
  EXPECT_FLOAT_EQ(ground_height_at(h, 3000.0f, 40000.0f), 9.0f);
  EXPECT_FLOAT_EQ(ground_height_at(h, NAN, NAN), 7.0f);
  EXPECT_FLOAT_EQ(ground_height_at(std::vector<float>(10, 5.0f), 0.0f, 0.0f), 0.0f);  // no full grid
}

}  // namespace
}  // namespace orv::effects
