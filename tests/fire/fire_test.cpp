// The fire families through their systems: what a spot spawns, where it hangs, how a particle
// ages and which prepared look it shows, and the glints' brightness and shared materials.
#include "fire/embers.hpp"
#include "fire/fire_rig.hpp"
#include "fire/flames.hpp"
#include "fire/glints.hpp"
#include "fire/puffs_and_bubbles.hpp"
#include "fire/shaded_families.hpp"
#include "world/objects/fire_markers.hpp"
#include "world/objects/glow_sprites.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace orv::fire {
namespace {

// One step of the effects' 25 Hz clock, 40 ms. A frame of this length advances the particles by
// one tick, which is what lets the tests count lifetimes in frames.
constexpr float kTick = 1.0f / 25.0f;

// The rig is a base class, so each test gets a fresh world and folder, and its members can be used
// without a prefix.
struct Fire : ::testing::Test, test::FireRig {};

TEST_F(Fire, EmbersFlyAlongTheTorchTurnUnderOneAnchorAndOnlyNearTheHero) {
  spot(Torch{{0.0f, 0.0f, 90.0f}, false}, {100.0f, 0.0f, 50.0f});
  // With the animating system left out, nothing ages or moves: the embers found are all that were
  // born, with their birth velocities.
  for (int i = 0; i < 50; ++i) frame(kTick, {spawn_embers});
  const auto embers = all<Ember>();
  ASSERT_GT(embers.size(), 10u) << "about half the ticks";
  std::set<engine::Entity> anchors;
  for (const engine::Entity e : embers) {
    anchors.insert(world.get<engine::ChildOf>(e)->parent);
    const Ember& ember = *world.get<Ember>(e);
    // Kinds above 1 are left out of the velocity check, which covers the embers thrown along the
    // torch's direction.
    if (ember.kind > 1) continue;
    EXPECT_GE(ember.velocity.x, 3.2f - 1e-4f) << "a quarter turn makes the torch's -y the map's +x";
    EXPECT_LE(ember.velocity.x, 4.8f + 1e-4f);
    EXPECT_NEAR(ember.velocity.y, 0.0f, 1e-4f);
  }
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(world.get<engine::ChildOf>(*anchors.begin())->parent, root);

  // The torch stands at y = 0, so the hero is now 2500 units away, just past the gate. The count
  // must then stay where it was.
  world.get_mut<engine::Transform>(hero)->translation = {100.0f, 2500.0f, 0.0f};
  for (int i = 0; i < 25; ++i) frame(kTick, {spawn_embers});
  EXPECT_EQ(all<Ember>().size(), embers.size()) << "the gate shuts beyond 2400 units";
}

TEST_F(Fire, AShrinkingEmberStepsThroughItsStripAndDiesAfterTwentyFourTicks) {
  spot(Torch{}, {0.0f, 5000.0f, 0.0f});  // out of reach: only the looks are prepared
  frame(kTick, {spawn_embers});
  // A copy of the handles, so that the material shown on each tick can be looked up by its place
  // in the strip.
  const Shades frames = world.resource<Look>().ember_sets[2];
  ASSERT_EQ(frames.size(), 4u);
  const engine::Entity e = world.spawn(engine::Mesh3d{*world.resource<Look>().quad},
                                       engine::MeshMaterial3d<engine::StandardMaterial>{frames[0]}, engine::Transform{},
                                       Ember{2, 24.0f, 1.5f, 0.0f, glm::vec3(0.0f), 0}, engine::ChildOf{root});
  std::vector<int> shown;
  int ticks = 0;
  // The cap of 40 ends the loop if the ember fails to die; the tick count then fails the test
  // instead of hanging it.
  while (world.alive(e) && ticks < 40) {
    frame(kTick, {animate_embers});
    ++ticks;
    if (!world.alive(e)) break;
    const auto handle = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e)->material;
    // A material from outside the strip gives 4, one past the last frame, and so can't pass for a
    // valid one.
    shown.push_back(static_cast<int>(std::find(frames.begin(), frames.end(), handle) - frames.begin()));
  }
  EXPECT_EQ(ticks, 24);
  // The 24th tick removes the ember before it can be read, which leaves 23 entries. Entry i
  // belongs to life 23 - i, and the frame is (24 - life) / 6 rounded down: life 19 gives 0, life
  // 18 gives 1.
  ASSERT_EQ(shown.size(), 23u);
  EXPECT_EQ(shown[4], 0);   // life 19
  EXPECT_EQ(shown[5], 1);   // life 18
  EXPECT_EQ(shown[11], 2);  // life 12
  EXPECT_EQ(shown[17], 3);  // life 6
}

