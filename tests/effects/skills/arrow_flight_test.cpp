// The arrow flight effects on flying arrows: the launch of each new arrow (ribbons, links, bow
// sparks, the celestial arrow), the model pass (roll, fade-in, colours) and the trails per tick.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/skills/arrow_flight.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

// Drives the arrow flight system by hand and checks what it leaves in the scene: ribbons, sprites,
// ground lights, sounds and changes to the arrow's models. The rig holds a world with the
// resources the system works on; a test spawns arrows, calls frame with a number of due ticks,
// then counts sprites by texture or finds a ribbon by the id stored in the arrow's Trail. The
// launch happens on the first frame that sees an arrow, even with no ticks due, while trails and
// model changes need ticks. Since the rig does not move arrows or advance their progress, tests
// set both themselves.
struct ArrowRig {
  engine::World world;
  ArrowRig(bool enhanced = false) {
    world.insert_resource(Scene{});
    world.insert_resource(Clock{});
    world.insert_resource(menu::MenuOptions{enhanced});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.add_message<audio::SfxAt>();
    // The random stream is shared by the whole program, so resetting it here gives each rig the
    // same draws, whatever tests or table rows ran before.
    shared_rng_reset();
  }
  Scene& scene() { return world.resource_mut<Scene>(); }

  // The defaults describe an arrow just launched along +x by nobody, at a fixed point that several
  // tests repeat in their expected positions.
  engine::Entity arrow(std::string model, engine::Entity shooter = engine::Entity::null(), float ticks = 0.0f,
                       std::array<std::uint8_t, 3> bytes = {1, 0, 0}) {
    combat::Arrow a;
    a.model = std::move(model);
    a.shooter = shooter;
    a.direction = {1.0f, 0.0f};
    a.ticks = ticks;
    a.model_bytes = bytes;
    return world.spawn(engine::Transform::from_translation({1000.0f, 2000.0f, 150.0f}), std::move(a));
  }
  // The tick counter is advanced before the system runs, so the system sees the number of the
  // frame's last tick. The flush comes afterwards so that changes the system queued on entities
  // are in place when the test looks at them.
  void frame(std::uint32_t ticks) {
    Clock& clock = world.resource_mut<Clock>();
    clock.ticks_due = ticks;
    clock.tick_count += ticks;
    world.run_system(&arrow_flight_effects);
    world.flush();
    world.update_messages();
  }
  std::size_t sprites(std::string_view texture) {
    return static_cast<std::size_t>(
        std::ranges::count_if(scene().sprites, [&](const Sprite& s) { return s.texture == texture; }));
  }
  // Looks a ribbon up by id because its index can change. The pointer leads into the scene's list,
  // so fetch it again after a frame that may add ribbons; the result is null when the id is gone.
  const Joint* joint(std::uint32_t id) {
    for (const Joint& j : scene().joints)
      if (j.id == id) return &j;
    return nullptr;
  }
};

