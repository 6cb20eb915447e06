// Composite model effects: the Fx entities, falls, tails, records and sounds each spawner leaves,
// checked against known draws of the shared generator.
#include "audio_core/sfx.hpp"
#include "effects/draws.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/model_files.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace orv::effects {
namespace {

using effects_test::model_of;
using effects_test::square;

using effects_test::expect_vec;

// Calls each spawner on a world with a known generator seed, flushes, and reads back the Fx
// entities, their model entities, the Scene records and the sound events. Expected positions,
// speeds and lives come from a second generator with the same seed, so the order in which a
// spawner draws its numbers is part of what is tested. Ribbons sit in the Scene and are tied to
// their effect by the id in its Trail. The last test needs none of this and checks texture
// scrolling on a hand-made model.
constexpr std::uint32_t kSpawnerSeed = 0xC0FFEEu;

class ModelSpawners : public ::testing::Test {
 protected:
  effects_test::DataFolder files;
  effects_test::Stores stores;
  engine::World world;

  ModelSpawners() {
    world.insert_resource(Scene{});
    // The generator is shared by the whole process, so without this reset the draws would depend
    // on which tests ran earlier.
    shared_rng_reset(kSpawnerSeed);
    // Two meshes in each model let the tests tell one glowing mesh from every mesh glowing, and
    // show when the first is skipped.
    for (const char* path : {"Skill/Ice02.bmd", "Skill/Blast01.bmd", "Item/Staff09.bmd", "Skill/Piercing.bmd"})
      files.model(path, model_of({square("rock.jpg", {0, 0, 0}, 10), square("rock.jpg", {0, 0, 5}, 10)}));
    files.texture("Skill/rock.OZJ", 90, 90, 90);
    // Textures are looked for beside their model, so the staff under Item needs its own copy.
    files.texture("Item/rock.OZJ", 90, 90, 90);
  }
  FxContext ctx() { return fx_context(world, &stores.assets); }
  Scene& scene() { return world.resource_mut<Scene>(); }
  struct Spawned {
    engine::Entity entity;
    Fx fx;
  };
  // Returns copies of the matching Fx, so the results stay valid when later spawns add to the
  // world. Call it after a flush, or the new entities may not be found.
  std::vector<Spawned> effects(FxKind kind) {
    std::vector<Spawned> out;
    for (auto [e, fx] : world.query<const Fx>())
      if (fx.kind() == kind) out.push_back({e, fx});
    return out;
  }
  std::vector<audio::SfxAt> sounds() {
    std::vector<audio::SfxAt> out;
    for (const auto& s : world.read<audio::SfxAt>()) out.push_back(s);
    return out;
  }
};

TEST_F(ModelSpawners, IceShardFliesFromItsDrawsAndStartsAtTheOrigin) {
  auto c = ctx();
  spawn_ice_shard(c, {100.0f, 200.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, 4.0f);
  world.flush();
  effects_test::Draws d(kSpawnerSeed);
  // The declarators are evaluated left to right, so u0 to u4 match the spawner's draws: angle,
  // size, speed, life and upward speed. Swapping two would break the expectations below.
  const float u0 = d.next(), u1 = d.next(), u2 = d.next(), u3 = d.next(), u4 = d.next();
  const auto shards = effects(FxKind::SmokingDebris);
  ASSERT_EQ(shards.size(), 1u);
  const Fx& fx = shards[0].fx;
  ASSERT_TRUE(fx.second);
  expect_vec(fx.pos, {100.0f, 200.0f, 210.0f});
  // The cast drops the fraction: a draw of 0.5 gives 39.5, so a life of 39.
  EXPECT_EQ(fx.life, static_cast<int>(32.0f + 15.0f * u3));
  // A draw of 0 points along +y, the direction passed in, and a draw of 0.25 turns it a quarter
  // circle to -x.
  const float a = 6.2831855f * u0;
  expect_vec(fx.vel, 2.0f * (6.4f + 25.5f * u2) * glm::vec3(-std::sin(a), std::cos(a), 0.0f));
  EXPECT_NEAR(fx.vz, 2.0f * (8.0f + 15.0f * u4), 1e-4f);
  // The position is held in Fx at first; the spawner leaves the entity's own Transform at zero
  // even though fx.pos is already set.
  expect_vec(world.get<engine::Transform>(shards[0].entity)->translation, glm::vec3(0.0f));
  const engine::Transform* model = world.get<engine::Transform>(*fx.second);
  ASSERT_NE(model, nullptr);
  EXPECT_NEAR(model->scale.x, 4.0f * (0.8f + 0.3f * u1), 1e-4f);
  const Still* still = world.get<Still>(*fx.second);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->bright.size(), 1u);  // mesh 0 glows
  EXPECT_FLOAT_EQ(still->alpha, 0.3f);
}

TEST_F(ModelSpawners, StoneRingIsEightExplosionsAroundTheCentre) {
  auto c = ctx();
  spawn_stone_ring(c, {1000.0f, 1000.0f, 0.0f});
  world.flush();
  // The points go round in steps of 45 degrees, so index 2 is a quarter turn from index 0. Each
  // lies 220 from the centre and 80 above it.
  ASSERT_EQ(scene().blast_points.size(), 8u);
  expect_vec(scene().blast_points[0], {1000.0f, 780.0f, 80.0f});    // from the -y side
  expect_vec(scene().blast_points[2], {1220.0f, 1000.0f, 80.0f});   // a quarter turn on
  for (const glm::vec3& p : scene().blast_points)
    EXPECT_NEAR(glm::length(glm::vec2(p.x - 1000.0f, p.y - 1000.0f)), 220.0f, 1e-3f);
  // The ring sends its sounds at once, one for each point, unlike the single burst in the next
  // test. The 16 particles make two for each point.
  EXPECT_EQ(sounds().size(), 8u);
  EXPECT_EQ(effects(FxKind::Particle).size(), 16u);
}

TEST_F(ModelSpawners, StoneBurstQueuesABlastAndItsSheet) {
  auto c = ctx();
  spawn_stone_burst(c, {5.0f, 6.0f, 7.0f});
  world.flush();
  ASSERT_EQ(scene().blast_points.size(), 1u);
  expect_vec(scene().blast_points[0], {5.0f, 6.0f, 87.0f});
  ASSERT_EQ(scene().sprites.size(), 1u);
  EXPECT_EQ(scene().sprites[0].texture, "Effect/Explotion01.OZJ");
  expect_vec(scene().sprites[0].colour, glm::vec3(1.0f));
  EXPECT_EQ(effects(FxKind::Particle).size(), 6u);
  EXPECT_TRUE(sounds().empty());  // the blast point is heard when the animator drains it
}

TEST_F(ModelSpawners, ItemBurstWithoutAnItemStillFalls) {
  auto c = ctx();
  spawn_item_model_burst(c, {100.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, std::nullopt);
  world.flush();
  const auto bursts = effects(FxKind::RageBlow);
  ASSERT_EQ(bursts.size(), 1u);
  // With no item there is no model entity to point at, but the burst keeps its life, position and
  // fall.
  EXPECT_FALSE(bursts[0].fx.second);
  EXPECT_EQ(bursts[0].fx.life, 20);
  // (0, -1, 0) turned onto +x carries (-25, -80, 0) to (80, -25, 0).
  expect_vec(bursts[0].fx.pos, {180.0f, 75.0f, 0.0f});
  const Fall* fall = world.get<Fall>(bursts[0].entity);
  ASSERT_NE(fall, nullptr);
  expect_vec(fall->v, {100.0f, 100.0f, 0.0f});
}

TEST_F(ModelSpawners, GroundFlareAndFallingBlastDragATail) {
  // The counter is raised before it is used, so the first ribbon gets id 10.
  scene().next_joint_id = 9;
  auto c = ctx();
  spawn_ground_flare(c, 1000.0f, 2000.0f, {1.0f, 2.0f, 3.0f});
  world.flush();
  effects_test::Draws d(kSpawnerSeed);
  const float u0 = d.next(), u1 = d.next(), u2 = d.next(), u3 = d.next();
  const auto flares = effects(FxKind::PoisonBlast);
  ASSERT_EQ(flares.size(), 1u);
  const Fx& fx = flares[0].fx;
  // The start is drawn from a box set off from the given point: x from 1200 to 1300, y from 1950
  // to 2050, and z from 500 to 800.
  expect_vec(fx.pos, {1200.0f + 100.0f * u0, 1950.0f + 100.0f * u1, 500.0f + 300.0f * u2});
  expect_vec(fx.part.vec3(4), {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(fx.part.sub(), 0);
  EXPECT_EQ(fx.life, 40);
  EXPECT_FALSE(fx.second);
  ASSERT_EQ(scene().joints.size(), 1u);
  const Joint& j = scene().joints[0];
  EXPECT_EQ(j.id, 10u);
  EXPECT_EQ(j.kind, JointKind::Driven);
  EXPECT_EQ(j.texture, "Effect/Flare.OZJ");
  EXPECT_EQ(j.max_points, 20u);
  expect_vec(j.head, fx.pos);
  // The speed lies between 50 and 100, and the fall leans 20 degrees from straight down towards
  // +y. At a draw of 0 that is about (0, 17.1, -47.0).
  const float fall = 50.0f + 50.0f * u3;
  expect_vec(world.get<Fall>(flares[0].entity)->v,
             {0.0f, fall * std::sin(glm::radians(20.0f)), -fall * std::cos(glm::radians(20.0f))});
  EXPECT_EQ(world.get<Trail>(flares[0].entity)->joint, 10u);

  // The second ribbon joins the first in the Scene, so the index below is 1. The reference j is
  // not used from here on, as the list may move when it grows.
  spawn_falling_blast(c, 0.0f, 0.0f);
  world.flush();
  const auto blasts = effects(FxKind::MeteorBlast);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_TRUE(blasts[0].fx.second);
  EXPECT_EQ(blasts[0].fx.life, 30);
  ASSERT_EQ(scene().joints.size(), 2u);
  EXPECT_EQ(scene().joints[1].texture, "Effect/JointLaser01.OZJ");
  EXPECT_EQ(scene().joints[1].max_points, 10u);
  EXPECT_EQ(world.get<Trail>(blasts[0].entity)->joint, scene().joints[1].id);
}

TEST_F(ModelSpawners, AModelThatCannotBeReadLeavesTheEffectWithoutIt) {
  // The file must go before the spawn, since a model already read would be served from the mesh
  // cache.
  std::filesystem::remove(files.data() / "Skill/Blast01.bmd");
  auto c = ctx();
  spawn_falling_blast(c, 0.0f, 0.0f);
  world.flush();
  const auto blasts = effects(FxKind::MeteorBlast);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_FALSE(blasts[0].fx.second);
  EXPECT_NE(world.get<Trail>(blasts[0].entity), nullptr);
}

TEST_F(ModelSpawners, StaffRingSendsEighteenStaffsTheFirstAlongTheDirection) {
  auto c = ctx();
  const glm::vec3 direction{0.0f, 1.0f, 0.0f};
  spawn_staff_ring(c, {0.0f, 0.0f, 20.0f}, direction);
  world.flush();
  const auto staffs = effects(FxKind::FallingStaff);
  ASSERT_EQ(staffs.size(), 18u);
  // The staff is searched for by direction because the order in which a query returns entities
  // need not be the order of spawning.
  const auto first = std::find_if(staffs.begin(), staffs.end(), [&](const Spawned& s) {
    return glm::length(s.fx.dir - direction) < 1e-4f;
  });
  ASSERT_NE(first, staffs.end());
  // Staffs start 280 above the given point: 20 + 280 = 300.
  expect_vec(first->fx.pos, {0.0f, 0.0f, 300.0f});
  expect_vec(world.get<Fall>(first->entity)->v, {0.0f, 80.0f, -10.0f});
  ASSERT_TRUE(first->fx.second);
  // The staff's forward axis points along the direction, tilted 20 degrees.
  const glm::vec3 forward = world.get<engine::Transform>(*first->fx.second)->rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  EXPECT_NEAR(forward.y, std::cos(glm::radians(20.0f)), 1e-4f);
  EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
  EXPECT_EQ(world.get<Still>(*first->fx.second)->bright.size(), 2u);  // every mesh glows
}

TEST_F(ModelSpawners, PiercingTwistWindsFourHelixesAndSounds) {
  auto c = ctx();
  spawn_piercing_twist(c, {1.0f, 2.0f, 3.0f}, {0.0f, -1.0f, 0.0f});
  world.flush();
  ASSERT_EQ(scene().joints.size(), 4u);
  // The phases are 0, a quarter turn, a half turn and two thirds of a turn, so the fourth gap is
  // narrower than the others.
  const float phases[] = {0.0f, 1.5707964f, 3.1415927f, 4.1887903f};
  for (std::size_t i = 0; i < 4; ++i) {
    const Joint& j = scene().joints[i];
    EXPECT_EQ(j.kind, JointKind::Helix);
    EXPECT_FLOAT_EQ(j.params[8], phases[i]);
    EXPECT_FLOAT_EQ(j.params[6], 18.0f);
    EXPECT_TRUE(j.fade);
    EXPECT_EQ(j.fade_start, 15);
    EXPECT_EQ(j.life, 30);
  }
  const auto shots = effects(FxKind::PiercingShot);
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_TRUE(shots[0].fx.second);
  const Still* still = world.get<Still>(*shots[0].fx.second);
  // The sum is checked because it does not matter here whether the remaining mesh glows.
  EXPECT_EQ(still->plain.size() + still->bright.size(), 1u);  // the first mesh is skipped
  const auto heard = sounds();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].path, "Sound/sAquaFlash.wav");
}

TEST_F(ModelSpawners, RotatedModelMarksOnlyKindsZeroAndOne) {
  auto c = ctx();
  const engine::Entity orb = spawn_rotated_model(c, "Skill/Ice02.bmd", {1.0f, 1.0f, 1.0f}, 1,
                                                 KindPart::of(FxKind::FireOrb), 12, 90.0f, 2.0f);
  // Same model, size and turn as the first, but with number 0 and the Particle kind, and it must
  // come out without a Flight.
  const engine::Entity other = spawn_rotated_model(c, "Skill/Ice02.bmd", {1.0f, 1.0f, 1.0f}, 0,
                                                   KindPart::of(FxKind::Particle), 12, 90.0f, 2.0f);
  world.flush();
  EXPECT_NE(world.get<Flight>(orb), nullptr);
  EXPECT_EQ(world.get<Flight>(other), nullptr);
  const Fx* fx = world.get<Fx>(orb);
  ASSERT_TRUE(fx && fx->second);
  EXPECT_EQ(fx->life, 12);
  const engine::Transform* t = world.get<engine::Transform>(*fx->second);
  // A turn of 90 degrees carries +x to +y, so the angle is in degrees and turns about the z axis.
  expect_vec(t->rotation * glm::vec3(1.0f, 0.0f, 0.0f), {0.0f, 1.0f, 0.0f});
  EXPECT_FLOAT_EQ(t->scale.x, 2.0f);
  EXPECT_FLOAT_EQ(world.get<Still>(*fx->second)->alpha, 0.0f);
}

TEST(ScrollEffectModelTexture, ShiftsOnlyThePlainMaterialsOfAStillModel) {
  engine::World world;
  world.insert_resource(engine::Assets<engine::StandardMaterial>{});
  auto& materials = world.resource_mut<engine::Assets<engine::StandardMaterial>>();
  Still still;
  still.plain = {materials.add(engine::StandardMaterial{})};
  still.bright = {materials.add(engine::StandardMaterial{})};
  const auto gone = materials.add(engine::StandardMaterial{});
  // The handle stays in the plain list after its material is removed, so scrolling must pass over
  // handles that no longer resolve.
  materials.remove(gone);
  still.plain.push_back(gone);
  const engine::Entity model = world.spawn(still);
  const engine::Entity bare = world.spawn(engine::Transform{});

  // An entity without a Still has no materials to scroll, and the call must simply do nothing.
  scroll_effect_model_texture(world, bare, 0.5f);
  scroll_effect_model_texture(world, model, -0.2f);
  auto& store = world.resource<engine::Assets<engine::StandardMaterial>>();
  EXPECT_FLOAT_EQ(store.get(still.plain[0])->uv_transform.translation.x, -0.2f);
  EXPECT_FLOAT_EQ(store.get(still.bright[0])->uv_transform.translation.x, 0.0f);
}

}  // namespace
}  // namespace orv::effects