TEST_F(Fire, ABrazierGetsOneGlowAndItsFlamesFadeInAndOut) {
  const engine::Entity brazier = spot(Brazier{2.0f, false}, {0.0f, 0.0f, 0.0f});
  // Frames of zero length contain no tick, so no flames are born and the glow can be counted
  // alone. The second call shows that a brazier which has its glow gets no other.
  frame(0.0f, {spawn_flames});
  frame(0.0f, {spawn_flames});
  const auto glows = all<Flame>();
  ASSERT_EQ(glows.size(), 1u) << "one glow, spawned once";
  EXPECT_EQ(world.get<engine::Transform>(glows[0])->scale, glm::vec3(256.0f));
  EXPECT_EQ(world.get<engine::ChildOf>(glows[0])->parent, brazier);

  const Look& look = world.resource<Look>();
  ASSERT_EQ(look.flame_sets.size(), 3u);
  ASSERT_EQ(look.flame_sets[1].size(), 11u);
  // Built by hand because a spawned flame has random values. This one starts with life 27 and
  // climbs 7 units a tick, hence z = 28 after four ticks.
  const engine::Entity flame =
      world.spawn(engine::Mesh3d{*look.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{look.flame_sets[1][0]},
                  engine::Transform{}, Flame{1, 27.0f, 2.0f, 0.05f, 7.0f, 0.0f, 0.0f}, engine::ChildOf{brazier});
  int ticks = 0;
  while (world.alive(flame) && ticks < 40) {
    frame(kTick, {animate_flames});
    ++ticks;
    if (ticks == 4) {
      EXPECT_EQ(world.get<Flame>(flame)->fade, 1.0f);
      // The eleven shades stand for fades from 0 to 1 in tenths, so a full fade shows index 10.
      EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(flame)->material, look.flame_sets[1][10]);
      EXPECT_NEAR(world.get<engine::Transform>(flame)->translation.z, 28.0f, 1e-3f);
    }
  }
  // Twelve ticks bring life from 27 to 15 at full fade. The next five take the fade through 0.8,
  // 0.6, 0.4 and 0.2 to 0, which ends the flame on tick 17 with life still left.
  EXPECT_EQ(ticks, 17) << "full until life 15, then 0.2 a tick below 0.1";
  EXPECT_TRUE(world.alive(glows[0])) << "the glow stays";
}

TEST_F(Fire, ABlazeDimsThroughItsShadesAndLastsTwentyFourTicks) {
  spot(Pyre{1.0f, 1.0f, false}, {0.0f, 0.0f, 0.0f});
  // One frame gives one blaze. The spawning system isn't run again, so the loop below follows that
  // blaze alone.
  frame(kTick, {spawn_blazes});
  const auto blazes = all<Blaze>();
  ASSERT_EQ(blazes.size(), 1u) << "chance 1: one a tick";
  const Shades& shades = world.resource<Pyres>().materials;
  ASSERT_EQ(shades.size(), 11u);
  const engine::Entity blaze = blazes[0];
  // A blaze is born in the brightest of the eleven shades and has already dropped one after its
  // first tick.
  EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(blaze)->material, shades[10]);
  int ticks = 0;
  while (world.alive(blaze) && ticks < 40) {
    frame(kTick, {animate_blazes});
    ++ticks;
    if (ticks == 1) {
      EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(blaze)->material, shades[9]);
      // One tick takes the size from 1 to 0.98, so the quad is 7.84 units wide.
      EXPECT_FLOAT_EQ(world.get<engine::Transform>(blaze)->scale.x, 8.0f * 0.98f) << "texture width x size";
    }
  }
  EXPECT_EQ(ticks, 24);
}