// The rig is built with the enhanced option on, which is what gives the nature arrow its second
// ribbon and a Core. An arrow has a Trail exactly when it got ribbons here, and the Trail's id has
// to lead to a ribbon with the row's texture and width.
TEST(ArrowLaunch, GivesEachArrowKindItsRibbonsOnce) {
  struct Case {
    std::string model;
    std::size_t ribbons;
    std::string_view texture;
    float width;
    bool core;
  };
  const std::vector<Case> cases{
      {"Skill/Carow.bmd", 1, "Effect/JointLaser01.OZJ", 100.0f, false},
      {"Skill/kcross.bmd", 1, "Effect/JointLaser01.OZJ", 100.0f, false},
      {"Skill/ArrowDouble01.bmd", 1, "Effect/JointLaser01.OZJ", 100.0f, false},
      {"Skill/LaceArrow.bmd", 1, "Effect/Flare02.OZJ", 40.0f, false},
      {"Skill/CW_Bow_Skill.bmd", 1, "Effect/Flare02.OZJ", 50.0f, false},
      {"Skill/Arrow_Spark.bmd", 1, "Effect/Flare02.OZJ", 50.0f, false},
      {"Skill/ArrowNature01.bmd", 2, "Effect/Flare02.OZJ", 40.0f, true},  // enhanced: a core ribbon
      {"Skill/Arrow01.bmd", 0, "", 0.0f, false},
      {"Skill/ArrowSteel01.bmd", 0, "", 0.0f, false},
  };
  for (const Case& c : cases) {
    ArrowRig rig(true);
    const engine::Entity a = rig.arrow(c.model);
    rig.frame(0);  // the launch runs without ticks too
    EXPECT_EQ(rig.scene().joints.size(), c.ribbons) << c.model;
    const Trail* trail = rig.world.get<Trail>(a);
    ASSERT_EQ(trail != nullptr, c.ribbons > 0) << c.model;
    EXPECT_EQ(rig.world.has<Core>(a), c.core) << c.model;
    if (trail == nullptr) continue;
    const Joint* j = rig.joint(trail->joint);
    ASSERT_NE(j, nullptr) << c.model;
    EXPECT_EQ(j->texture, c.texture) << c.model;
    EXPECT_EQ(j->width, c.width) << c.model;
    EXPECT_EQ(j->kind, JointKind::Driven);
    EXPECT_EQ(j->life, 2);
    // The count has to stay the same on a second frame, which proves that a launched arrow is
    // remembered and not given its ribbons again.
    rig.frame(0);  // seen once only
    EXPECT_EQ(rig.scene().joints.size(), c.ribbons) << c.model;
  }
}

// The arrow is moved by hand between the frames, so the ribbon's head can reach the new place only
// if the system copies the arrow's position on a tick.
TEST(ArrowLaunch, RibbonsFollowTheArrowAndDieWhenItEnds) {
  ArrowRig rig;
  const engine::Entity a = rig.arrow("Skill/CW_Bow_Skill.bmd", engine::Entity::null(), 30.0f);
  rig.frame(0);
  rig.world.get_mut<engine::Transform>(a)->translation = {1100.0f, 2000.0f, 150.0f};
  rig.frame(1);
  const Joint* j = rig.joint(rig.world.get<Trail>(a)->joint);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->head, glm::vec3(1100.0f, 2000.0f, 150.0f));
  EXPECT_EQ(j->life, 2);
  // At the end of its flight (progress 30, four units over 26) the cross-bow green is 0.833333^4.
  EXPECT_NEAR(j->colour.g, 0.9f * std::pow(0.833333f, 4.0f), 1e-4f);
  for (const Sprite& s : rig.scene().sprites)
    if (s.texture == "Effect/Shiny01.OZJ") EXPECT_NEAR(s.colour.g, 0.9f * 0.48225f, 1e-3f);
}

// Two arrows of one shooter and one of a monster are launched in the same frame. The sparks of all
// three together must stay within the 15 to 30 of a single burst, so neither the hero's second
// arrow nor the monster's adds its own. Ribbons are not shared in this way: there are three.
TEST(ArrowLaunch, HighReignBoltSparksTheBowOncePerShooterAndFrame) {
  ArrowRig rig;
  const engine::Entity hero = rig.world.spawn(engine::Transform::from_translation({900, 2000, 0}), assets::Animated{},
                                              player::Player{});
  actors::Actor monster_actor;
  monster_actor.look[0].state = actors::kNoLook;
  const engine::Entity monster =
      rig.world.spawn(engine::Transform::from_translation({900, 2100, 0}), assets::Animated{}, monster_actor);

  rig.arrow("Skill/Carow.bmd", hero);
  rig.arrow("Skill/Carow.bmd", hero);
  rig.arrow("Skill/Carow.bmd", monster);
  rig.frame(0);
  const std::size_t one_burst = rig.sprites("Effect/Spark02.OZJ");
  EXPECT_GE(one_burst, 15u);
  EXPECT_LE(one_burst, 30u);
  const auto bands = std::ranges::count_if(rig.scene().joints, [](const Joint& j) { return j.kind == JointKind::Driven; });
  EXPECT_EQ(bands, 3) << "every bolt has its band, the monster's too";

  // The rig does not empty the sprite list between frames, so a second burst shows as a larger
  // total. The once-per-shooter rule therefore holds within a frame and not for the shooter's
  // lifetime.
  rig.arrow("Skill/Carow.bmd", hero);
  rig.frame(0);
  EXPECT_GT(rig.sprites("Effect/Spark02.OZJ"), one_burst) << "a later frame sparks again";
}

