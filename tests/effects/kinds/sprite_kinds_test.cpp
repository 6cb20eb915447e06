// The sprite, light and ground-mark kinds: the records they push, in the generator's order.
#include "kind_pass_bench.hpp"

#include "effects/machinery/records.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orv::effects {
namespace {

using kind_pass_bench::draws_made;
using kind_pass_bench::fx_of;
using kind_pass_bench::PassBench;
using kind_pass_bench::next_draws;

TEST(SpriteKinds, FirecrackerShowsItsSevenFramesThenSinksAndDims) {
  PassBench bench;
  Fx fx = fx_of(FxKind::FirecrackerFlash, 16, {0.0f, 0.0f, 100.0f});
  fx.part.set_vec3(4, {1.05f, 2.1f, 1.05f}).set_f32(16, 1.0f).set_f32(20, 45.0f);
  std::string frames;
  while (fx.life > 5) {
    bench.pass(fx);
    const Sprite& s = bench.scene().sprites.back();
    // The picture number is the one character before the four of ".OZJ".
    frames += s.texture.substr(s.texture.size() - 5, 1);
  }
  EXPECT_EQ(frames, "11234567777");  // lives 15 .. 5
  const Sprite& last = bench.scene().sprites.back();
  EXPECT_FLOAT_EQ(fx.pos.z, 97.0f);  // one unit a pass below life 8
  EXPECT_NEAR(last.colour.g, 2.1f / std::pow(1.05f, 3.0f), 1e-5f);
  EXPECT_NEAR(last.size, std::pow(1.02f, 3.0f), 1e-5f);
  EXPECT_EQ(last.angle, 45.0f);
  EXPECT_EQ(last.life, 1);
}

// The order of the random draws is part of what is tested: u holds the values that the pass will
// take, so swapping two draws in the bolt would change sizes and angles. The two sprites sit 20 to
// either side of the flight line.
TEST(SpriteKinds, FireBoltFliesWithTwoFireSheetsInDrawOrder) {
  PassBench bench;
  const auto u = next_draws(5);
  Fx fx = fx_of(FxKind::FireBolt, 10);
  fx.dir = {1.0f, 0.0f, 0.0f};
  bench.pass(fx);  // life 9
  EXPECT_EQ(fx.pos, glm::vec3(30.0f, 0.0f, 0.0f));
  EXPECT_EQ(draws_made(), 5u);
  const auto& sprites = bench.scene().sprites;
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].pos, glm::vec3(30.0f, 20.0f, 0.0f));
  EXPECT_EQ(sprites[1].pos, glm::vec3(30.0f, -20.0f, 0.0f));
  EXPECT_FLOAT_EQ(sprites[0].size, (2.0f + 2.0f * u[0]) * 6.0f / 20.0f);
  EXPECT_FLOAT_EQ(sprites[0].angle, 360.0f * u[2]);
  EXPECT_FLOAT_EQ(sprites[1].angle, 360.0f * u[4]);
  EXPECT_EQ(sprites[1].sheet->cols, 4u);
  EXPECT_FLOAT_EQ(sprites[1].grow, -0.04f);
  EXPECT_EQ(bench.scene().ground_lights.size(), 1u);
}

// A bolt covers 30 a pass, so its blast at age 9 lies at y = 270. The barrage blasts around its
// owner at (2000, 2000, 100), not around its own position at 1000, and a life half as long gives
// half the blasts.
TEST(SpriteKinds, ExplosionsComeAtTheirPasses) {
  PassBench bench;
  Fx bolt = fx_of(FxKind::FireBolt, 10, {0.0f, 0.0f, 500.0f});
  bolt.dir = {0.0f, 1.0f, 0.0f};
  std::vector<std::int32_t> blasts;
  bool ended = false;
  while (!ended) {
    const std::size_t before = bench.scene().blast_points.size();
    ended = bench.pass(bolt).end;
    if (bench.scene().blast_points.size() > before) blasts.push_back(bolt.age);
  }
  EXPECT_EQ(blasts, std::vector<std::int32_t>{9});  // one pass before the bolt ends at age 10
  EXPECT_EQ(bench.scene().blast_points[0], glm::vec3(0.0f, 270.0f, 500.0f));

  for (const auto& [life, count] : {std::pair{40, 6u}, std::pair{20, 3u}}) {
    PassBench barrage;
    Fx fx = fx_of(FxKind::ExplosionBarrage, life, {1000.0f, 1000.0f, 0.0f});
    fx.owner = barrage.model({2000.0f, 2000.0f, 100.0f});
    while (fx.life > 0) barrage.pass(fx);
    const auto& points = barrage.scene().blast_points;
    ASSERT_EQ(points.size(), count) << life;
    for (const glm::vec3& p : points) {
      EXPECT_GE(p.x, 1920.0f);
      EXPECT_LE(p.x, 2080.0f);
      EXPECT_GE(p.z, 70.0f);
      EXPECT_LE(p.z, 230.0f);
    }
  }
}