TEST_F(Fire, DarkPuffsMultiplyAndBubblesKeepTheirQuietHalf) {
  spot(Puffer{{8.0f, 8.0f, 8.0f}, true}, {0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 20; ++i) frame(kTick, {spawn_puffs});
  const auto puffs = all<Puff>();
  ASSERT_FALSE(puffs.empty());
  const engine::StandardMaterial& dark = material_of(puffs[0]);
  // Multiply darkens what lies behind by the material's colour. The strength of a puff therefore
  // sits in its colour, and alpha stays at 1.
  EXPECT_EQ(dark.alpha_mode, engine::AlphaMode::Multiply);
  EXPECT_EQ(dark.base_color.a, 1.0f);
  for (const engine::Entity e : puffs) {
    // The puffs are never animated here, so these are birth places; x and z must lie within the
    // puffer's extent of 8.
    const glm::vec3 at = world.get<engine::Transform>(e)->translation;
    EXPECT_LE(std::abs(at.x), 8.0f);
    EXPECT_LE(std::abs(at.z), 8.0f);
  }

  spot(Bubbler{}, {0.0f, 0.0f, 0.0f});
  // Sets just the double clock; the float one keeps its 0.8 s from the puff frames. The phase of
  // the spring must therefore come from the double. The 35 frames run it from 0.54 to 1.9 s.
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 0.5;  // 0.5 .. 1.9 s: quiet
  for (int i = 0; i < 35; ++i) frame(kTick, {spawn_bubbles});
  EXPECT_TRUE(all<Bubble>().empty());
  // The clock goes from 1.94 to 2.3 s. The first two frames are still quiet and eight fall after 2
  // s, so asking for five leaves slack.
  for (int i = 0; i < 10; ++i) frame(kTick, {spawn_bubbles});  // past 2 s
  EXPECT_GE(all<Bubble>().size(), 5u);
}

// A spring in its bubbling half spits a bubble a tick, sized by the texture at birth; a bubble
// rises and wobbles by its size, steps through the nine cells of the sheet once a tick and is
// gone when its life runs out.
TEST_F(Fire, ABubbleClimbsWobblingThroughItsNineCellsUntilItsLifeRunsOut) {
  spot(Bubbler{}, {0.0f, 0.0f, 0.0f});
  // Two seconds is the start of a bubbling half; the frame below runs at 2.04 s.
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 2.0;
  frame(kTick, {spawn_bubbles});
  const Bubbles& set = world.resource<Bubbles>();
  ASSERT_EQ(set.materials.size(), 9u);
  for (std::size_t j = 0; j < 9; ++j) {
    const auto& uv = world.resource<engine::Assets<engine::StandardMaterial>>().get(set.materials[j])->uv_transform;
    // The cells lie on a grid of quarters, three to a row: cell 5 is column 2, row 1, at (0.5,
    // 0.25). A window of 0.24 stays 0.01 short of the next cell, so filtering doesn't pick up its
    // edge.
    EXPECT_EQ(uv, engine::UvTransform::from_scale_translation(
                      {0.24f, 0.24f}, {static_cast<float>(j % 3) * 0.25f, static_cast<float>(j / 3) * 0.25f}))
        << "cell " << j;
  }
  const auto born = all<Bubble>();
  ASSERT_EQ(born.size(), 1u);
  const Bubble& first = *world.get<Bubble>(born[0]);
  EXPECT_FLOAT_EQ(world.get<engine::Transform>(born[0])->scale.x, 8.0f * first.size) << "texture width x size";
  // Clears the randomly sized bubble, so that the hand-built one below is the sole one moving.
  for (const engine::Entity e : born) world.despawn(e);

  const engine::Entity bubble =
      world.spawn(engine::Mesh3d{*set.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{set.materials[0]},
                  engine::Transform{}, Bubble{30.0f, 0.2f, 0.0f}, engine::ChildOf{root});
  glm::vec3 at{0.0f};
  // Ticks 1 to 29 must all leave it alive. At size 0.2 a tick lifts it by 5 to 15 units and shifts
  // it sideways by at most 5 on either axis, so the checks compare with the previous place and not
  // with the start.
  for (int tick = 1; tick < 30; ++tick) {
    frame(kTick, {animate_bubbles});
    ASSERT_TRUE(world.alive(bubble)) << "tick " << tick;
    const glm::vec3 now = world.get<engine::Transform>(bubble)->translation;
    EXPECT_GE(now.z - at.z, 5.0f - 1e-4f);
    EXPECT_LE(now.z - at.z, 15.0f + 1e-4f);
    EXPECT_LE(std::abs(now.x - at.x), 5.0f + 1e-4f);
    EXPECT_LE(std::abs(now.y - at.y), 5.0f + 1e-4f);
    at = now;
    // The cell restarts after nine ticks: tick 9 shows cell 0 again and tick 29 shows cell 2.
    EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(bubble)->material, set.materials[tick % 9])
        << "tick " << tick;
  }
  // The hand-built bubble was given no scale of its own, so a changed value would mean that
  // animating resizes it.
  EXPECT_EQ(world.get<engine::Transform>(bubble)->scale, glm::vec3(1.0f)) << "the scale stays as set at birth";
  frame(kTick, {animate_bubbles});
  EXPECT_FALSE(world.alive(bubble)) << "thirty ticks";
}

// A sparkler near the hero spits a spark every tick, each under the one anchor in shade 10; a
// spark climbs 2.5 units a tick, jitters, shrinks through the shades and dies when its size or its
// life runs out.
TEST_F(Fire, ASparklerSpitsASparkEveryTickThatClimbsShrinksAndBurnsOut) {
  spot(Sparkler{}, {0.0f, 0.0f, 40.0f});
  for (int i = 0; i < 25; ++i) frame(kTick, {spawn_sparks});
  const auto sparks = all<Spark>();
  ASSERT_EQ(sparks.size(), 25u) << "no chance gate: one a tick";
  const Sparks& set = world.resource<Sparks>();
  ASSERT_EQ(set.materials.size(), 11u);
  EXPECT_EQ(set.width, 8.0f) << "the texture's width";
  std::set<engine::Entity> anchors;
  for (const engine::Entity e : sparks) {
    const Spark& s = *world.get<Spark>(e);
    // Nothing has aged the sparks, so these are the birth ranges: whole lives from 10 to 19 and
    // sizes from 0.5 to 1. The shade at birth is the brightest whatever the size.
    EXPECT_GE(s.life, 10.0f);
    EXPECT_LE(s.life, 19.0f);
    EXPECT_EQ(s.life, std::floor(s.life));
    EXPECT_GE(s.size, 0.5f);
    EXPECT_LE(s.size, 1.0f);
    EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e)->material, set.materials.back());
    EXPECT_EQ(world.get<engine::Transform>(e)->translation, glm::vec3(0.0f, 0.0f, 40.0f));
    anchors.insert(world.get<engine::ChildOf>(e)->parent);
  }
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(world.get<engine::ChildOf>(*anchors.begin())->parent, root);
  world.get_mut<engine::Transform>(hero)->translation = {0.0f, 2500.0f, 0.0f};
  for (int i = 0; i < 25; ++i) frame(kTick, {spawn_sparks});
  EXPECT_EQ(all<Spark>().size(), 25u) << "the gate shuts beyond 2400 units";
  // The gate let no more sparks through, so the list from before still names every one and this
  // empties the world of them.
  for (const engine::Entity e : sparks) world.despawn(e);

  const auto spark = [&](float life, float size) {
    return world.spawn(engine::Mesh3d{*set.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{set.materials.back()},
                       engine::Transform{}, Spark{life, size}, engine::ChildOf{root});
  };
  // The pair is chosen so that each runs out for a different reason. A spark loses 0.05 of size a
  // tick: the small one reaches 0 after 10 ticks with life to spare, while the big one still has
  // size 0.4 when its 12 ticks of life end.
  const engine::Entity small = spark(19.0f, 0.5f);
  const engine::Entity big = spark(12.0f, 1.0f);
  frame(kTick, {animate_sparks});
  // The shade is ten times the size, rounded: 4.5 goes up to 5 and 9.5 up to 10.
  EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(small)->material, set.materials[5]) << "size 0.45";
  EXPECT_EQ(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(big)->material, set.materials[10]) << "size 0.95";
  const glm::vec3 moved = world.get<engine::Transform>(small)->translation;
  EXPECT_NEAR(moved.z, 2.5f, 1e-4f);
  EXPECT_LE(std::abs(moved.x), 0.2f + 1e-5f);
  EXPECT_NE(moved.x, world.get<engine::Transform>(big)->translation.x) << "each spark jitters its own way";
  EXPECT_NEAR(world.get<engine::Transform>(small)->scale.x, 8.0f * 0.45f, 1e-4f);
  // Starts at 1 for the frame already run above. The second loop goes on with the same count,
  // since both sparks have aged together from the start.
  int ticks = 1;
  while (world.alive(small) && ticks < 30) {
    frame(kTick, {animate_sparks});
    ++ticks;
  }
  EXPECT_EQ(ticks, 10) << "its size runs out first";
  while (world.alive(big) && ticks < 30) {
    frame(kTick, {animate_sparks});
    ++ticks;
  }
  EXPECT_EQ(ticks, 12) << "its life runs out first";
}