// This arrow differs from the others in having four ribbons without a Trail. It gets a Lead
// instead, whose ground position and height equal the head of the second ribbon, so the lead point
// is away from the arrow's own transform early on.
TEST(ArrowLaunch, CelestialArrowHasFourGatheringRibbonsAndLeadsTheArrow) {
  ArrowRig rig;
  const engine::Entity a = rig.arrow(std::string(kCelestialArrow));
  rig.frame(0);
  ASSERT_EQ(rig.scene().joints.size(), 4u);
  EXPECT_FALSE(rig.world.has<Trail>(a));
  bool heard = false;
  // Other sounds may be queued as well, so the test looks for the path among them. The message can
  // still be read here although frame has already called update_messages once.
  for (const audio::SfxAt& s : rig.world.read<audio::SfxAt>()) heard = heard || s.path == "Sound/eMeteorite.wav";
  EXPECT_TRUE(heard);

  rig.frame(1);
  const auto* lead = rig.world.get<combat::Lead>(a);
  ASSERT_NE(lead, nullptr);
  // Early on the ribbons are spread around the launch point, far from the arrow itself.
  const glm::vec3 led(lead->ground, lead->height);
  EXPECT_EQ(led, rig.scene().joints[1].head);
  EXPECT_EQ(rig.sprites("Effect/flare01.OZJ"), 8u);
  ASSERT_FALSE(rig.scene().ground_lights.empty());
  const glm::vec3 light = rig.scene().ground_lights.back().colour;
  EXPECT_GE(light.b, 0.7f);
  // The light's red is a fifth of its blue, so a random strength changes the brightness and leaves
  // the hue as it is.
  EXPECT_NEAR(light.r, 0.2f * light.b, 1e-5f);

  for (int i = 0; i < 40; ++i) rig.frame(1);  // the countdown is over: the ribbons wobble on the arrow
  for (const Joint& j : rig.scene().joints) {
    // The wobble is at most 25 on each axis, which puts the farthest corner at 25 times the square
    // root of 3, about 43.3 from the arrow.
    EXPECT_LE(glm::length(j.head - glm::vec3(1000.0f, 2000.0f, 150.0f)), 25.0f * std::sqrt(3.0f) + 0.01f);
    EXPECT_EQ(j.life, 2);
  }
}

// A model as the spawner leaves it, hung under an arrow with the launch's Roll (and Ramp).
struct RiggedModel {
  engine::Entity model;
  // The handle of the model's bright material, kept so that a test can look up the colour the
  // system writes into the asset store.
  engine::Handle<engine::StandardMaterial> faded;
};
// Builds by hand what the system expects below an arrow: a Still with one bright material,
// parented to the arrow, with a Roll. With ramp set, the opacity starts at 0 and a Ramp at count 0
// is added, which is what makes the model fade in.
RiggedModel rig_model(ArrowRig& rig, engine::Entity arrow, float roll, bool ramp) {
  auto& store = rig.world.resource_mut<engine::Assets<engine::StandardMaterial>>();
  Still still;
  still.bright.push_back(store.add(engine::StandardMaterial{}));
  still.follows_light = 1;
  still.colour = {0.5f, 0.5f, 0.5f};
  still.alpha = ramp ? 0.0f : 1.0f;
  const engine::Entity m =
      rig.world.spawn(engine::Transform{}, engine::ChildOf{arrow}, Roll{roll}, std::move(still));
  if (ramp) rig.world.insert(m, Ramp{0});
  // The local Still has been moved into the world by now, so the handle is read back from the
  // component.
  return {m, rig.world.get<Still>(m)->bright[0]};
}

