// The ribbon kinds: when their ribbons start, from where, and with which parameters.
#include "kind_pass_bench.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/kinds/hand_arrow_ribbons.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orv::effects {
namespace {

using kind_pass_bench::draws_made;
using kind_pass_bench::fx_of;
using kind_pass_bench::PassBench;
using kind_pass_bench::next_draws;

// Runs effects that make ribbons pass by pass and checks the joints, sprites, lights and draws
// they leave; the arrow ribbons are made by a direct call instead. A pass takes one off the life
// and then acts on what remains, so an effect made with life 6 first acts at 5. Joints and sprites
// pile up in the scene, so a test either checks totals or subtracts the size from before the pass.
// The count of draws pins how much of the shared generator an effect uses, and joints_of picks the
// joints of one kind out of the total.
std::size_t joints_of(const Scene& scene, JointKind kind) {
  std::size_t n = 0;
  for (const Joint& j : scene.joints) n += j.kind == kind ? 1 : 0;
  return n;
}

TEST(RibbonKinds, HandThunderGlintsEveryPassAndStrikesOnEvenLives) {
  PassBench bench;
  Fx fx = fx_of(FxKind::HandThunder, 6);
  // The idle pass still costs a life, 6 to 5, so the next one falls on the even life 4.
  bench.pass(fx);  // no owner: nothing
  EXPECT_TRUE(bench.scene().sprites.empty());
  EXPECT_EQ(draws_made(), 0u);

  const engine::Entity owner = bench.model({5.0f, 5.0f, 5.0f});
  fx.owner = owner;
  bench.pass(fx);  // life 4
  // Three glints and three bolts at two draws apiece make 12. At the odd life 3 only the 6 draws
  // of the glints remain.
  EXPECT_EQ(draws_made(), 12u);
  ASSERT_EQ(bench.scene().joints.size(), 3u);
  EXPECT_EQ(bench.scene().sprites.size(), 3u);
  const Joint& bolt = bench.scene().joints[0];
  EXPECT_EQ(bolt.kind, JointKind::Bolt);
  EXPECT_EQ(bolt.anchor.tag, Anchor::Tag::Bone);
  EXPECT_EQ(bolt.anchor.entity, owner);
  EXPECT_EQ(bolt.anchor.bone, 33u);
  EXPECT_EQ(bolt.anchor.offset, glm::vec3(0.0f, 0.0f, 10.0f));
  // The head is an offset from the bone, not a place in the world: the bolt starts 120 away and
  // points back at the bone, hence the dot product of -1.
  EXPECT_NEAR(glm::length(bolt.head), 120.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(bolt.direction, glm::normalize(bolt.head)), -1.0f, 1e-5f);
  EXPECT_EQ(bolt.params[3], 51.2f);
  EXPECT_EQ(bolt.params[4], 50.0f);
  EXPECT_EQ(bolt.scroll, 1);
  EXPECT_EQ(bolt.life, 10);
  EXPECT_EQ(bench.scene().sprites[0].anchor.bone, 33u);

  // Restarts the count, so that the 12 draws of the pass before are not added to this one.
  shared_rng_reset();
  bench.pass(fx);  // life 3
  EXPECT_EQ(draws_made(), 6u);
  EXPECT_EQ(bench.scene().joints.size(), 3u);
  EXPECT_EQ(bench.scene().sprites.size(), 6u);
}

TEST(RibbonKinds, LanceVolleyGathersEnergyWindsTwoSpiralsAndThrowsSixLances) {
  PassBench bench;
  Fx fx = fx_of(FxKind::LanceVolley, 12);
  fx.dir = {0.0f, -1.0f, 0.0f};
  bool ended = false;
  while (!ended) ended = bench.pass(fx).end;
  EXPECT_EQ(fx.age, 12);
  const Scene& scene = bench.scene();
  EXPECT_EQ(joints_of(scene, JointKind::HomingPoint), 15u);
  ASSERT_EQ(joints_of(scene, JointKind::Helix), 2u);
  EXPECT_EQ(draws_made(), 5u * 6u + 2u * 9u);
  // With dir along -y this is 50 ahead of the effect and 110 above it.
  const glm::vec3 tip{0.0f, -50.0f, 110.0f};
  const Joint& spiral = scene.joints[16];  // the second spiral: after the fifteen energy ribbons
  EXPECT_EQ(spiral.kind, JointKind::Helix);
  EXPECT_EQ(glm::vec3(spiral.params[0], spiral.params[1], spiral.params[2]), tip);
  EXPECT_FLOAT_EQ(spiral.params[8], glm::pi<float>());
  EXPECT_EQ(spiral.max_points, 200u);
  const Joint& energy = scene.joints[0];
  EXPECT_EQ(glm::vec3(energy.params[0], energy.params[1], energy.params[2]), tip);
  // Each energy ribbon has the tip as its goal in params 0 to 2; this one starts 100 away from it.
  EXPECT_NEAR(glm::length(energy.head - tip), 100.0f, 1e-3f);
  EXPECT_EQ(energy.acceleration, 2.0f);

  std::size_t lances = 0;
  // Lances are effects of their own, so they are counted in the world and not among the scene's
  // joints.
  for (auto [e, lance] : bench.world.query<const Fx>()) {
    if (lance.kind() != FxKind::LanceFlight) continue;
    ++lances;
    EXPECT_EQ(lance.life, 20);
    EXPECT_EQ(lance.dir, fx.dir);
    // The lances are scattered, so only a band is checked, from -175 to -115.
    EXPECT_NEAR(lance.pos.y, -145.0f, 30.0f);
  }
  EXPECT_EQ(lances, 6u);
}

TEST(RibbonKinds, SparkSphereAlternatesSparksAndThunderAroundItsOwner) {
  PassBench bench;
  // The effect is made at the origin and its owner stands elsewhere, so the places checked below
  // show that it goes by the owner.
  Fx fx = fx_of(FxKind::SparkSphere, 10, glm::vec3(0.0f), 1);
  fx.owner = bench.model({100.0f, 200.0f, 0.0f});
  bench.pass(fx);  // life 9: sparks
  EXPECT_EQ(draws_made(), 15u);
  EXPECT_TRUE(bench.scene().joints.empty());
  ASSERT_EQ(bench.scene().sprites.size(), 6u);
  const Sprite& spark = bench.scene().sprites[1];
  EXPECT_EQ(spark.texture, "Effect/Spark03.OZJ");
  // The colour is the life over 5 with no cap at 1, so life 9 gives 1.8.
  EXPECT_FLOAT_EQ(spark.colour.r, 9.0f / 5.0f);
  EXPECT_NEAR(glm::length(spark.pos - glm::vec3(100.0f, 200.0f, 120.0f)), 120.0f, 1e-3f);
  // The velocity is a tenth of the way to the centre, 12 units a tick, so a spark that starts on
  // the sphere of radius 120 gets there in 10 ticks.
  EXPECT_EQ(spark.pos + 10.0f * spark.velocity, glm::vec3(100.0f, 200.0f, 120.0f));
  bench.pass(fx);  // life 8: thunder
  ASSERT_EQ(bench.scene().joints.size(), 3u);
  for (const Joint& j : bench.scene().joints) {
    EXPECT_EQ(j.head.x, 100.0f);
    EXPECT_EQ(glm::vec3(j.params[0], j.params[1], j.params[2]), glm::vec3(100.0f, 200.0f, 120.0f));
  }
}

TEST(RibbonKinds, PierceBoltSpiralsThroughEveryEntityBesideItsPathButItsOwnModel) {
  PassBench bench;
  const auto actor_at = [&](glm::vec3 p) { return bench.world.spawn(actors::Actor{}, engine::Transform::from_translation(p)); };
  // One pass covers x from 0 up to but not including 70, and crosses what stands less than 100 to
  // the side. An entity at exactly 70 is left to the next pass, so it is not crossed twice.
  actor_at({30.0f, 99.0f, 0.0f});    // passed
  actor_at({30.0f, 100.0f, 0.0f});   // too far aside
  actor_at({70.0f, 0.0f, 0.0f});     // the next stretch
  actor_at({50.0f, -20.0f, 0.0f});   // passed
  bench.world.spawn(engine::Transform::from_translation({10.0f, 0.0f, 0.0f}));  // the hero: no Actor, passed
  bench.model({20.0f, 0.0f, 0.0f});  // another effect's model: passed
  Fx fx = fx_of(FxKind::PierceBolt, 20);
  fx.dir = {1.0f, 0.0f, 0.0f};
  // vel does not move this bolt: it goes 70 along dir although vel points the other way.
  fx.vel = {-500.0f, 0.0f, 0.0f};
  fx.second = bench.model();  // the bolt's own model, on its path: never passed
  const auto u = next_draws(4);
  bench.pass(fx);
  EXPECT_EQ(fx.pos, glm::vec3(70.0f, 0.0f, 0.0f));
  const auto& joints = bench.scene().joints;
  ASSERT_EQ(joints.size(), 4u);
  std::vector<float> crossed;
  for (std::size_t i = 0; i < joints.size(); ++i) {
    crossed.push_back(joints[i].head.x);
    // A spiral sits on the path and not on the entity: the actor at y 99 is crossed at y 0.
    EXPECT_EQ(joints[i].head.y, 0.0f);
    EXPECT_EQ(joints[i].kind, JointKind::Helix);
    EXPECT_FLOAT_EQ(joints[i].params[8], glm::two_pi<float>() * u[i]);  // one draw per crossing, in order
    EXPECT_EQ(joints[i].params[10], 5.0f);
  }
  // Sorted because the order in which the world yields entities is not what is tested. The phases
  // above go by the order of the joints, whatever that is.
  std::sort(crossed.begin(), crossed.end());
  EXPECT_EQ(crossed, (std::vector<float>{10.0f, 20.0f, 30.0f, 50.0f}));
  const auto* model = bench.world.get<engine::Transform>(*fx.second);
  EXPECT_EQ(model->translation, fx.pos);
  // A model at rest faces (0, -1, 0), so turning that vector gives its heading.
  const glm::vec3 forward = model->rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);

