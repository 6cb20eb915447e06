// What rides and flies with the characters, and the event maps' life: mounts under riders,
// guardian figures with their halos, lightning, the sea monster and the drifting sandstorm.
#include "actors/actor.hpp"
#include "ambience_rig.hpp"
#include "login/select/rides.hpp"
#include "safe/safe_area.hpp"
#include "world/terrain/frame_lights.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <optional>

namespace {

using namespace ambience_test;

// Writes its models and textures into the data folder before a test enters a map. The rider stands
// apart from the hero: mounts are tested on the rider's look, guardians on the hero's worn items.
struct Company : Rig {
  engine::Entity rider;
  Company() {
    for (const char* m : {"Skill/Rider02.bmd", "Skill/fenril_red.bmd", "Skill/fenril_blue.bmd", "Player/Helper01.bmd",
                          "Monster/Monster34.bmd"})
      model(m);
    texture("Effect/flare01.OZJ");
    texture("Object9/sand01.OZJ");
    texture("Object9/sand02.OZJ");
    orv::actors::Actor actor;
    actor.index = 9;
    // Must agree with the position below, at 100 units a tile: 13000 / 100 = 130 and 12800 / 100 =
    // 128. The safe-tile check marks this same tile in the map's attributes.
    actor.tile = {130, 128};
    rider = world().spawn(actor, engine::Transform::from_translation({13000, 12800, 40}), orv::assets::Animated{});
  }
  // Overwrites slot 8 of the rider's look, where the mount is read from. The change shows only
  // after a frame, and an earlier mount has to be replaced by then.
  void rides(std::uint16_t index, std::uint8_t kind) {
    auto& slot = world().get_mut<orv::actors::Actor>(rider)->look[8];
    slot = orv::actors::LookSlot{index, 13, 0, kind, 0};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

TEST(Mounts, SitUnderTheirRidersAndFollowWhatTheyDo) {
  Company t;
  t.enter(3, 4);
  t.rides(37, 0);
  t.frame();
  auto mounts = t.all<Mount>();
  ASSERT_EQ(mounts.size(), 1u);
  // Kept to tell later whether a change of kind reuses the entity or builds a new one.
  const engine::Entity red = mounts[0].first;
  t.world().get_mut<orv::assets::Animated>(t.rider)->action = 112;
  t.frame();
  const auto* model = t.world().get<orv::assets::Animated>(red);
  EXPECT_EQ(model->action, 2u);
  EXPECT_EQ(model->speed, 15.0f);
  EXPECT_EQ(t.world().get<engine::Transform>(red)->scale, glm::vec3(0.9f));
  EXPECT_EQ(t.world().get<engine::Transform>(red)->translation, glm::vec3(13000, 12800, 40));
  // mount_action gives no value for some rider actions, and then the mount must keep its current
  // action instead of falling back to 0.
  t.world().get_mut<orv::assets::Animated>(t.rider)->action = 50;
  t.frame();
  EXPECT_EQ(t.world().get<orv::assets::Animated>(red)->action, 2u) << "action 50 keeps what the wolf plays";

  t.rides(37, 2);
  t.frame();
  mounts = t.all<Mount>();
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_NE(mounts[0].first, red) << "the blue wolf replaces the red one";
  EXPECT_EQ(mounts[0].second.kind, 2);

  t.rides(3, 0);
  t.frame();
  t.frame();
  const engine::Entity pothrak = t.all<Mount>().at(0).first;
  EXPECT_EQ(t.world().get<engine::Transform>(pothrak)->translation.z, 10.0f) << "30 under its rider off the flying maps";
  // Attributes are stored row by row, y * 256 + x, so this is the rider's tile {130, 128}.
  t.map().terrain.attributes[128 * 256 + 130] = 0x01;
  t.frame();
  EXPECT_EQ(*t.world().get<engine::Visibility>(pothrak), engine::Visibility::Hidden) << "hidden on a safe tile";

  // Columns are mount index, rider's action, whether the mount flies, then the expected mount
  // action and speed. The same rider action can differ by mount: 0 gives index 4 a standing action
  // but leaves index 37 unchanged.
  for (const auto& [index, rider, flying, action, speed] :
       {std::tuple{3, 20, true, 3, 8.5f}, {3, 68, false, 6, 8.5f}, {4, 0, false, 0, 7.5f}, {4, 84, false, 2, 8.5f},
        {2, 74, false, 2, 8.5f}, {37, 127, false, 1, 25.0f}, {37, 231, false, 0, 10.0f}}) {
    const auto got = mount_action(static_cast<std::uint16_t>(index), static_cast<std::size_t>(rider), flying);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first, static_cast<std::size_t>(action)) << index << " " << rider;
    EXPECT_EQ(got->second, speed);
  }
  // 230 and 232 enclose 231, which does have an action in the table above, so a range check around
  // it would fail here.
  for (std::size_t unchanged : {0u, 89u, 130u, 230u, 232u}) EXPECT_FALSE(mount_action(37, unchanged, false)) << unchanged;
}

// The model options each mount is built with: the option flag and the factor pair.
TEST(Mounts, AreBuiltWithTheirModelOptions) {
  Company t;
  // Company's own list lacks this model, so it is written here, before the map is entered.
  t.model("Skill/DarkHorse.bmd");
  t.enter(3, 4);
  struct Case {
    std::uint16_t index;
    std::uint8_t kind;
    bool flag;
    // Empty means the model must be built with no factors at all, which is not the same as a pair
    // of ones.
    std::optional<std::array<float, 2>> factors;
  };
  // One rider goes through all the cases in a single world, so finding exactly one mount each time
  // also shows that the previous one was removed.
  for (const Case c : {Case{4, 0, true, std::array{0.8f, 0.3f}}, Case{37, 2, true, std::array{1.0f, 1.0f}},
                       Case{3, 0, false, std::nullopt}}) {
    t.rides(c.index, c.kind);
    t.frame();
    t.frame();
    const auto mounts = t.all<Mount>();
    ASSERT_EQ(mounts.size(), 1u) << c.index;
    const auto* model = t.world().get<orv::assets::Animated>(mounts[0].first);
    ASSERT_NE(model, nullptr) << c.index;
    EXPECT_EQ(model->part_settings.flag, c.flag) << c.index;
    EXPECT_EQ(model->part_settings.factors, c.factors) << c.index;
  }
}

// The selection stage has no map: a mounted figure there (login::Rides) gets its mount beside it
// under the stage's anchor, at the figure's size, never flying and never hidden.
TEST(Mounts, StandUnderTheMountedFiguresOfTheSelection) {
  Company t;
  t.enter(8, 9);  // a map where a Pothrak flies: not on the stage
  const engine::Entity anchor = t.world().spawn(engine::Transform{}, engine::Visibility::Inherited);
  // The z already includes the rider's lift: 30 below -39970 is -40000, where the mount is
  // expected.
  const glm::vec3 at{36, 200, -39970};
  const engine::Entity figure =
      t.world().spawn(orv::login::Rides{3, 0}, engine::Transform{at, glm::quat(1, 0, 0, 0), glm::vec3(1.2f)},
                      engine::Visibility::Inherited, orv::assets::Animated{}, engine::ChildOf{anchor});
  t.frame();
  t.frame();
  auto mounts = t.all<Mount>();
  ASSERT_EQ(mounts.size(), 1u);
  const engine::Entity pothrak = mounts[0].first;
  EXPECT_EQ(mounts[0].second.owner, figure);
  // The mount is a sibling of the figure, not its child, so its local place and scale are in the
  // anchor's frame. As a child it would take on the figure's 1.2 a second time.
  EXPECT_EQ(t.world().get<engine::ChildOf>(pothrak)->parent, anchor);
  const auto* place = t.world().get<engine::Transform>(pothrak);
  EXPECT_EQ(place->translation, at - glm::vec3(0, 0, 30)) << "on the stage's floor, under the lifted figure";
  EXPECT_EQ(place->scale, glm::vec3(1.2f));
  EXPECT_EQ(*t.world().get<engine::Visibility>(pothrak), engine::Visibility::Inherited);
  EXPECT_EQ(t.world().get<orv::assets::Animated>(pothrak)->action, 0u) << "standing, not flying";

  *t.world().get_mut<orv::login::Rides>(figure) = orv::login::Rides{37, 2};
  t.frame();
  t.frame();
  mounts = t.all<Mount>();
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].second.index, 37);
  // The figure's size and the wolf's own 0.9 multiply, to 1.08.
  EXPECT_EQ(t.world().get<engine::Transform>(mounts[0].first)->scale, glm::vec3(1.2f * 0.9f));
  // Since the mount hangs under the anchor, despawning the figure does not take it along through
  // the hierarchy; the ambience has to notice that the owner is gone.
  t.world().despawn(figure);
  t.frame();
  t.frame();
  EXPECT_TRUE(t.all<Mount>().empty()) << "the mount leaves with its figure";
}