// The counter at offset 4 starts at 5 and drops before the size is taken: 4 gives 400, 1 gives
// 100, and the last pass shows 1 rather than 0. Life is 100, so it is the counter that ends the
// ring.
TEST(SpriteKinds, ShockwaveRingShrinksAndEndsWhenItsCounterRunsOut) {
  PassBench bench;
  Fx fx = fx_of(FxKind::ShockwaveRing, 100, glm::vec3(0.0f), 1);
  fx.part.set_f32(4, 5.0f);
  std::vector<float> sizes;
  bool ended = false;
  while (!ended) {
    ended = bench.pass(fx).end;
    sizes.push_back(bench.scene().rings.back().size);
  }
  EXPECT_EQ(sizes, (std::vector<float>{400.0f, 300.0f, 200.0f, 100.0f, 1.0f}));
  EXPECT_EQ(bench.scene().rings[0].colour, glm::vec3(0.3f, 0.55f, 1.0f));
  EXPECT_EQ(bench.scene().rings[0].texture, "Effect/Shockwave.OZJ");
}

// The list starts with 2990 sprites, so the ring of 18 runs into kMostSprites. All 18 * 4 = 72
// draws must still happen, because the generator is shared and skipped draws would shift the
// numbers that later effects get.
TEST(SpriteKinds, FlameRingMakesEveryDrawEvenWhenTheListFills) {
  PassBench bench;
  bench.scene().sprites.resize(2990);
  Fx fx = fx_of(FxKind::FlameRing, 20, {1000.0f, 1000.0f, 0.0f});
  const auto u = next_draws(4);
  bench.pass(fx);
  EXPECT_EQ(bench.scene().sprites.size(), kMostSprites);
  EXPECT_EQ(draws_made(), 18u * 4u);
  const Sprite& first = bench.scene().sprites[2990];
  EXPECT_EQ(first.texture, "Effect/Flame01.OZJ");
  EXPECT_FLOAT_EQ(first.pos.x, 1000.0f + 64.0f * u[0] - 32.0f);
  // The first flame stands 250 out along +y. The draws move it by -32 to 32 on each axis, so u =
  // 0.5 would leave it exactly at 1250.
  EXPECT_FLOAT_EQ(first.pos.y, 1250.0f + 64.0f * u[1] - 32.0f);
  EXPECT_FLOAT_EQ(first.rise, 19.2f + 19.2f * u[2]);

  // A new bench starts the draw count afresh, so the 72 draws above are not included. With the
  // last argument at 1 the ring uses another picture and six draws for each flame.
  PassBench sheets;
  Fx fire = fx_of(FxKind::FlameRing, 20, glm::vec3(0.0f), 1);
  sheets.pass(fire);
  EXPECT_EQ(draws_made(), 18u * 6u);
  EXPECT_EQ(sheets.scene().sprites.size(), 18u);
  EXPECT_EQ(sheets.scene().sprites[0].texture, "Effect/Fire05.OZJ");
}