TEST(GlintBrightness, ByMode) {
  world::GlowSpriteDef look;
  struct Case {
    world::GlowMode mode;
    float p, a, b, speed, u, want;
  };
  // Random blends p1 and p2 by the draw: 0.7 + 0.29 * 0.5 = 0.845. Flicker lights up for one draw
  // in p1 = 4: 0.2 * 4 = 0.8 is below 1 and blends p2 and p3 to 1.8, while 0.3 * 4 = 1.2 is above
  // it and gives 0. A negative steady level is cut off at 0.
  for (const Case c : {Case{world::GlowMode::steady, 1.0f, 0, 0, 0, 0.7f, 1.0f},
                       Case{world::GlowMode::random, 0.7f, 0.99f, 0, 0, 0.5f, 0.845f},
                       Case{world::GlowMode::flicker, 4.0f, 1.0f, 2.0f, 0, 0.2f, 1.8f},
                       Case{world::GlowMode::flicker, 4.0f, 1.0f, 2.0f, 0, 0.3f, 0.0f},
                       Case{world::GlowMode::steady, -1.0f, 0, 0, 0, 0.0f, 0.0f}}) {
    look.mode = c.mode;
    look.p1 = c.p;
    look.p2 = c.a;
    look.p3 = c.b;
    look.p4 = c.speed;
    EXPECT_NEAR(glint_brightness(look, 0.0f, 0.0f, c.u), c.want, 1e-5f) << static_cast<int>(c.mode) << " " << c.u;
  }
  // 1000 and 1039 both fall in step 25, which ends at 1040. Within a step the draw depends on the
  // seed alone, so a glint holds its level between ticks while its neighbours differ.
  EXPECT_EQ(glint_draw(7, 1000.0f), glint_draw(7, 1039.0f)) << "one draw per 40 ms step";
  EXPECT_NE(glint_draw(7, 1000.0f), glint_draw(8, 1000.0f));
}