TEST(Guardians, FollowTheirWearerWithAHaloAndLeaveWithTheItem) {
  Company t;
  t.enter(3, 4);
  t.world().get_mut<orv::player::Player>(t.hero)->worn[8] = orv::player::WornSlot{0, 13, 0, 0, 0};
  t.frame();
  const auto figures = t.all<Pet>();
  ASSERT_EQ(figures.size(), 1u);
  // A copy, so pet.halo can still be checked at the end, when the figure and its component no
  // longer exist.
  const auto [figure, pet] = figures[0];
  EXPECT_EQ(t.world().get<engine::Transform>(figure)->translation, t.hero_at() + glm::vec3(0, 0, 150));
  ASSERT_TRUE(t.world().alive(pet.halo));
  EXPECT_EQ(t.world().get<engine::ChildOf>(pet.halo)->parent, figure);
  // 300 steps of 0.04 s are 12 s of wandering. The distance is checked every frame, so a short
  // excursion fails too, while the height is checked once at the end, within 100 of the starting
  // 150.
  for (int i = 0; i < 300; ++i) {
    t.frame();
    const glm::vec3 f = t.world().get<engine::Transform>(figure)->translation;
    ASSERT_LT(glm::length(glm::vec2(f - t.hero_at())), 1000.0f);
  }
  const float h = t.world().get<engine::Transform>(figure)->translation.z - t.hero_at().z;
  EXPECT_GT(h, 50.0f);
  EXPECT_LT(h, 250.0f);
  // A jump of 7200 on both axes, about 10180 in all, far beyond the 1000 allowed while wandering.
  // One frame must close it.
  t.move_hero({20000, 20000, 0});
  t.frame();
  EXPECT_LT(glm::length(glm::vec2(t.world().get<engine::Transform>(figure)->translation - t.hero_at())), 50.0f)
      << "jumps back to a teleported owner";
  t.world().get_mut<orv::player::Player>(t.hero)->worn[8] = orv::player::WornSlot{};
  t.frame();
  EXPECT_TRUE(t.all<Pet>().empty());
  EXPECT_FALSE(t.world().alive(pet.halo)) << "the halo goes with its figure";
}

