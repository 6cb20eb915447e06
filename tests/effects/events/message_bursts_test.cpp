// Mist clouds, flare glows and medal landings: each message of the frame gives its records or
// effects, drawn from the shared generator in a fixed order.
#include "effects/draws.hpp"
#include "effects/effects_plugin.hpp"
#include "effects/events/event_effects.hpp"
#include "effects/kinds/quake_crack.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/medal_lands.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// Mist, flares and medal landings are checked by running one system on a small world and
// recomputing the expected numbers from a second generator started at the same seed. The seed is
// set when the world is built, so the copy can replay the draws afterwards in the same order.
// Comparing the final generator state catches a draw too many or too few, even where the records
// look right. The medal tests add model files and flat terrain, and the last test sends messages
// through the whole plugin.
constexpr std::uint32_t kBurstSeed = 0x5EED1234u;

// The three message types are registered before a test writes one, and the shared generator is put
// back to the known seed, so no test depends on draws made by an earlier one.
struct BurstWorld {
  engine::World world;
  BurstWorld() {
    world.insert_resource(Scene{});
    world.add_message<Mist>();
    world.add_message<Flare>();
    world.add_message<MedalLands>();
    shared_rng_reset(kBurstSeed);
  }
  Scene& scene() { return world.resource_mut<Scene>(); }
};