// The opacity rises by 0.025 a tick for four ticks and then jumps from 0.1 to 1 instead of
// climbing on. The expected green equals the opacity, which also shows that the starting colour of
// 0.5 is replaced by the light of 1 that applies without a map.
TEST(ArrowModels, DivineBoltFadesInOverFourTicksThenShowsFully) {
  ArrowRig rig;
  const engine::Entity a = rig.arrow("Skill/kcross.bmd");
  const RiggedModel m = rig_model(rig, a, -1.0f, true);
  const std::vector<float> expected{0.025f, 0.05f, 0.075f, 0.1f, 1.0f, 1.0f};
  const auto& store = rig.world.resource<engine::Assets<engine::StandardMaterial>>();
  glm::quat before = rig.world.get<engine::Transform>(m.model)->rotation;
  for (const float opacity : expected) {
    rig.frame(1);
    EXPECT_FLOAT_EQ(rig.world.get<Still>(m.model)->alpha, opacity);
    const engine::Color c = store.get(m.faded)->base_color;
    // The faded material: the ground-lit colour times the opacity (no map: light 1 plus no offset).
    EXPECT_NEAR(c.g, std::min(1.0f * opacity, 1.0f), 1e-5f);
    const glm::quat now = rig.world.get<engine::Transform>(m.model)->rotation;
    // The angle between two rotations is twice the arc cosine of their dot product. The absolute
    // value is needed because a quaternion and its negative are the same rotation, and the limit
    // of 1 keeps rounding from pushing acos outside its range.
    const float turned = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(before, now)))));
    EXPECT_GE(turned, 29.9f);  // a random turn of 30 to 89 degrees each tick
    EXPECT_LE(turned, 89.1f);
    before = now;
  }
  // The turn belongs to ticks and not to frames, so a frame without due ticks has to leave the
  // rotation exactly as it was.
  rig.frame(0);
  EXPECT_EQ(rig.world.get<engine::Transform>(m.model)->rotation, before) << "no ticks, no turn";
}

// The map has 256 light values a row, one per 100 units, so column 50 starts at x = 5000. The
// arrow begins at x = 1000 in column 10 with light 0.6 and is later put at 8000, column 80, with
// light 1.4.
TEST(ArrowModels, TakeTheGroundsLightWhereTheArrowFlies) {
  ArrowRig rig;
  world::TerrainMap map;  // light 0.6 west of x = 5000, 1.4 east of it
  map.terrain.light.assign(256 * 256, glm::vec3(0.6f));
  for (std::size_t i = 0; i < map.terrain.light.size(); ++i)
    if (i % 256 >= 50) map.terrain.light[i] = glm::vec3(1.4f);
  rig.world.insert_resource(std::move(map));
  const engine::Entity a = rig.arrow("Skill/CW_Bow_Skill.bmd");
  const RiggedModel m = rig_model(rig, a, 0.0f, false);
  auto& store = rig.world.resource_mut<engine::Assets<engine::StandardMaterial>>();
  Still* still = rig.world.get_mut<Still>(m.model);
  still->colour_offset = {0.0f, 1.0f, 0.1f};  // the cross-bow's green tint
  still->plain.push_back(store.add(engine::StandardMaterial{}));
  // The handle is copied before the next insert changes the entity, and the Still is fetched anew
  // after that instead of through the old pointer.
  const auto tinted = still->plain[0];
  rig.world.insert(m.model, assets::GroundLight{{1.0f, 1.0f, 1.0f}});

  rig.frame(1);
  const auto& materials = rig.world.resource<engine::Assets<engine::StandardMaterial>>();
  // Light 0.6 plus the offset (0, 1, 0.1) gives (0.6, 1.6, 0.7). The Still keeps the 1.6, while
  // the material gets green limited to 1. At light 1.4 red and blue, 1.4 and 1.5, reach that limit
  // too.
  EXPECT_NEAR(rig.world.get<Still>(m.model)->colour.g, 1.6f, 1e-5f) << "offset plus light, unclamped";
  engine::Color c = materials.get(tinted)->base_color;
  EXPECT_NEAR(c.r, 0.6f, 1e-5f);
  EXPECT_NEAR(c.g, 1.0f, 1e-5f);
  EXPECT_NEAR(c.b, 0.7f, 1e-5f);
  EXPECT_NEAR(rig.world.get<assets::GroundLight>(m.model)->colour[0], 0.6f, 1e-5f);

  rig.world.get_mut<engine::Transform>(a)->translation.x = 8000.0f;
  rig.frame(1);
  c = materials.get(tinted)->base_color;
  EXPECT_NEAR(c.r, 1.0f, 1e-5f);
  EXPECT_NEAR(c.b, 1.0f, 1e-5f);
  EXPECT_NEAR(rig.world.get<assets::GroundLight>(m.model)->colour[0], 1.0f, 1e-5f) << "clamped to 1";
}