// The client turns the map root from the map's z-up frame into the engine's y-up one; the halo
// must face the camera in the scene, not in the map's frame.
TEST(Guardians, TheHaloFacesTheCameraThroughTheTurnedMapRootAndFlickersPaleGreen) {
  Company t;
  // A quarter turn back about x takes the map's up, (0, 0, 1), to the engine's up, (0, 1, 0).
  const glm::quat root_turn = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0));
  t.world().get_mut<engine::Transform>(t.root)->rotation = root_turn;
  // Yaw and pitch are both nonzero, so a halo that ignores either one, or applies them in the
  // wrong frame, cannot match by chance.
  const glm::quat eye = glm::angleAxis(0.4f, glm::vec3(0, 1, 0)) * glm::angleAxis(-0.7f, glm::vec3(1, 0, 0));
  engine::Transform camera = *t.world().get<engine::Transform>(t.camera);
  camera.rotation = eye;
  *t.world().get_mut<engine::Transform>(t.camera) = camera;
  *t.world().get_mut<engine::GlobalTransform>(t.camera) = engine::GlobalTransform{camera.matrix()};
  t.enter(3, 4);
  t.world().get_mut<orv::player::Player>(t.hero)->worn[8] = orv::player::WornSlot{0, 13, 0, 0, 0};
  t.frame();  // the figure and its halo are made
  const auto figures = t.all<Pet>();
  ASSERT_EQ(figures.size(), 1u);
  const auto& [figure, pet] = figures[0];
  const auto& materials = t.world().resource<engine::Assets<engine::StandardMaterial>>();
  for (int i = 0; i < 40; ++i) {
    t.frame();  // the figure wanders and turns: the halo turns back toward the camera each frame
    // The halo's rotation in the scene is multiplied out from the local ones, root first, so the
    // check does not depend on propagated matrices.
    const glm::quat in_scene =
        root_turn * t.world().get<engine::Transform>(figure)->rotation * t.world().get<engine::Transform>(pet.halo)->rotation;
    // Two axes fix an orientation. Comparing directions also avoids the sign of quaternions, where
    // q and -q are the same turn. The tolerance allows a little under one degree.
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}) {
      const glm::vec3 got = in_scene * axis, want = eye * axis;
      ASSERT_NEAR(glm::dot(got, want), 1.0f, 1e-4f) << "frame " << i << ": the halo turned away from the camera";
    }
    const auto* handle = t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(pet.halo);
    ASSERT_NE(handle, nullptr);
    const engine::Color c = materials.get(handle->material)->base_color;
    // The flicker factor is recovered from red, and green and blue must then carry the same one.
    // At 0.7 the colour is (0.35, 0.56, 0.42). Alpha stays at 1, so the flicker is in brightness
    // alone.
    const float f = c.r / 0.5f;
    ASSERT_GE(f, 0.7f - 1e-5f);
    ASSERT_LE(f, 1.0f + 1e-5f);
    ASSERT_NEAR(c.g, 0.8f * f, 1e-5f);
    ASSERT_NEAR(c.b, 0.6f * f, 1e-5f);
    ASSERT_EQ(c.a, 1.0f);
  }
}

