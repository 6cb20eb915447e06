// The rage blow: the swung model's arc, the streaks, the impact and its cracks, the crack chains.
#include "effects/kinds/kind_turns.hpp"
#include "kind_rig.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

Fx rage_blow_fx(std::int32_t c, std::uint8_t sub = 0) {
  // The step keys on c, the life before the tick's decrement.
  return effect(KindPart::of(FxKind::RageBlow, sub), c, {5000.0f, 5000.0f, 0.0f});
}

bool lies_near(glm::vec3 a, glm::vec3 b, float eps = 0.02f) { return glm::length(a - b) < eps; }

TEST(RageBlow, SwingsTheModelAlongItsArc) {
  struct Case {
    std::int32_t c;
    float along;  // along dir
    float up;
    float scale;
  };
  const Case cases[] = {{24, 0.0f, 250.0f, 1.0f},     {21, 0.0f, 250.0f, 1.0f},  {20, 0.0f, 258.0f, 1.0f},
                        {19, 11.69f, 332.27f, 1.0f},  {16, 39.10f, 511.75f, 1.0f}, {15, 31.92f, 283.05f, 1.0f},
                        {12, 31.92f, 259.05f, 1.0f},  {11, 31.92f, 251.05f, 0.0f}, {10, 31.92f, 243.05f, 0.0f}};
  for (const Case& k : cases) {
    KindRig rig;
    rig.flat_map(1, 0.0f);
    Fx fx = rage_blow_fx(k.c);
    fx.second = rig.thing_at({0.0f, 0.0f, 0.0f});
    rig.tick(fx);
    const auto* t = rig.world.get<engine::Transform>(*fx.second);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(lies_near(t->translation, fx.pos + glm::vec3(0.0f, -k.along, k.up))) << "c " << k.c;
    EXPECT_EQ(t->scale, glm::vec3(k.scale)) << "c " << k.c;
    EXPECT_EQ(fx.pos, glm::vec3(5000.0f, 5000.0f, 0.0f)) << "the impact point never moves";
  }

  // The arc hangs over the base point when there is one, leaning along dir.
  KindRig rig;
  Fx fx = rage_blow_fx(16);
  fx.dir = {1.0f, 0.0f, 0.0f};
  fx.second = rig.thing_at({});
  Fall base{{100.0f, 200.0f, 10.0f}};
  rig.tick(fx, &base);
  const auto* t = rig.world.get<engine::Transform>(*fx.second);
  EXPECT_TRUE(lies_near(t->translation, glm::vec3(139.10f, 200.0f, 521.75f)));
  // Facing dir: the model's (0, -1, 0) turned onto +x before its own turns.
  const glm::quat expected = facing(fx.dir) * turn({0, 0, 1}, -30.0f) * turn({1, 0, 0}, 5 * 80.0f);
  EXPECT_NEAR(std::fabs(glm::dot(t->rotation, expected)), 1.0f, 1e-4f);
}

TEST(RageBlow, AShortLifeNeverStrikes) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  Fx fx = rage_blow_fx(9);
  std::vector<bool> ends;
  for (int i = 0; i < 9; ++i) ends.push_back(rig.tick(fx).end);
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, false, false, false, false, true}));
  EXPECT_TRUE(rig.world.query<const Fx>().empty());
  EXPECT_TRUE(rig.sounds().empty());
  EXPECT_TRUE(rig.scene().blast_points.empty());
}

TEST(RageBlow, StreaksFallBesideTheSwingOnlyInTheFullBlow) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  Fx fx = rage_blow_fx(13);
  rig.tick(fx);
  const auto drops = rig.queued(FxKind::DropModel);
  ASSERT_EQ(drops.size(), 8u);
  // c = 13: the swing stands 31.92 along dir (0, -1, 0) and 267.05 up.
  const glm::vec3 swing = fx.pos + glm::vec3(0.0f, -31.92f, 267.05f);
  int behind = 0;
  for (const Fx& d : drops) {
    EXPECT_EQ(d.life, 6);
    EXPECT_EQ(d.part.f32(4), 80.0f);
    EXPECT_EQ(d.dir, fx.dir);
    for (int i = 0; i < 4; ++i) behind += lies_near(d.pos, swing + glm::vec3(-25.0f, -40.0f, -50.0f * i), 0.05f) ? 1 : 0;
  }
  EXPECT_EQ(behind, 4);
  // The other four stand across dir, 20 to 49 to the side of the first four.
  for (const Fx& d : drops) {
    if (std::fabs(d.pos.x - (swing.x - 25.0f)) < 0.05f) continue;
    EXPECT_GE(d.pos.x - (swing.x - 25.0f), 20.0f);
    EXPECT_LE(d.pos.x - (swing.x - 25.0f), 49.0f);
    EXPECT_NEAR(d.pos.y, swing.y - 40.0f, 0.05f);
  }
  const auto sounds = rig.sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].path, "Sound/eRageBlow_2.wav");
  EXPECT_EQ(sounds[0].at, fx.pos);

  KindRig quiet;
  Fx skill = rage_blow_fx(13, 2);
  quiet.tick(skill);
  EXPECT_TRUE(quiet.queued(FxKind::DropModel).empty());
  EXPECT_TRUE(quiet.sounds().empty());
}