// The model name picks the trail texture, the sprites per tick and whether the ground is lit. The
// steel arrow is the row that leaves no light at all.
TEST(ArrowTrails, EachKindLeavesItsTrail) {
  struct Case {
    std::string model;
    std::array<std::uint8_t, 3> bytes;
    std::string_view texture;
    std::size_t per_tick;
    std::size_t lights;
  };
  const std::vector<Case> cases{
      {"Skill/Arrow01.bmd", {1, 1, 1}, "Effect/Fire01.OZJ", 1, 1},  // flame arrow
      {"Skill/Carow.bmd", {1, 254, 0}, "Effect/smoke01.OZJ", 3, 1},
      {"Skill/ArrowWing01.bmd", {1, 0, 0}, "Object8/drop01.OZJ", 4, 1},
      {"Skill/ArrowBomb01.bmd", {1, 0, 0}, "Effect/flare01.OZJ", 2, 1},
      {"Skill/Arrow_Spark.bmd", {0, 1, 0}, "Effect/smoke01.OZJ", 2, 1},
      {"Skill/ArrowNature01.bmd", {1, 254, 0}, "Effect/flare01.OZJ", 1, 1},
      {"Skill/ArrowDouble01.bmd", {1, 254, 0}, "", 0, 1},
      {"Skill/ArrowSteel01.bmd", {0, 0, 0}, "", 0, 0},
  };
  for (const Case& c : cases) {
    ArrowRig rig;
    // Progress 5 is past the start, where the spark arrow looks different, and well before 26,
    // where the dimming toward the end begins, so the counts are those of the middle of a flight.
    rig.arrow(c.model, engine::Entity::null(), 5.0f, c.bytes);
    rig.frame(1);
    if (!c.texture.empty()) EXPECT_EQ(rig.sprites(c.texture), c.per_tick) << c.model;
    EXPECT_EQ(rig.scene().ground_lights.size(), c.lights) << c.model;
  }
}

// Progress 28 is 2 units past 26, and at 0.2 a unit the flicker drops by 0.4. The red channel is
// 0.8 times what is left, so it lies between 0.24 and 0.48.
TEST(ArrowTrails, FlameArrowFiresForwardInTheFlickeringLight) {
  ArrowRig rig;
  rig.arrow("Skill/Arrow01.bmd", engine::Entity::null(), 28.0f, {1, 1, 1});
  rig.frame(1);
  ASSERT_EQ(rig.scene().sprites.size(), 1u);
  const Sprite& fire = rig.scene().sprites[0];
  ASSERT_TRUE(fire.sheet);
  EXPECT_EQ(fire.sheet->cols, 4u);
  EXPECT_GE(fire.velocity.x, 3.2f);  // along the flight
  EXPECT_EQ(fire.velocity.y, 0.0f);
  // Two units into the last four, the flicker is 0.4 lower: 0.3 to 0.6.
  const glm::vec3 light = rig.scene().ground_lights[0].colour;
  EXPECT_GE(light.r, 0.8f * 0.3f - 1e-5f);
  EXPECT_LE(light.r, 0.8f * 0.6f + 1e-5f);
  // The fire sprite and the ground light must share one flicker value; a separate draw for each
  // would make the two colours differ.
  EXPECT_EQ(fire.colour, light);
}