TEST(EventMaps, LightningFlashesOnOmbrathAndThundersOnlyEnhanced) {
  for (bool enhanced : {true, false}) {
    Company t;
    t.world().resource_mut<orv::menu::MenuOptions>().enhanced_looks = enhanced;
    t.enter(5, 10);
    std::size_t lit = 0;
    for (int i = 0; i < 250; ++i) {
      // Cleared before each frame, so a light found afterwards belongs to that frame and lit
      // counts frames, not flashes.
      t.world().resource_mut<orv::world::TerrainLights>().lights.clear();
      t.frame();
      if (t.world().resource<orv::world::TerrainLights>().lights.empty()) continue;
      ++lit;
      const double ms = t.world().resource<engine::Time>().elapsed_secs_f64 * 1000.0;
      // The extra 80 ms are two frames of 40 ms, for a flash that starts late in the second and is
      // still burning just after it.
      ASSERT_LT(std::fmod(ms, 4000.0), 1000.0 + 80.0) << "flashes start only in the first second of every four";
    }
    EXPECT_GT(lit, 0u);
    std::size_t thunder = 0;
    // Flashes are expected under both looks, the sound under the enhanced one alone. 250 frames
    // last 10 s, so with 3 s between them thunder fits at 0, 3, 6 and 9 s, four times at most.
    for (const auto& s : t.seen().sounds) thunder += s.path == "Sound/eThunder.wav";
    if (enhanced) {
      EXPECT_GE(thunder, 1u);
      EXPECT_LE(thunder, 4u) << "at most one every 3 s over 10 s";
    } else {
      EXPECT_EQ(thunder, 0u);
    }
  }
}

TEST(EventMaps, TheSeaMonsterSwimsUnderNethrineTwoAtATime) {
  Company t;
  t.enter(25, 26);
  std::size_t most = 0, seen = 0;
  // 1500 frames are 60 s, long enough for monsters to come and go. seen adds up monsters over
  // frames, so it proves that some appeared, not how many.
  for (int i = 0; i < 1500; ++i) {
    t.frame();
    const auto monsters = t.all<Zavadod>();
    most = std::max(most, monsters.size());
    seen += monsters.size();
    for (auto [e, z] : monsters) ASSERT_NEAR(t.world().get<engine::Transform>(e)->translation.z, -800.0f, 1e-3f);
  }
  EXPECT_GT(seen, 0u);
  EXPECT_LE(most, 2u);
  while (t.all<Zavadod>().empty()) t.frame();
  // Picked after waiting for a frame with a monster in it, since the long run above may end with
  // none swimming.
  const engine::Entity swimming = t.all<Zavadod>().front().first;
  t.move_hero(t.hero_at() + glm::vec3(4000, 0, 0));
  t.frame();
  EXPECT_FALSE(t.world().alive(swimming)) << "left 3000 behind, it goes at once";
  t.enter(3, 4);
  EXPECT_TRUE(t.all<Zavadod>().empty()) << "a map switch clears them";
}