  PassBench near_origin;
  near_origin.world.spawn(actors::Actor{}, engine::Transform::from_translation({60.0f, 0.0f, 0.0f}));
  // The actor at 60 is straight on the path and inside the first 70 units, yet it is not crossed:
  // vel is left as made here, while the bolt above had it set 500 behind.
  Fx shot = fx_of(FxKind::PierceBolt, 20);
  shot.dir = {1.0f, 0.0f, 0.0f};
  near_origin.pass(shot);
  EXPECT_TRUE(near_origin.scene().joints.empty());
}

TEST(RibbonKinds, HandBoneEffectNeedsAnAnimatedOwner) {
  PassBench bench;
  // There is plenty of life left here and in the next case, so the end comes from the missing
  // owner or the missing animated model.
  Fx lone = fx_of(FxKind::HandBoneEffect, 20);
  EXPECT_TRUE(bench.pass(lone).end);
  Fx plain = lone;
  plain.owner = bench.model();  // no animated model
  EXPECT_TRUE(bench.pass(plain).end);

  Fx held = fx_of(FxKind::HandBoneEffect, 20);
  // A default Animated is enough to keep the effect going, though no ribbons come of it.
  held.owner = bench.world.spawn(engine::Transform::from_translation({7.0f, 8.0f, 9.0f}), assets::Animated{});
  EXPECT_FALSE(bench.pass(held).end);
  EXPECT_EQ(held.pos, glm::vec3(7.0f, 8.0f, 9.0f));

  Fx grown = fx_of(FxKind::HandBoneEffect, 20, glm::vec3(0.0f), 1);
  const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  engine::Transform owner_place = engine::Transform::from_translation({1.0f, 2.0f, 3.0f});
  owner_place.rotation = turned;
  grown.owner = bench.world.spawn(owner_place, assets::Animated{});
  grown.second = bench.model();
  bench.pass(grown);
  // The second pass shows that growth builds on the scale already reached: 1.2 * 1.2 = 1.44.
  bench.pass(grown);
  const auto* model = bench.world.get<engine::Transform>(*grown.second);
  EXPECT_FLOAT_EQ(model->scale.x, 1.44f);
  EXPECT_EQ(model->rotation, turned);
  EXPECT_TRUE(bench.scene().joints.empty());
}

