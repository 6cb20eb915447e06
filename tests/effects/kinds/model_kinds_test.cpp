// The model-driving kinds: how they move, scale, turn and light; what they keep between passes.
#include "kind_pass_bench.hpp"

#include "effects/kinds/quake_crack.hpp"
#include "effects/machinery/models.hpp"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace orv::effects {
namespace {

using kind_pass_bench::fx_of;
using kind_pass_bench::PassBench;

// The lookup is dereferenced unchecked, so the entity must be alive and have a Transform, as those
// made by PassBench::model do.
const engine::Transform& place_of(PassBench& bench, engine::Entity e) { return *bench.world.get<engine::Transform>(e); }

// The opacity each pass gives the model, by the life after the pass.
std::map<std::int32_t, float> opacity_by_life(Fx fx, PassBench& bench) {
  // Gives the effect a model with a Still to write to and runs passes until the step reports its
  // end, so a kind that never ends would loop forever. The effect is taken by value, which leaves
  // the caller's copy at its starting life. The ending pass is recorded too.
  const engine::Entity model = bench.model();
  bench.world.insert(model, Still{});
  fx.second = model;
  std::map<std::int32_t, float> seen;
  bool ended = false;
  while (!ended) {
    // The -1 is put back before each pass, so a pass that writes no opacity shows as -1 and not as
    // the value left by the pass before.
    bench.world.get_mut<Still>(model)->alpha = -1.0f;
    ended = bench.pass(fx).end;
    seen[fx.life] = bench.world.get<Still>(model)->alpha;
  }
  return seen;
}

// Every kind that fades a model, by the life after each pass (-1: the pass left the opacity alone).
TEST(ModelKinds, FadesFollowTheirLives) {
  // The starting life is the one before the first pass, so a case with life 20 has its first entry
  // at 19. The map needs only the lives worth checking, mostly the ends of a fade and its turning
  // points.
  struct Case {
    KindPart part;
    std::int32_t life;
    std::map<std::int32_t, float> expected;  // life after the pass -> opacity
  };
  // Several fades are plain products and are expected unclamped. FadeInOutModel with sub 1 starts
  // at 30, so at life 11 it is 19 passes old and gives 19 * 0.1 = 1.9, then at life 10 it switches
  // to 10 * 0.1 = 1.0. Others divide on each pass: SwellFadeModel gives 1 / 1.5, then 1 / 2.25.
  // FadeOutModel leaves the opacity alone down to life 5, then gives 4 * 0.2 = 0.8.
  const std::vector<Case> cases = {
      {KindPart::of(FxKind::FadeInOutModel, 0), 250, {{249, 0.1f}, {241, 0.9f}, {240, 1.0f}, {10, 1.0f}, {4, 0.4f}, {0, 0.0f}}},
      {KindPart::of(FxKind::FadeInOutModel, 1), 30, {{29, 0.1f}, {11, 1.9f}, {10, 1.0f}, {3, 0.3f}}},
      {KindPart::of(FxKind::SwellFadeModel), 3, {{2, 1.0f / 1.5f}, {1, 1.0f / 2.25f}}},
      {KindPart::of(FxKind::FadeOutModel), 20, {{19, -1.0f}, {5, -1.0f}, {4, 0.8f}, {1, 0.2f}}},
      {KindPart::of(FxKind::FollowFadeModel), 20, {{19, 1.0f}, {10, 1.0f}, {7, 0.7f}}},
      {KindPart::of(FxKind::LanceFlight), 20, {{19, 19 * 0.3f * 0.05f}}},
      {KindPart::of(FxKind::DropModel), 20, {{10, 0.5f}}},
      {KindPart::of(FxKind::SideGrowModel), 10, {{9, 0.9f}}},
      {KindPart::of(FxKind::SteadyGrowModel).set_f32(8, 20.0f), 12, {{11, 0.55f}, {0, 0.0f}}},
      {KindPart::of(FxKind::DriftGrowModel), 40, {{39, 1.3f}}},  // the model's scale is above 2 after one pass
      {KindPart::of(FxKind::RisingSpinModel), 20, {{19, 0.95f}}},
      {KindPart::of(FxKind::StormSweep), 10, {{9, 0.9f}, {1, 0.1f}}},
      {KindPart::of(FxKind::FadingModel), 20, {{19, 1.9f}, {5, 0.5f}, {0, 0.0f}}},
      // A 40-pass quake fades in over its first ten passes and out over its last ten.
      {KindPart::of(FxKind::QuakeField), 40, {{39, 0.1f}, {30, 1.0f}, {29, 2.9f}, {10, 1.0f}, {9, 0.9f}, {0, 0.0f}}},
      {KindPart::of(FxKind::FlareScorch), 35, {{34, 1.7f}, {20, 1.0f}, {10, 0.5f}}},
      {KindPart::of(FxKind::GlowModel), 10, {{9, 0.9f}}},
      {KindPart::of(FxKind::SmokeBolt), 10, {{9, 0.9f}, {0, 0.0f}}},
      {KindPart::of(FxKind::LightningField).set_f32(16, 1.0f), 32, {{31, 1.0f}, {30, 1.0f / 1.1f}}},
      {KindPart::of(FxKind::PulsingModel).set_f32(4, 1.0f).set_f32(8, 1.0f), 22, {{21, 1.0f}, {20, 1.0f / 1.2f}, {19, 1.0f / 1.44f}}},
      {KindPart::of(FxKind::MarkerModel), 20, {{19, 1.0f}, {11, 1.0f}, {10, 0.95f}, {0, 0.45f}}},
      {quake_crack_part(1, 0, 1.0f, 40, 30, 15), 40, {{39, 0.1f}, {29, 2.9f}}},
      {KindPart::of(FxKind::FrostBlast), 12, {{11, 0.1f}, {2, 1.0f}, {1, 1.0f}}},  // fading in, high above no ground
      {KindPart::of(FxKind::FrostMist), 3, {{2, 1.0f / 1.1f}, {1, 1.0f / 1.21f}}},
      {KindPart::of(FxKind::WaveEmitter).set_f32(4, 1.0f), 3, {{2, 1.0f / 1.6f}, {1, 1.0f / 2.56f}}},
      {KindPart::of(FxKind::WaveRing).set_f32(4, 1.0f).set_f32(16, 2.0f).set_f32(20, 2.0f).set_f32(24, 1.0f), 3,
       {{2, 0.5f}, {1, 0.25f}}},
      {KindPart::of(FxKind::FlashModel), 30, {{29, 0.7f}, {28, 1.0f}, {27, 0.7f}, {26, 0.4f}, {25, 0.1f}, {24, 0.0f}}},
      {KindPart::of(FxKind::GlowSmoke), 10, {{9, -1.0f}, {8, -1.0f}, {7, 0.875f}}},
      {KindPart::of(FxKind::ThunderStorm, 1), 20, {{19, 0.1f}, {16, 0.4f}, {10, 0.5f}, {4, 0.4f}}},
      {KindPart::of(FxKind::ThunderStorm, 0), 250, {{249, 0.1f}, {246, 0.4f}, {245, 0.5f}, {3, 0.3f}}},
  };
  // Each case gets a new bench, so scene records, quake and generator state can't carry over. The
  // whole part is assigned after fx_of, because fx_of sets only the kind and sub and would lose
  // the fields the case filled in.
  for (const Case& c : cases) {
    PassBench bench;
    Fx fx = fx_of(c.part.kind(), c.life);
    fx.part = c.part;
    const auto seen = opacity_by_life(fx, bench);
    // The check for the life comes first because at() throws on a missing key. Being an ASSERT, it
    // leaves the whole test, so later cases don't run after it fails.
    for (const auto& [life, alpha] : c.expected) {
      ASSERT_TRUE(seen.contains(life)) << static_cast<int>(c.part.tag()) << " life " << life;
      EXPECT_NEAR(seen.at(life), alpha, 1e-5f) << static_cast<int>(c.part.tag()) << " life " << life;
    }
  }
}

// The opacity is the life over field 8, as in 11 / 20 = 0.55 in the table above. With a divisor of
// 0 the last pass would be 0 / 0, which is not a number, and must come out as 0.
TEST(ModelKinds, SteadyGrowWithNoDivisorNeverGivesANotANumberOpacity) {
  PassBench bench;
  Fx fx = fx_of(FxKind::SteadyGrowModel, 2);
  fx.part.set_f32(4, 0.5f).set_f32(8, 0.0f);
  const auto seen = opacity_by_life(fx, bench);
  EXPECT_EQ(seen.at(0), 0.0f);
}

// Field 4 is the scale, 8 the growth and 12 the opacity. A pass adds the growth to the scale first
// (1.0 + 0.1 = 1.1) and then raises the growth by 0.1, so the next pass adds 0.2. The opacity is
// divided by 1.4 each time.
TEST(ModelKinds, PuffGrowsWhileLifeLastsAndKeepsFading) {
  PassBench bench;
  Fx fx = fx_of(FxKind::PuffModel, 20);
  fx.second = bench.model();
  fx.part.set_f32(4, 1.0f).set_f32(8, 0.1f).set_f32(12, 1.0f);
  bench.pass(fx);
  EXPECT_FLOAT_EQ(fx.part.f32(4), 1.1f);
  EXPECT_FLOAT_EQ(fx.part.f32(8), 0.2f);
  EXPECT_FLOAT_EQ(fx.part.f32(12), 1.0f / 1.4f);
  EXPECT_FLOAT_EQ(place_of(bench, *fx.second).scale.x, 1.1f);
  while (fx.life > 5) bench.pass(fx);
  // Values at life 5, to compare with the pass at life 4, where scale and growth stand still but
  // the opacity is divided once more.
  const float s = fx.part.f32(4);
  const float g = fx.part.f32(8);
  const float a = fx.part.f32(12);
  bench.pass(fx);  // life 4
  EXPECT_EQ(fx.part.f32(4), s);
  EXPECT_EQ(fx.part.f32(8), g);
  EXPECT_FLOAT_EQ(fx.part.f32(12), a / 1.4f);
}

// The model's scale jumps from 1 to 2.2 on the first pass and gains only 0.1 on the second. Over
// the two passes the model drifts by -2.4 in x and -3.6 in z from where it stood.
TEST(ModelKinds, DriftGrowsFastThenSlowlyAndDarkensTheGround) {
  PassBench bench;
  bench.draw = 12345;  // pass unit 0.2345
  bench.scene().current_tick = 77;
  Fx fx = fx_of(FxKind::DriftGrowModel, 40, {300.0f, 400.0f, 0.0f});
  fx.second = bench.model({10.0f, 0.0f, 5.0f});
  bench.pass(fx);
  EXPECT_FLOAT_EQ(place_of(bench, *fx.second).scale.x, 2.2f);
  bench.pass(fx);
  EXPECT_FLOAT_EQ(place_of(bench, *fx.second).scale.z, 2.3f);
  EXPECT_FLOAT_EQ(place_of(bench, *fx.second).translation.x, 10.0f - 2.4f);
  EXPECT_FLOAT_EQ(place_of(bench, *fx.second).translation.z, 5.0f - 3.6f);
  const auto& lights = bench.scene().ground_lights;
  ASSERT_EQ(lights.size(), 2u);
  // The colour is negative, so the light takes brightness away: -0.5 * (0.7 + 0.3 * 0.2345) is
  // about -0.385. It lies at the effect's x of 300, not under the model at 10, and carries the
  // scene's current tick.
  const float c = -0.5f * (0.7f + 0.3f * 0.2345f);
  EXPECT_FLOAT_EQ(lights[1].colour.r, c);
  EXPECT_EQ(lights[1].x, 300.0f);
  EXPECT_EQ(lights[1].range, 5.0f);
  EXPECT_EQ(lights[1].tick, 77u);
}

// The drop per pass grows by 60 and starts at nothing: 0, 60, 120, 180. The first pass therefore
// leaves the height at 1000. These whole numbers are exact in a float, so the list can be compared
// for equality.
TEST(ModelKinds, DropFallsEverFasterAndCarriesItsModel) {
  PassBench bench;
  Fx fx = fx_of(FxKind::DropModel, 10, {0.0f, 0.0f, 1000.0f});
  fx.second = bench.model();
  std::vector<float> heights;
  for (int i = 0; i < 4; ++i) {
    bench.pass(fx);
    heights.push_back(fx.pos.z);
  }
  EXPECT_EQ(heights, (std::vector<float>{1000.0f, 940.0f, 820.0f, 640.0f}));
  EXPECT_EQ(place_of(bench, *fx.second).translation, fx.pos);
}

// Each pass turns the model by 20 degrees, and 18 * 20 = 360 brings its X axis back to where it
// began. The turn has to build on the rotation of the pass before. Over the same passes the effect
// rises by 2 each, 36 in all, and leaves one ground light a pass.
TEST(ModelKinds, RisingSpinTurnsOnceAroundInEighteenPasses) {
  PassBench bench;
  Fx fx = fx_of(FxKind::RisingSpinModel, 30);
  fx.second = bench.model();
  bench.pass(fx);
  const glm::vec3 once = place_of(bench, *fx.second).rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(once.x, std::cos(glm::radians(20.0f)), 1e-5f);
  EXPECT_NEAR(once.y, std::sin(glm::radians(20.0f)), 1e-5f);
  for (int i = 1; i < 18; ++i) bench.pass(fx);
  const glm::vec3 round = place_of(bench, *fx.second).rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(round.x, 1.0f, 1e-4f);
  EXPECT_NEAR(round.y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(fx.pos.z, 36.0f);
  EXPECT_EQ(bench.scene().ground_lights.size(), 18u);
}

// Field 4 is the key into the scene's pose table. A missing joint is tolerated at age 1, so both
// effects survive their first pass. Joint 7 is then filled in and one effect finds it, while the
// other still has no joint 8 at age 2 and ends.
TEST(ModelKinds, PoseTableModelRidesItsJointOrEndsAtAgeTwo) {
  PassBench bench;
  Fx late = fx_of(FxKind::PoseTableModel, 50);
  late.second = bench.model();
  late.part.set_u32(4, 7);
  // The copy shares the same model entity, so the placement checked below also shows that the
  // ending pass left the model where the joint put it.
  Fx never = late;
  never.part.set_u32(4, 8);
  EXPECT_FALSE(bench.pass(late).end);
  EXPECT_FALSE(bench.pass(never).end);
  bench.scene().pose_table[7] = JointHead{{1.0f, 2.0f, 3.0f}, {2.0f, 0.0f, 0.0f}, 0.6f};
  EXPECT_FALSE(bench.pass(late).end);
  EXPECT_TRUE(bench.pass(never).end);
  const auto& model = place_of(bench, *late.second);
  EXPECT_EQ(model.translation, glm::vec3(1.0f, 2.0f, 3.0f));
  // An unturned model faces -Y, so rotating that axis shows the heading. The joint's direction has
  // length 2 and the result is still the unit X axis: only the heading counts, not the length.
  const glm::vec3 facing = model.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
  EXPECT_NEAR(facing.y, 0.0f, 1e-5f);

  // This direction is exactly opposite to the resting one, where the cross product of the two is
  // zero and gives no axis to turn about.
  bench.scene().pose_table[7].direction = {0.0f, 5.0f, 0.0f};  // straight behind: a half turn
  bench.pass(late);
  const glm::vec3 behind = place_of(bench, *late.second).rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  EXPECT_NEAR(behind.y, 1.0f, 1e-5f);

  // A zero vector can't be normalised without giving not-a-number values, so the rotation is
  // expected to be the identity. The glm::quat constructor takes w first.
  bench.scene().pose_table[7].direction = glm::vec3(0.0f);  // no heading: no turn
  bench.pass(late);
  EXPECT_EQ(place_of(bench, *late.second).rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// With the owner heading along +Y, field 4 moves the model 30 towards -X, from 100 to 70, and it
// hangs 120 above the owner's height of 10.
TEST(ModelKinds, SideGrowHoldsItsModelBesideTheOwner) {
  PassBench bench;
  Fx fx = fx_of(FxKind::SideGrowModel, 20);
  fx.owner = bench.model({100.0f, 200.0f, 10.0f});
  fx.second = bench.model();
  fx.dir = {0.0f, 1.0f, 0.0f};
  fx.part.set_f32(4, 30.0f).set_f32(8, 0.5f);
  bench.pass(fx);
  bench.pass(fx);
  const auto& model = place_of(bench, *fx.second);
  EXPECT_EQ(model.translation, glm::vec3(70.0f, 200.0f, 130.0f));
  EXPECT_FLOAT_EQ(model.scale.y, 1.2f);
}

// The step looks for the owner in the bench's buffed set, so removing it there is what starts the
// fade. While the buff lasts, the effect moves to the owner and the sheet circles it at radius 60,
// 20 degrees further each pass: the starting 90 is already 110 at the first sheet.
TEST(ModelKinds, BuffAuraCirclesWhileTheOwnerKeepsTheBuffThenFades) {
  PassBench bench;
  const engine::Entity owner = bench.model({500.0f, 500.0f, 0.0f});
  bench.buffed.insert(owner);
  Fx fx = fx_of(FxKind::BuffAura, 100, glm::vec3(0.0f), 1);
  fx.owner = owner;
  fx.second = bench.model();
  fx.part.set_f32(4, 90.0f);
  bench.pass(fx);
  EXPECT_EQ(fx.life, 99);
  EXPECT_EQ(fx.pos, glm::vec3(500.0f, 500.0f, 0.0f));
  EXPECT_EQ(place_of(bench, *fx.second).translation, fx.pos);
  ASSERT_EQ(bench.scene().sprites.size(), 1u);
  const Sprite& sheet = bench.scene().sprites[0];
  EXPECT_EQ(sheet.texture, "Effect/Fire03.OZJ");
  EXPECT_NEAR(sheet.pos.x, 500.0f + 60.0f * std::cos(glm::radians(110.0f)), 1e-3f);
  EXPECT_NEAR(sheet.pos.y, 500.0f + 60.0f * std::sin(glm::radians(110.0f)), 1e-3f);
  EXPECT_NEAR(sheet.pos.z, 30.0f + 20.0f * std::sin(0.4f), 1e-4f);
  ASSERT_TRUE(sheet.sheet.has_value());
  EXPECT_EQ(sheet.sheet->start, 23);
  EXPECT_FLOAT_EQ(sheet.size_mul, 0.95f);

  bench.world.insert(*fx.second, Still{});
  // An opacity no fade would leave here by chance, so finding it unchanged shows that the pass
  // didn't write one.
  bench.world.get_mut<Still>(*fx.second)->alpha = 7.0f;
  bench.pass(fx);
  EXPECT_EQ(bench.world.get<Still>(*fx.second)->alpha, 7.0f);  // untouched while the buff lasts

  bench.buffed.clear();
  bench.pass(fx);
  EXPECT_EQ(fx.life, 10);
  // The pass that notices the lost buff sets the effect's life to 10, but its opacity still comes
  // from the life it began with, 100 - 3 = 97. The shorter life shows only from the next pass on.
  EXPECT_FLOAT_EQ(bench.world.get<Still>(*fx.second)->alpha, 97 * 0.05f);  // this pass's life
  bench.pass(fx);
  // Three sheets after four passes: the pass that cuts the life still adds one, and the pass after
  // it adds none.
  EXPECT_EQ(bench.scene().sprites.size(), 3u);  // no sheet once the fade began
  for (int i = 0; i < 9; ++i) bench.pass(fx);
  EXPECT_EQ(fx.life, 0);
}

// Covers a model handle whose entity has been despawned and effects that never had a model. In
// both cases the step must still do the rest of its work, such as lighting the ground or moving
// the effect.
TEST(ModelKinds, ModelStepsWithoutAModelStillMoveAndLight) {
  PassBench bench;
  Fx swell = fx_of(FxKind::SwellingGlowModel, 30, {50.0f, 60.0f, 0.0f});
  swell.second = bench.model();
  bench.world.despawn(*swell.second);
  bench.pass(swell);
  ASSERT_EQ(bench.scene().ground_lights.size(), 1u);
  EXPECT_FLOAT_EQ(bench.scene().ground_lights[0].colour.g, 1.9f);

  Fx lance = fx_of(FxKind::LanceFlight, 20);
  lance.dir = {0.0f, -1.0f, 0.0f};
  bench.pass(lance);
  EXPECT_EQ(lance.pos, glm::vec3(0.0f, -5.0f, 0.0f));

  Fx fall = fx_of(FxKind::SpinningFall, 20, {1.0f, 1.0f, 1.0f});
  // The fall vector is passed in for each call and isn't kept by the effect: the first pass adds
  // (0, 2, -3) once, and the second, given none, leaves the position alone.
  Fall step{{0.0f, 2.0f, -3.0f}};
  bench.pass(fall, &step);
  bench.pass(fall);  // without a step vector it stays
  EXPECT_EQ(fall.pos, glm::vec3(1.0f, 3.0f, -2.0f));
}

// The bench starts the end flag as life <= 0, which is false at 99, so a true flag here was set by
// the step itself.
TEST(ModelKinds, XelvornEndsWhenItsEffectIsDone) {
  PassBench bench;
  Fx fx = fx_of(FxKind::Xelvorn, 100);
  EXPECT_TRUE(bench.pass(fx).end);
}

}  // namespace
}  // namespace orv::effects