TEST_F(Fire, GlintsShareMaterialsByTextureAndQuantisedColour) {
  // Static because each glint keeps a pointer to its look, and the world that holds the glints
  // outlives the test's locals.
  static world::GlowSpriteDef look;
  look.texture = "flare01";
  look.mode = world::GlowMode::steady;
  look.p1 = 1.0f;
  look.size_base = 0.5f;
  look.size_gain = 1.0f;
  look.colour = {1.0f, 0.5f, 0.0f};
  look.alpha_follows = true;
  std::vector<engine::Entity> glints;
  // The two differ in place and seed but not in texture or colour, so they must end up with the
  // same material.
  for (int i = 0; i < 2; ++i) {
    glints.push_back(world.spawn(engine::Mesh3d{}, engine::MeshMaterial3d<engine::StandardMaterial>{},
                                 engine::Transform::from_translation({float(i) * 10.0f, 0.0f, 0.0f}),
                                 Glint{&look, 64.0f, 0.0f, std::uint32_t(i)}, engine::ChildOf{root}));
  }
  frame(kTick, {animate_glints});
  const auto a = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(glints[0])->material;
  EXPECT_EQ(a, world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(glints[1])->material);
  const engine::StandardMaterial& m = material_of(glints[0]);
  EXPECT_NEAR(m.base_color.r, 1.0f, 1e-4f);
  EXPECT_NEAR(m.base_color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(m.base_color.b, 0.0f, 1e-4f);
  // At brightness 1 the size is 0.5 + 1.0 * 1 = 1.5, times the glint's own 64, which makes 96.
  EXPECT_FLOAT_EQ(world.get<engine::Transform>(glints[0])->scale.x, 1.5f * 64.0f);
  // Counted after the first frame has made the shared material. A later frame with the same colour
  // has to find it again, or the store would grow for as long as the glint burns.
  const std::size_t materials = world.resource<engine::Assets<engine::StandardMaterial>>().size();
  frame(kTick, {animate_glints});
  EXPECT_EQ(world.resource<engine::Assets<engine::StandardMaterial>>().size(), materials) << "no material per frame";
}

struct GlintMarks {
  std::set<engine::Entity> moved, reshaded;
};
// Has to run after the animating system in the same frame. The sets add up over frames until a
// test empties them, so a mark in any one of several frames is kept.
void note_glint_marks(engine::World& world) {
  GlintMarks& marks = world.init_resource<GlintMarks>();
  for (auto [e, g] : world.query<const Glint>(engine::Changed<engine::Transform>{})) marks.moved.insert(e);
  for (auto [e, g] : world.query<const Glint>(engine::Changed<engine::MeshMaterial3d<engine::StandardMaterial>>{}))
    marks.reshaded.insert(e);
}

// Only a glint whose look changes is marked changed: a steady one near the hero and one beyond
// 2400 units keep their transform and material unmarked, so nothing propagates or redraws for
// them; a spinning one is turned every frame.
TEST_F(Fire, OnlyGlintsThatChangeAreMarkedChanged) {
  static world::GlowSpriteDef steady, spinning;
  steady.texture = spinning.texture = "flare01";
  steady.mode = spinning.mode = world::GlowMode::steady;
  steady.p1 = spinning.p1 = 1.0f;
  steady.size_base = spinning.size_base = 1.3f;
  steady.colour = spinning.colour = {1.0f, 1.0f, 1.0f};
  spinning.spin = 25.0f;
  const auto glint = [&](const world::GlowSpriteDef& look, float x) {
    return world.spawn(engine::Mesh3d{}, engine::MeshMaterial3d<engine::StandardMaterial>{},
                       engine::Transform::from_translation({x, 0.0f, 0.0f}), Glint{&look, 64.0f, 0.0f, 1},
                       engine::ChildOf{root});
  };
  const engine::Entity near = glint(steady, 100.0f), far = glint(steady, 3000.0f), turning = glint(spinning, 200.0f);
  // New components count as changed, so the first frame marks every glint. It also hands out the
  // first materials, even beyond the gate.
  frame(kTick, {animate_glints, note_glint_marks});
  ASSERT_NE(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(far)->material,
            engine::Handle<engine::StandardMaterial>{})
      << "a far glint gets its first material all the same";
  // Drops the marks from spawning, so that what the next three frames collect comes from animating
  // alone.
  world.resource_mut<GlintMarks>() = {};
  for (int i = 0; i < 3; ++i) frame(kTick, {animate_glints, note_glint_marks});
  const GlintMarks& marks = world.resource<GlintMarks>();
  EXPECT_EQ(marks.moved, std::set<engine::Entity>{turning});
  EXPECT_TRUE(marks.reshaded.empty());
  // The near glint has its size of 1.3 * 64 = 83.2 from the first frame, so its missing mark means
  // that nothing needed writing, not that it was skipped.
  EXPECT_FLOAT_EQ(world.get<engine::Transform>(near)->scale.x, 1.3f * 64.0f);
}

}  // namespace
}  // namespace orv::fire