TEST(MistClouds, EachMistLaysOneCloudFromItsOwnSevenDraws) {
  BurstWorld w;
  const Mist first{{1000.0f, 2000.0f, 300.0f}, {0.2f, 0.4f, 0.6f}};
  const Mist second{{-50.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  w.world.write(first);
  w.world.write(second);
  w.world.run_system(drift_mist_clouds);

  ASSERT_EQ(w.scene().sprites.size(), 2u);
  // Built from the seed and not from the present shared state, which the system has already moved
  // on. It is made once outside the loop, so the second cloud's draws follow directly after the
  // first's.
  effects_test::Draws d(kBurstSeed);
  for (int i = 0; i < 2; ++i) {
    const Mist& m = i == 0 ? first : second;
    const Sprite& s = w.scene().sprites[static_cast<std::size_t>(i)];
    // Declarators in one declaration are initialised from left to right, which fixes the order of
    // the seven draws. Splitting them into function arguments would lose that order.
    const float u1 = d.next(), u2 = d.next(), k0 = d.next(), k1 = d.next(), k2 = d.next(), k3 = d.next(),
                u7 = d.next();
    // Offsets are floored to whole units: u1 = 0.1 gives floor(-200) = -200 and k0 = 0.5 puts the
    // cloud floor(11) = 11 below the mist point.
    expect_vec(s.pos, {m.point.x + std::floor(500.0f * u1 - 250.0f), m.point.y + std::floor(500.0f * u2 - 250.0f),
                       m.point.z - std::floor(20.0f * k0 + 1.0f)});
    // These bounds do not use the replayed draws, so they hold the cloud near its mist even if the
    // formula above and the system changed together.
    const float below = m.point.z - s.pos.z;
    EXPECT_GE(below, 1.0f);
    EXPECT_LE(below, 20.0f);
    EXPECT_LE(std::abs(s.pos.x - m.point.x), 250.0f);
    EXPECT_LE(std::abs(s.pos.y - m.point.y), 250.0f);
    // The turn lies between 0.4 * 0.8 = 0.32 and 0.7 * 0.8 = 0.56, and k2 only picks its sign.
    // With k1 = 0.5 it is 0.44, negative once k2 reaches 0.5.
    const float turn = (0.3f * k1 + 0.4f) * 0.8f;
    EXPECT_FLOAT_EQ(s.spin, k2 < 0.5f ? turn : -turn);
    EXPECT_FLOAT_EQ(s.size, 1.8f + 0.2f * k3);
    EXPECT_FLOAT_EQ(s.angle, 360.0f * u7);
    EXPECT_EQ(s.texture, "Effect/clouds.OZJ");
    EXPECT_EQ(s.anchor.tag, Anchor::Tag::World);
    EXPECT_EQ(s.life, 300);
    expect_vec(s.colour, m.colour);
    EXPECT_TRUE(s.float_up);
    EXPECT_EQ(s.velocity, glm::vec3(0.0f));
    EXPECT_EQ(s.rise, 0.0f);
    EXPECT_EQ(s.grow, 0.0f);
    EXPECT_EQ(s.fade_out, 0.0f);
    EXPECT_EQ(s.blend, 0);
  }
  // Two mists must have used exactly fourteen draws.
  EXPECT_EQ(shared_rng_state(), d.state);
}

TEST(MistClouds, AFullSpriteListDropsTheCloudButStillTakesItsDraws) {
  BurstWorld w;
  w.scene().sprites.assign(kMostSprites, Sprite{});
  w.world.write(Mist{{0.0f, 0.0f, 0.0f}, glm::vec3(1.0f)});
  w.world.run_system(drift_mist_clouds);
  EXPECT_EQ(w.scene().sprites.size(), kMostSprites);
  effects_test::Draws d(kBurstSeed);
  // Seven draws are what one stored cloud takes. Keeping them when the list is full means later
  // users of the shared generator get the same numbers however crowded the scene is.
  d.skip(7);
  EXPECT_EQ(shared_rng_state(), d.state);
}

TEST(FlareGlows, EachFlareIsOneWhiteHeadCirclingItsPoint) {
  BurstWorld w;
  w.scene().sprites.assign(kMostSprites, Sprite{});  // ribbons do not care
  // The expected id below is 42: the counter is raised first and the new value is given to the
  // ribbon.
  w.scene().next_joint_id = 41;
  w.world.write(Flare{{300.0f, 400.0f, 50.0f}});
  w.world.run_system(spin_flare_glows);

  ASSERT_EQ(w.scene().joints.size(), 1u);
  const Joint& j = w.scene().joints[0];
  effects_test::Draws d(kBurstSeed);
  const float u1 = d.next(), u2 = d.next();
  EXPECT_EQ(shared_rng_state(), d.state) << "two draws, no third for the size";
  EXPECT_EQ(j.kind, JointKind::Circling);
  EXPECT_EQ(j.anchor.tag, Anchor::Tag::World);
  // Only entries 5 and 8 are random. With u1 = 0.25 entry 5 is -75, and with u2 = 0.5 entry 8 is
  // 3; the first three entries repeat the flare's point.
  const std::array<float, 12> params{300.0f, 400.0f, 50.0f, 40.0f, 0.0f, 300.0f * u1 - 150.0f,
                                     1.0f,   -1.0f,  4.0f * u2 + 1.0f, 0.0f, 0.0f, -0.002f};
  for (std::size_t i = 0; i < params.size(); ++i) EXPECT_FLOAT_EQ(j.params[i], params[i]) << "parameter " << i;
  EXPECT_EQ(j.max_points, 0u);
  EXPECT_EQ(j.texture, "Effect/Flare.OZJ");
  EXPECT_EQ(j.head_texture, "Effect/Flare.OZJ");
  EXPECT_EQ(j.head_mode, 0);
  EXPECT_EQ(j.head_size, 0.19f);
  EXPECT_EQ(j.head_colour, glm::vec3(1.0f));
  EXPECT_EQ(j.colour, glm::vec3(1.0f));
  EXPECT_FALSE(j.fade);
  EXPECT_EQ(j.width, 10.0f);
  EXPECT_EQ(j.life, 60);
  EXPECT_EQ(j.id, 42u);
}

class MedalLandings : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the folder outlives the stores
  // and the world.
  effects_test::DataFolder files;
  effects_test::Stores stores;
  BurstWorld w;

  MedalLandings() {
    for (const char* path : {"Skill/EarthQuake06.bmd", "Skill/EarthQuake04.bmd"})
      files.model(path, effects_test::model_of({effects_test::square("crack.jpg", {0, 0, 0}, 10)}));
    files.texture("Skill/crack.OZJ", 90, 90, 90);
    world::TerrainMap map;
    // A flat map of 256 by 256 heights makes the expected ground height the same at both landing
    // points.
    map.terrain.heights.assign(65536, 250.0f);
    w.world.insert_resource(std::move(map));
  }
};

TEST_F(MedalLandings, EachLandingStampsTwoShockModelsOnTheGround) {
  FxContext ctx = fx_context(w.world, &stores.assets);
  stamp_medal_landing(ctx, {12850.0f, 13025.5f});
  stamp_medal_landing(ctx, {100.0f, 200.0f});
  w.world.flush();

  std::vector<Fx> cracks;
  for (auto [e, fx] : w.world.query<const Fx>()) cracks.push_back(fx);
  ASSERT_EQ(cracks.size(), 4u);
  std::size_t deep = 0;
  for (const Fx& fx : cracks) {
    EXPECT_EQ(fx.kind(), FxKind::QuakeCrack);
    EXPECT_EQ(fx.life, 35);
    // The ground is at 250 and the crack lies 3 above it.
    EXPECT_FLOAT_EQ(fx.pos.z, 253.0f);
    EXPECT_EQ(fx.dir, glm::vec3(0.0f, -1.0f, 0.0f));
    // An ASSERT and not an EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(fx.second) << "the shock model was built";
    const engine::Transform* model = w.world.get<engine::Transform>(*fx.second);
    ASSERT_NE(model, nullptr);
    expect_vec(model->translation, fx.pos);
    EXPECT_FLOAT_EQ(model->scale.x, 0.55f);
    // The two models differ in their fade divisor and sinking start (10 / 13 against 3 / 10).
    const KindPart want = fx.part.f32(4) == 10.0f ? quake_crack_part(0, 0, 10.0f, 0, 0, 13)
                                                  : quake_crack_part(0, 0, 3.0f, 0, 0, 10);
    // The comparison adds 1 or 0, so the total counts the models with divisor 10. Two of four
    // leaves two of the other sort, which stops four equal cracks from passing.
    deep += fx.part.f32(4) == 10.0f;
    EXPECT_EQ(fx.part.bytes, want.bytes);
  }
  EXPECT_EQ(deep, 2u);
  EXPECT_EQ(shared_rng_state(), kBurstSeed) << "a landing draws nothing";
}

TEST_F(MedalLandings, TheSystemAnswersEveryMessageAndNothingTwice) {
  w.world.write(MedalLands{{500.0f, 600.0f, 0.0f}});
  w.world.run_system(mark_medal_landings);
  // The second run must find the message already read; reading it again would leave four effects
  // instead of two.
  w.world.run_system(mark_medal_landings);
  w.world.flush();
  EXPECT_EQ(w.world.count<Fx>(), 2u);
}

TEST(MedalPointText, KeepsAFractionalPartOnEveryCoordinate) {
  EXPECT_EQ(medal_point_text({12850.0f, 13025.5f}), "Vec2(12850.0, 13025.5)");
  EXPECT_EQ(medal_point_text({-3.0f, 0.25f}), "Vec2(-3.0, 0.25)");
}

// Through the plugin: messages written before a frame are answered in it.
TEST(MessageBurstsInThePlugin, MistAndFlareAreAnsweredInTheWorld) {
  engine::App app;
  app.world().insert_resource(engine::TimeUpdateStrategy{0.04});
  screen::init_screen_state(app);
  app.add_message<world::MapSwitched>();
  app.add_plugins(EffectsPlugin{});
  screen::set_next_screen(app.world(), screen::Screen::World);
  app.update();
  // Written after the first update, which lets the requested change to the World screen take place
  // before the messages need answering.
  app.world().write(Mist{{0.0f, 0.0f, 500.0f}, glm::vec3(1.0f)});
  app.world().write(Flare{{0.0f, 0.0f, 0.0f}});
  app.update();
  const Scene& scene = app.world().resource<Scene>();
  // Counted by texture, and the ribbon by kind, so that other records the plugin may add do not
  // upset the result.
  EXPECT_EQ(std::ranges::count_if(scene.sprites, [](const Sprite& s) { return s.texture == "Effect/clouds.OZJ"; }), 1);
  EXPECT_EQ(std::ranges::count_if(scene.joints, [](const Joint& j) { return j.kind == JointKind::Circling; }), 1);
}

}  // namespace
}  // namespace orv::effects