TEST(RibbonKinds, ArrowRibbonsFollowTheBonesTheModelHas) {
  bmd::BmdModel model;
  // Bone k sits at (k, 0, 0), so the place of a ribbon's head tells which bone it came from.
  for (int k = 0; k < 5; ++k) {
    bmd::BmdBone bone;
    bone.keys.push_back(bmd::BoneKey{{static_cast<float>(k), 0.0f, 0.0f}});
    model.bones.emplace_back(bone);
  }
  model.actions.push_back(bmd::BmdAction{1, false, 0});
  Scene scene;
  engine::World world;
  const engine::Entity owner = world.spawn_empty();
  engine::Transform place;
  // A quarter turn sends (k, 0, 0) to (0, k, 0), so the head for bone 3 lies at x 10 and y 23.
  place.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  push_arrow_joints(scene, model, 3, {10.0f, 20.0f, 30.0f}, owner, place);
  // Five bones give four ribbons: bone 0 gets none, and joint i follows bone i + 1.
  ASSERT_EQ(scene.joints.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Joint& j = scene.joints[i];
    const float k = static_cast<float>(i + 1);
    EXPECT_NEAR(j.head.x, 10.0f, 1e-4f);
    EXPECT_NEAR(j.head.y, 20.0f + k, 1e-4f);
    EXPECT_EQ(j.kind, JointKind::Swirl);
    EXPECT_EQ(j.target, owner);
    EXPECT_EQ(j.colour_mode, 3);
    EXPECT_EQ((std::array<float, 4>{j.params[0], j.params[1], j.params[2], j.params[3]}),
              (std::array<float, 4>{1.0f, 10.0f, 20.0f, 30.0f}));
  }
  // The forward vector (0, -1, 0) becomes +x under the same quarter turn.
  EXPECT_NEAR(scene.joints[0].direction.x, 1.0f, 1e-5f);
}