TEST(Sandstorm, FillsTheViewAndStaysPutInTheWorld) {
  Company t;
  t.world().resource_mut<orv::menu::MenuOptions>().enhanced_looks = false;
  t.enter(8, 9);
  t.frame();
  const auto layers = t.all<Sand>();
  ASSERT_EQ(layers.size(), 2u);
  const auto* place = t.world().get<engine::Transform>(layers[0].first);
  EXPECT_FLOAT_EQ(place->translation.z, -20.0f) << "twice the near distance ahead";
  // The view's height at 20 ahead: 2 * 20 * tan(0.6 / 2), about 12.4, from the rig camera's field
  // of view and near distance of 10. Its 4:3 aspect makes the width about 16.5.
  const float l = 4.0f * 10.0f * std::tan(0.3f);
  EXPECT_NEAR(place->scale.y, l, 1e-4f);
  EXPECT_NEAR(place->scale.x, l * 4.0f / 3.0f, 1e-4f);

  // Standing still: v stays, u scrolls with the wind.
  const auto before = t.all<Sand>();
  t.frame();
  for (auto [e, sand] : before) {
    const Sand* now = t.world().get<Sand>(e);
    EXPECT_EQ(now->offset.y, sand.offset.y);
    EXPECT_NE(now->offset.x, sand.offset.x);
  }
  // A step sideways (along the camera's right, +x here) shifts u beyond the wind; a teleport shifts nothing.
  const auto still = t.all<Sand>();
  t.move_hero(t.hero_at() + glm::vec3(100, 0, 0));
  t.frame();
  const Sand* first = t.world().get<Sand>(still[0].first);
  // Speed is per millisecond, and a frame lasts 40 of them. Taking the wind away leaves the shift
  // caused by the hero's step.
  const float wind = still[0].second.speed * 40.0f;
  EXPECT_GT(std::abs(first->offset.x - still[0].second.offset.x - wind), 1e-4f);
  const auto jumped = t.all<Sand>();
  t.move_hero(t.hero_at() + glm::vec3(0, 0, 5000));
  t.frame();
  // Only v can be compared exactly, because the wind goes on moving u during the teleport frame.
  EXPECT_EQ(t.world().get<Sand>(jumped[0].first)->offset.y, jumped[0].second.offset.y);
  // The factor is height / 480 and never below 1: 720 gives 1.5, while 400 would give 0.83 and is
  // held at 1. A height that is not a number gives 1 as well.
  EXPECT_EQ(sand_grains(720.0f), 1.5f);
  EXPECT_EQ(sand_grains(400.0f), 1.0f);
  EXPECT_EQ(sand_grains(std::nanf("")), 1.0f);
}

// Only the fine layer's repeats follow the interface's height; upright, that is the top view's.
TEST(Sandstorm, TheFineGrainsFollowTheInterfaceHeightAndUprightTheTopViews) {
  Company t;
  auto& size = t.world().get_mut<engine::Window>(t.window)->resolution;
  size.physical_width = 720;
  size.physical_height = 1280;
  t.enter(8, 9);
  t.frame();
  // The layer's texture repeats as drawn, over the repeats it was made with.
  const auto grains = [&](bool second) {
    for (auto [e, sand, mat] : t.world().query<const Sand, const engine::MeshMaterial3d<engine::StandardMaterial>>())
      if (sand.second == second) {
        const glm::mat2& m = t.world().resource<engine::Assets<engine::StandardMaterial>>().get(mat.material)->uv_transform.matrix;
        return glm::vec2(m[0][0] / sand.uv_repeat.x, m[1][1] / sand.uv_repeat.y);
      }
    // ASSERT macros need a function returning void, so the failure is recorded here and a zero is
    // returned, which fails the caller's comparison too.
    ADD_FAILURE() << "no layer";
    return glm::vec2(0.0f);
  };
  EXPECT_NEAR(grains(true).x, 1280.0f / 480.0f, 1e-5f) << "1280 high: the fine grains repeat 2.67 times as often";
  EXPECT_NEAR(grains(true).y, 1280.0f / 480.0f, 1e-5f);
  EXPECT_NEAR(grains(false).x, 1.0f, 1e-5f) << "the coarse layer keeps its repeats";

  // The layout flag is set through a free function, not in this test's world, so it is put back
  // right after the frame and before the checks. 720 * 9 / 16 gives the 405.
  orv::safe::set_portrait_layout(true);  // 720 wide: a top view of 405
  t.frame();
  orv::safe::set_portrait_layout(false);
  EXPECT_NEAR(grains(true).x, 1.0f, 1e-5f) << "the top view is under 480 high: no more grains than a small window's";
}

}  // namespace