// Four sprites with six draws each, then one draw and two more, make 27. The first four sprites
// fly at 40 to 47, and the model is carried 60 along dir.
TEST(SpriteKinds, SmokeShellSpraysEightSpritesAndCarriesItsModel) {
  PassBench bench;
  Fx fx = fx_of(FxKind::SmokeShell, 20);
  fx.dir = {0.0f, 1.0f, 0.0f};
  fx.second = bench.model();
  bench.pass(fx);
  EXPECT_EQ(draws_made(), 4u * 6u + 1u + 2u);
  const auto& sprites = bench.scene().sprites;
  ASSERT_EQ(sprites.size(), 8u);
  for (int i = 0; i < 4; ++i) {
    const float speed = glm::length(sprites[i].velocity);
    EXPECT_GE(speed, 40.0f);
    EXPECT_LE(speed, 47.0f);
  }
  EXPECT_EQ(sprites[4].rise, -1.0f);
  EXPECT_EQ(sprites[7].texture, "Effect/flare01.OZJ");
  EXPECT_EQ(bench.world.get<engine::Transform>(*fx.second)->translation, glm::vec3(0.0f, 60.0f, 0.0f));
}

TEST(SpriteKinds, FireflyTurnsTheOtherWayWithItsFlagAndClimbsBelowTheGround) {
  // Both runs see the same random numbers, so the flag at offset 2 is the one difference between
  // them. The effect is returned by value because the bench goes away with the call.
  const auto run = [](std::uint8_t flag) {
    PassBench bench;
    Fx fx = fx_of(FxKind::Firefly, 100, glm::vec3(0.0f, 0.0f, -100.0f));
    fx.part.set_u8(2, flag).set_f32(4, 0.0f).set_f32(8, 0.0f).set_f32(12, 3.0f);
    fx.part.set_f32(28, 1.0f);  // the base orientation: identity
    bench.pass(fx);
    return fx;
  };
  const Fx left = run(0);
  const Fx right = run(1);
  EXPECT_EQ(left.part.f32(4), -right.part.f32(4));
  EXPECT_EQ(left.part.f32(8), right.part.f32(8));
  const auto u = next_draws(6);
  float w = 0.0f;
  std::size_t next = 3;
  // About one time in 32 the firefly takes an extra draw for a stronger push, which moves the
  // later draws along by one. That is why next is a running index and more draws are fetched than
  // the usual path needs.
  if (std::floor(32.0f * u[2]) == 0.0f) w = std::floor(15.0f * u[next++]) - 7.0f;
  // The draw becomes a whole number from -7 to 7. Without the extra push, u = 0.9 gives 13 - 7 =
  // 6, then w = 1.2 and a final value of 0.8 * 1.2 + 1 = 1.96.
  w = (std::floor(15.0f * u[next]) - 7.0f) * 0.2f + w;
  EXPECT_FLOAT_EQ(left.part.f32(8), 0.8f * w + 1.0f);  // below the ground: pulled upward
}

// Speed grows by 5 before each move, so three passes cover 5 + 10 + 15 = 30. The flame aims 100
// above its owner, which is why an owner at z = -100 gives a level direction.
TEST(SpriteKinds, HomingFlameSpeedsUpAndEndsBesideOrFarFromItsOwner) {
  PassBench bench;
  const engine::Entity owner = bench.model({0.0f, 500.0f, -100.0f});
  Fx fx = fx_of(FxKind::HomingFlame, 100);
  fx.owner = owner;
  std::vector<float> speeds;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(bench.pass(fx).end);
    speeds.push_back(fx.vz);
  }
  EXPECT_EQ(speeds, (std::vector<float>{5.0f, 10.0f, 15.0f}));
  EXPECT_EQ(fx.pos, glm::vec3(0.0f, 30.0f, 0.0f));
  EXPECT_EQ(fx.dir, glm::vec3(0.0f, 1.0f, 0.0f));
  const Sprite& smoke = bench.scene().sprites.back();
  EXPECT_EQ(smoke.texture, "Effect/smoke01.OZJ");

  bench.world.get_mut<engine::Transform>(owner)->translation = {0.0f, 700.0f, -100.0f};
  // The flame goes from 30 to 70 while its owner now stands at 700. The gap of 630 is too wide and
  // ends it, though the earlier 470 did not.
  fx.vz = 40.0f;
  EXPECT_TRUE(bench.pass(fx).end);  // 630 left to go

  // The first pass moves this one to 645, only 55 from the owner, so it ends by arriving. The
  // blast appears 20 above it.
  Fx beside = fx_of(FxKind::HomingFlame, 100, {0.0f, 640.0f, 0.0f});
  beside.owner = owner;
  Joint tail;
  tail.kind = JointKind::Driven;
  tail.max_points = 5;
  // The driven ribbon is handed in through its id. Even on the ending pass it must get the flame's
  // new position as its head and one tail point.
  const Trail trail{push_joint(bench.scene(), tail)};
  bench.scene().blast_points.clear();
  EXPECT_TRUE(bench.pass(beside, nullptr, &trail).end);
  ASSERT_EQ(bench.scene().blast_points.size(), 1u);
  EXPECT_EQ(bench.scene().blast_points[0], glm::vec3(0.0f, 645.0f, 20.0f));
  EXPECT_EQ(bench.scene().joints.back().head, beside.pos);
  EXPECT_EQ(bench.scene().joints.back().tail.size(), 1u);
}