TEST(RibbonKinds, ThunderStormStrikesOnlyInItsWindow) {
  PassBench bench;
  Fx fx = fx_of(FxKind::ThunderStorm, 60);
  std::size_t sprites = 0;
  std::size_t strikes = 0;
  // Sprites and strikes come by chance, so a pass is checked only for when they may appear, by the
  // life left after it; the totals then show that both did happen.
  while (fx.life > 0) {
    const std::size_t s0 = bench.scene().sprites.size();
    const std::size_t j0 = bench.scene().joints.size();
    bench.pass(fx);
    const std::size_t s = bench.scene().sprites.size() - s0;
    const std::size_t j = bench.scene().joints.size() - j0;
    if (s) {
      EXPECT_GT(fx.life, 30);
    }
    if (j) {
      EXPECT_GE(fx.life, 41);
    }
    sprites += s;
    strikes += j;
  }
  EXPECT_GT(sprites, 0u);
  EXPECT_GT(strikes, 0u);
  const Joint& bolt = bench.scene().joints[0];
  EXPECT_EQ(bolt.kind, JointKind::Straight);
  EXPECT_EQ(bolt.head.z, 600.0f);
  EXPECT_EQ(bolt.acceleration, 2.0f);
  const auto& lights = bench.scene().ground_lights;
  // One light is laid in each of the 60 passes, outside the strike window too, and it fades from
  // 0.5 to nothing at life 0.
  ASSERT_EQ(lights.size(), 60u);
  EXPECT_FLOAT_EQ(lights.front().colour.r, 0.5f);
  EXPECT_FLOAT_EQ(lights.back().colour.r, 0.0f);

  PassBench small;
  // Sub 1 can strike at life 6, long after the window of the storm above has closed.
  Fx storm = fx_of(FxKind::ThunderStorm, 7, glm::vec3(0.0f), 1);
  const auto u = next_draws(1);
  small.pass(storm);  // life 6: one draw, and seven more when it is below 0.2
  EXPECT_EQ(draws_made(), u[0] < 0.2f ? 8u : 1u);
  EXPECT_EQ(small.scene().joints.size(), u[0] < 0.2f ? 1u : 0u);
}

TEST(RibbonKinds, SkyBoltStrikesAtLivesFourAndTwo) {
  // The life drops before the bolt acts: made with 3 it sees 2, 1 and 0 and strikes once, while
  // made with 5 it sees 4 and 2 and strikes twice.
  for (const auto& [life, strikes] : {std::pair{3, 1u}, std::pair{5, 2u}}) {
    PassBench bench;
    Fx fx = fx_of(FxKind::SkyBolt, life, {100.0f, 100.0f, 50.0f});
    while (fx.life > 0) bench.pass(fx);
    const auto& joints = bench.scene().joints;
    ASSERT_EQ(joints.size(), strikes) << life;
    EXPECT_EQ(joints[0].kind, JointKind::Flicker);
    EXPECT_TRUE(joints[0].fade);
    EXPECT_EQ(joints[0].fade_start, 4);
    EXPECT_FLOAT_EQ(joints[0].fade_divisor, 1.2f);
    // The bolt starts 800 above the effect's own height of 50, and its params[0] strays up to 32
    // from the effect's x.
    EXPECT_NEAR(joints[0].head.z, 850.0f, 1e-3f);
    EXPECT_NEAR(joints[0].params[0], 100.0f, 32.0f);
  }
}

}  // namespace
}  // namespace orv::effects
