// The raven's effects: each message drawn in its frame as ribbons, sprites, models and effects.
#include "ambience/raven_fx.hpp"
#include "assets/cache.hpp"
#include "effects/gear_rig.hpp"
#include "effects/items/raven_effects.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/model_files.hpp"
#include "engine/asset/assets.hpp"
#include "support/log_capture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

// Sends one raven message at a time through the drawing system and inspects what it leaves in the
// scene and the world. The rig holds the resources and the two model files that the system may ask
// for. Ribbons and sprites land in the scene's lists, while models appear as Fx entities that
// point to a second entity carrying the transform. Nothing is cleared between sends, so later
// counts in a test include earlier results.
struct RavenScene {
  effects_test::DataFolder data;
  gear_test::GearRig rig;

  RavenScene() {
    rig.world.add_message<ambience::RavenFx>();
    rig.world.insert_resource(engine::Assets<engine::Mesh>{});
    rig.world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    rig.world.insert_resource(engine::Assets<engine::Image>{});
    rig.world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    rig.world.insert_resource(assets::Cache{});
    for (const char* m : {"Skill/AirForce.bmd", "Skill/OstRaneSkill.bmd"}) {
      data.model(m, effects_test::model_of({effects_test::square("wind.jpg", {0, 0, 0}, 20)}));
    }
  }
  // Runs one frame by hand: the message is written and made readable, the system draws it, and the
  // flush applies what was queued before the test looks. Each message is drawn once, so a second
  // send adds only its own effects.
  void send(ambience::RavenFx m) {
    rig.world.write(std::move(m));
    rig.world.update_messages();
    rig.world.run_system(draw_raven_fx);
    rig.world.flush();
  }
  // Returns copies, so a result stays valid while later sends add entities.
  std::vector<Fx> fx_of(FxKind kind) {
    std::vector<Fx> out;
    for (auto [e, fx] : rig.world.query<const Fx>()) {
      if (fx.kind() == kind) out.push_back(fx);
    }
    return out;
  }
};

TEST(RavenEffects, DiveRibbonsAndTheOstraneModelOnItsFirstFrame) {
  RavenScene s;
  const glm::vec3 p(500, 600, 300);
  test::LogCapture log;
  s.send({ambience::RavenDive{false, p, {}}});
  EXPECT_EQ(log.count("effects: raven dives at "), 0) << "only the first frame of a dive is logged";
  // A reference to the live list, so the second send shows up in it: ten ribbons become twenty.
  const auto& joints = s.rig.scene().joints;
  ASSERT_EQ(joints.size(), 10u);
  for (const Joint& j : joints) {
    EXPECT_EQ(j.kind, JointKind::Straight);
    EXPECT_EQ(j.head, p);
    EXPECT_EQ(j.life, 10);
    // The sine of 30 degrees is 0.5, and downward is negative.
    EXPECT_NEAR(j.direction.z, -0.5f, 1e-5f) << "30 degrees nose down";
    EXPECT_GE(j.width, 20.0f);
    EXPECT_LT(j.width, 60.0f);
    // Speeds go in steps of 5, so with the two bounds below only 10, 15, 20, 25 and 30 pass.
    EXPECT_EQ(std::fmod(j.speed, 5.0f), 0.0f);
    EXPECT_GE(j.speed, 10.0f);
    EXPECT_LE(j.speed, 30.0f);
  }
  EXPECT_TRUE(s.fx_of(FxKind::SideGrowModel).empty()) << "no model after the first frame";

  s.send({ambience::RavenDive{true, p, {}}});
  EXPECT_EQ(log.count("effects: raven dives at [500, 600, 300]"), 1);
  EXPECT_EQ(joints.size(), 20u);
  const auto dive = s.fx_of(FxKind::SideGrowModel);
  ASSERT_EQ(dive.size(), 1u);
  EXPECT_EQ(dive[0].life, 10);
  EXPECT_FLOAT_EQ(dive[0].part.f32(8), 0.1f);
  EXPECT_EQ(dive[0].pos, p);
  ASSERT_TRUE(dive[0].second.has_value());
  // The scale sits on the linked model entity, not on the effect itself.
  EXPECT_FLOAT_EQ(s.rig.world.get<engine::Transform>(*dive[0].second)->scale.x, 0.2f);
}