// The change falls between progress 1 and 2: blue goes from 1 to 0.2, which turns white to yellow.
// The sprite is picked by its size of 5 because the arrow leaves other sprites in the same tick.
TEST(ArrowTrails, SparkArrowStartsWhiteThenTurnsYellow) {
  for (const auto& [progress, blue] : {std::pair{1.0f, 1.0f}, std::pair{2.0f, 0.2f}}) {
    ArrowRig rig;
    rig.arrow("Skill/Arrow_Spark.bmd", engine::Entity::null(), progress, {0, 1, 0});
    rig.frame(1);
    const auto first = std::ranges::find_if(rig.scene().sprites, [](const Sprite& s) { return s.size == 5.0f; });
    ASSERT_NE(first, rig.scene().sprites.end());
    EXPECT_FLOAT_EQ(first->colour.b, blue) << progress;
  }
}

// Both passes test the parity of the frame's final tick number, not of their own tick. Starting at
// 0 gives T = 2 and three flares in each pass, 6 in all; starting at 1 gives T = 3 and none. If
// each pass used its own number, one of the two would be even and both cases would give 3.
TEST(ArrowTrails, LaceFlaresComeInEvenTicksForEveryPassOfTheFrame) {
  for (const std::uint32_t before : {0u, 1u}) {
    ArrowRig rig;
    rig.world.resource_mut<Clock>().tick_count = before;
    rig.arrow("Skill/LaceArrow.bmd", engine::Entity::null(), 5.0f, {1, 1, 0});
    rig.frame(2);  // T = before + 2 in both passes
    EXPECT_EQ(rig.sprites("Effect/Flare.OZJ"), before % 2 == 0 ? 6u : 0u);
    std::size_t waves = 0;
    for (auto [e, fx] : rig.world.query<const Fx>())
      if (fx.kind() == FxKind::WaveRing && fx.life == 15) ++waves;
    EXPECT_EQ(waves, 2u) << "one wave ring a tick, even without its model";
  }
}

// A drop that finds no room must still use up its random numbers, or everything drawn later from
// the shared stream would depend on how full the sprite list is. The test compares the next number
// after four stored drops with the next number after four dropped ones, both from a fresh reset.
TEST(ArrowTrails, WaterDropsTakeTheirDrawsEvenWhenTheListIsFull) {
  Scene scene;
  shared_rng_reset();
  spawn_water_drops(scene, {0, 0, 100});
  ASSERT_EQ(scene.sprites.size(), 4u);
  for (const Sprite& s : scene.sprites) {
    // Each axis is scattered by at most 8, so the farthest corner is about 13.9 from the given
    // point.
    EXPECT_LE(glm::length(s.pos - glm::vec3(0, 0, 100)), 8.0f * std::sqrt(3.0f));
    EXPECT_GE(s.life, 30);
    EXPECT_LE(s.life, 39);
    ASSERT_TRUE(s.wobble);
  }
  const std::uint32_t after_one = fx_rand_next();

  Scene full;
  full.sprites.resize(kMostSprites);
  shared_rng_reset();
  spawn_water_drops(full, {0, 0, 100});
  EXPECT_EQ(full.sprites.size(), kMostSprites);
  EXPECT_EQ(fx_rand_next(), after_one);
}

}  // namespace
}  // namespace orv::effects
