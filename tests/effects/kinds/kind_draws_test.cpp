// How many generator draws one tick of a step takes: every later effect depends on it.
#include "kind_rig.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

// The rig's constructor resets the generator, so the state after one tick must equal the start
// state advanced by the expected number of draws. Comparing states catches a draw too many as well
// as one too few, whatever the step did with the values.
TEST(KindDraws, EachStepTakesItsOwnNumberOfDrawsATick) {
  struct Case {
    const char* name;
    Fx fx;
    int draws;  // the tick's own draw included
  };
  const glm::vec3 high(1000.0f, 1000.0f, 5000.0f);
  // Lives are those before the tick, which takes one off first: the crack given 19 is stepped at
  // 18 and draws once, while the one given 18 is stepped at 17 and draws nothing of its own.
  const Case cases[] = {
      {"meteor falling", effect(KindPart::of(FxKind::MeteorBlast), 10, high), 1},
      {"poison falling", effect(KindPart::of(FxKind::PoisonBlast), 10, high), 1 + 8},
      {"crack shaking", effect(KindPart::of(FxKind::QuakeCrack).set_u8(2, 1).set_f32(4, 1.0f), 19), 1 + 1},
      {"crack still", effect(KindPart::of(FxKind::QuakeCrack).set_u8(2, 1).set_f32(4, 1.0f), 18), 1},
      {"spirit rings", effect(KindPart::of(FxKind::SpiritRing).set_i32(4, 0), 10), 1 + 72},
      {"spirit ring over", effect(KindPart::of(FxKind::SpiritRing).set_i32(4, -5), 10), 1},
      {"launcher firing", effect(KindPart::of(FxKind::FireworkLauncher), 31), 1 + 2},
      {"launcher waiting", effect(KindPart::of(FxKind::FireworkLauncher), 30), 1},
      {"rocket climbing", effect(KindPart::of(FxKind::FireworkRocket).set_vec3(12, glm::vec3(1.0f)), 20), 1 + 2},
      {"rocket fading", effect(KindPart::of(FxKind::FireworkRocket).set_vec3(12, glm::vec3(1.0f)), 5), 1},
      {"glow circle", effect(KindPart::of(FxKind::GlowCircle), 10), 1},
      {"light line", effect(KindPart::of(FxKind::LightLine), 10), 1},
      {"lightning mark", effect(KindPart::of(FxKind::LightningMark), 10), 1},
      {"wave ring", effect(KindPart::of(FxKind::WaveRing), 10), 1},
      {"blow swinging", effect(KindPart::of(FxKind::RageBlow), 17), 1},
  };
  // The tick changes its effect, so each case runs on a copy.
  for (const Case& k : cases) {
    KindRig rig;
    Fx fx = k.fx;
    rig.tick(fx);
    EXPECT_EQ(shared_rng_state(), kind_rig::state_after_draws(k.draws)) << k.name;
  }
}

TEST(KindDraws, TheStrikeDrawsEachBoltsPointBeforeItsReach) {
  KindRig rig;
  const glm::vec3 at(500.0f, 600.0f, 10.0f);
  Fx fx = effect(KindPart::of(FxKind::ScreamStrike), 35);
  fx.owner = rig.thing_at(at);
  rig.tick(fx);
  // This has to come before the reset below, which throws away the state the step left.
  EXPECT_EQ(shared_rng_state(), kind_rig::state_after_draws(1 + 24));
  // Replaying from the start gives the same six values the step used for its first bolt; the
  // joints are already recorded, so the reset doesn't disturb them.
  shared_rng_reset();
  fx_rand_next();  // the tick's own draw
  float u[6];
  for (float& v : u) v = fx_rand_unit();
  const Joint& first = rig.scene().joints.at(0);
  // The point lies within 40 of the owner in x and y and 30 to 170 above it. The effect's own
  // place is left at the rig's default, so a match also shows that the bolts gather round the
  // owner.
  EXPECT_EQ(first.head, glm::vec3(at.x + 80.0f * u[0] - 40.0f, at.y + 80.0f * u[1] - 40.0f, at.z + 30.0f + 140.0f * u[2]));
  const glm::vec3 reach(120.0f * u[3] - 60.0f, 120.0f * u[4] - 60.0f, 120.0f * u[5] - 60.0f);
  EXPECT_EQ(glm::vec3(first.params[0], first.params[1], first.params[2]), first.head + reach);
}

}  // namespace
}  // namespace orv::effects