TEST(RavenEffects, StrikeTurnsTheWindModelByItsAngles) {
  RavenScene s;
  s.send({ambience::RavenWingSpark{{100, 200, 50}, {0, 0, 90}}});
  const auto strike = s.fx_of(FxKind::SwellFadeModel);
  ASSERT_EQ(strike.size(), 1u);
  EXPECT_EQ(strike[0].life, 15);
  ASSERT_TRUE(strike[0].second.has_value());
  const engine::Transform* t = s.rig.world.get<engine::Transform>(*strike[0].second);
  const glm::vec3 x = t->rotation * glm::vec3(1, 0, 0);
  const glm::vec3 z = t->rotation * glm::vec3(0, 0, 1);
  // Turning x by 90 degrees about z gives y; z staying put rules out any pitch or roll.
  EXPECT_NEAR(x.y, 1.0f, 1e-5f) << "a quarter turn about the vertical";
  EXPECT_NEAR(z.z, 1.0f, 1e-5f) << "and about nothing else";
  EXPECT_FLOAT_EQ(t->scale.x, 0.6f);

  // A diving raven's angles (pitch, 0, yaw): pitched about x first, then turned about the vertical.
  s.send({ambience::RavenWingSpark{{100, 200, 50}, {90, 0, 90}}});
  const auto both = s.fx_of(FxKind::SwellFadeModel);
  ASSERT_EQ(both.size(), 2u);
  // The first strike is still alive and the query promises no order, so the new model is the one
  // that differs from the first.
  const auto pitched = both[0].second == strike[0].second ? both[1].second : both[0].second;
  ASSERT_TRUE(pitched.has_value());
  const glm::quat r = s.rig.world.get<engine::Transform>(*pitched)->rotation;
  const glm::vec3 up = r * glm::vec3(0, 1, 0);
  // Pitch takes y up to z, and the turn about z leaves it there. In the other order y would first
  // become -x, which the pitch does not move, and this would be 0.
  EXPECT_NEAR(up.z, 1.0f, 1e-5f);
  EXPECT_NEAR((r * glm::vec3(1, 0, 0)).y, 1.0f, 1e-5f);
}

TEST(RavenEffects, AfterimageFlaresAndAFullList) {
  RavenScene s;
  s.send({ambience::RavenAfterimage{{}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}});
  const auto& sprites = s.rig.scene().sprites;
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[1].pos, glm::vec3(4, 5, 6));
  EXPECT_EQ(sprites[1].life, 2);
  EXPECT_FLOAT_EQ(sprites[1].size, 1.3f);
  EXPECT_EQ(sprites[1].colour, glm::vec3(1.0f, 0.6f, 0.4f));

  // One free place for two points: the second one has to be dropped.
  s.rig.scene().sprites.assign(kMostSprites - 1, Sprite{});
  s.send({ambience::RavenAfterimage{{}, {{1, 2, 3}, {4, 5, 6}}}});
  EXPECT_EQ(sprites.size(), kMostSprites) << "the list never passes 3000";
}

TEST(RavenEffects, BurstSpiritsLeaveUpwardWithinSixtyDegreesOfTheAngle) {
  RavenScene s;
  const engine::Entity target = s.rig.world.spawn(engine::Transform{});
  // Forty spirits from one point give the random directions enough tries to break a bound.
  std::vector<glm::vec3> points(40, glm::vec3(10, 20, 30));
  test::LogCapture log;
  s.send({ambience::RavenBurst{135.0f, target, points}});
  EXPECT_EQ(log.count("effects: raven burst, 40 spirits"), 1);
  const auto& joints = s.rig.scene().joints;
  ASSERT_EQ(joints.size(), 40u);
  const glm::vec3 ahead = raven_heading(0.0f, 135.0f);
  for (const Joint& j : joints) {
    EXPECT_EQ(j.kind, JointKind::Firefly);
    EXPECT_EQ(j.target, target);
    EXPECT_FLOAT_EQ(j.speed, 40.0f);
    EXPECT_GE(j.direction.z, 0.0f) << "level or up";
    const glm::vec2 flat(j.direction.x, j.direction.y);
    // A direction straight up has no heading on the ground, and normalising its near-zero length
    // would give a meaningless one.
    if (glm::length(flat) < 1e-4f) continue;  // straight up
    const float cosine = glm::dot(glm::normalize(flat), glm::vec2(ahead.x, ahead.y));
    // Within 60 degrees either side means a cosine of at least 0.5; the small margin covers
    // rounding.
    EXPECT_GE(cosine, std::cos(glm::radians(60.0f)) - 1e-5f);
  }

  s.send({ambience::RavenBurst{0.0f, target, {}}});
  EXPECT_EQ(joints.size(), 40u) << "an empty burst makes nothing";
  EXPECT_EQ(log.count("effects: raven burst, 0 spirits"), 1) << "but is logged";
}

}  // namespace
}  // namespace orv::effects