TEST(RageBlow, TheImpactStandsHigherOnTheRaisedMaps) {
  struct Case {
    std::uint16_t map;
    std::uint8_t sub;
    float blast_above;  // the explosion above the ground
    float slab_above;   // the slabs above the ground
  };
  const float ground = 200.0f;
  for (const Case k : {Case{36, 1, 100.0f, 100.0f}, Case{36, 0, 25.0f, 100.0f}, Case{24, 2, 25.0f, 100.0f},
                       Case{1, 1, 25.0f, 3.0f}}) {
    KindRig rig;
    rig.flat_map(k.map, ground);
    Fx fx = rage_blow_fx(11, k.sub);
    rig.tick(fx);
    const auto& blasts = rig.scene().blast_points;
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0], glm::vec3(fx.pos.x, fx.pos.y, ground + k.blast_above)) << "map " << k.map;
    const auto cracks = rig.queued(FxKind::QuakeCrack);
    int centre = 0;
    int slabs = 0;
    for (const Fx& c : cracks) {
      if (c.pos == glm::vec3(fx.pos.x, fx.pos.y, ground + k.blast_above - 27.0f)) ++centre;
      if (c.pos.z == ground + k.slab_above && glm::length(glm::vec2(c.pos - fx.pos)) >= 99.0f) ++slabs;
    }
    EXPECT_EQ(centre, 3) << "map " << k.map;
    EXPECT_EQ(slabs, 10) << "map " << k.map;
    EXPECT_EQ(cracks.size(), 13u);
    EXPECT_EQ(rig.queued(FxKind::DriftGrowModel).size(), k.sub == 0 ? 1u : 0u);
  }
}

TEST(RageBlow, BlockedGroundRefusesTheSlabsButKeepsTheCentre) {
  KindRig rig;
  rig.flat_map(1, 0.0f, 2);
  Fx fx = rage_blow_fx(11);
  rig.tick(fx);
  const auto cracks = rig.queued(FxKind::QuakeCrack);
  ASSERT_EQ(cracks.size(), 3u);
  for (const Fx& c : cracks) EXPECT_EQ(c.pos, glm::vec3(fx.pos.x, fx.pos.y, -2.0f));
  // The three centre cracks: two fading out, one fading in that throws stones.
  EXPECT_EQ(cracks[0].life + cracks[1].life + cracks[2].life, 35 + 35 + 20);
  // Sparks fly flat from the impact.
  for (const Sprite& s : rig.scene().sprites) {
    if (s.texture != "Effect/Spark02.OZJ") continue;
    EXPECT_EQ(s.velocity.z, 0.0f);
    EXPECT_TRUE(s.bounce);
  }
  EXPECT_EQ(rig.sprites_named("Effect/Explotion01.OZJ"), 1u);
}

TEST(RageBlow, TheLastTickTearsFiveCrackChainsAndEnds) {
  KindRig rig;
  rig.flat_map(1, 50.0f);
  Fx fx = rage_blow_fx(10);
  const FxPass pass = rig.tick(fx);
  EXPECT_TRUE(pass.end);
  const auto cracks = rig.queued(FxKind::QuakeCrack);
  ASSERT_EQ(cracks.size(), 40u) << "five chains of four stages, two models each";
  int fading_in = 0;
  for (const Fx& c : cracks) {
    EXPECT_EQ(c.life, 40);
    EXPECT_EQ(c.pos.z, 53.0f);
    EXPECT_LE(glm::length(glm::vec2(c.pos - fx.pos)), 400.0f);
    fading_in += c.part.i32(12) == 30 ? 1 : 0;
  }
  EXPECT_EQ(fading_in, 20);
  // The tick's own draw, the first side, the fourth stage's side, four step lengths and two
  // draws for each of five chains in each stage.
  EXPECT_EQ(shared_rng_state(), kind_rig::state_after_draws(1 + 1 + 1 + 4 + 40));
  const auto sounds = rig.sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].path, "Sound/eRageBlow_3.wav");
}

}  // namespace
}  // namespace orv::effects