TEST(SpriteKinds, HomingFlameSmokeTakesTheDrawAfterItsFlare) {
  PassBench bench;
  Fx fx = fx_of(FxKind::HomingFlame, 100);
  fx.owner = bench.model({0.0f, 300.0f, -100.0f});
  bench.pass(fx);
  // Saved before the second bench is built, because the generator is shared and the new bench
  // restarts it.
  const std::uint32_t after = shared_rng_state();
  const float smoke = bench.scene().sprites.back().size;

  PassBench scratch;  // the flare's own draws, whatever they are, then the smoke's
  FxContext ctx = fx_context(scratch.world, nullptr);
  spawn_pulse_flare(ctx, glm::vec3(0.0f));
  // The flare runs alone on the restarted sequence, so the next draw must be the one that sized
  // the smoke. This line takes that draw, and the state check has to come after it.
  EXPECT_FLOAT_EQ(smoke, 0.48f + 0.31f * shared_rng_draw());
  EXPECT_EQ(shared_rng_state(), after);
}

// Smoke comes at lives 36 to 33 alone, but the ground light is pushed in all 40 passes, including
// the last one at life 0.
TEST(SpriteKinds, GlowSmokePuffsOnlyInItsFourPasses) {
  PassBench bench;
  Fx fx = fx_of(FxKind::GlowSmoke, 40, glm::vec3(0.0f), 1);
  std::vector<std::int32_t> puffs;
  while (fx.life > 0) {
    const std::size_t before = bench.scene().sprites.size();
    bench.pass(fx);
    if (bench.scene().sprites.size() > before) puffs.push_back(fx.life);
  }
  EXPECT_EQ(puffs, (std::vector<std::int32_t>{36, 35, 34, 33}));
  EXPECT_EQ(bench.scene().sprites[0].colour, glm::vec3(0.6f, 0.8f, 1.0f));
  EXPECT_EQ(bench.scene().ground_lights.size(), 40u);
  EXPECT_EQ(bench.scene().ground_lights[0].colour, glm::vec3(0.35f, 0.6f, 1.0f));
}

// The jet gains speed: 50 in the first pass and 60 in the second. The model rides 100 above the
// jet's position and the last sprite 150 above it. Two passes give 8 sprites from 24 draws.
TEST(SpriteKinds, WaterJetRushesAheadThrowingWater) {
  PassBench bench;
  Fx fx = fx_of(FxKind::WaterJet, 20);
  fx.dir = {1.0f, 0.0f, 0.0f};
  fx.second = bench.model();
  bench.pass(fx);
  bench.pass(fx);
  EXPECT_EQ(fx.pos.x, 50.0f + 60.0f);
  const auto* model = bench.world.get<engine::Transform>(*fx.second);
  EXPECT_EQ(model->translation, glm::vec3(110.0f, 0.0f, 100.0f));
  EXPECT_FLOAT_EQ(model->scale.x, 0.44f);
  EXPECT_EQ(bench.scene().sprites.size(), 8u);
  EXPECT_EQ(bench.scene().sprites.back().pos, glm::vec3(110.0f, 0.0f, 150.0f));
  EXPECT_EQ(draws_made(), 24u);
}

}  // namespace
}  // namespace orv::effects
