// The glows of held weapons: where they sit, when they show, how they pulse, and that the ones
// made at world points end the tick anchored to the bone the item hangs on.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/effects_plugin.hpp"
#include "effects/items/held_glow.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "menu/menu_options.hpp"
#include "orv/models/posing.hpp"
#include "screen/screen.hpp"
#include "support/log_capture.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace orv::effects {
namespace {

// Checks the lights that glow_held_items adds for held weapons: their place, colour, size and
// number. A GlowRig holds a world with a posed character; tests hang Held items on it, run some
// ticks and read the sprites, joints and ground lights from the Scene. Expected points are worked
// out apart from the system from the same matrices, and expected random values are read ahead from
// the shared generator. That look-ahead must come after the rig is built, which resets the
// generator, and before run, which uses the draws up.
constexpr std::uint64_t kGlowHand = 33;
// The hand that WeaponHide does not affect: an item on this bone keeps its lights while the flag
// is set.
constexpr std::uint64_t kGlowOtherHand = 42;
// The last bone of the 48-bone model below. Items here count as sheathed, which turns off most of
// the lights checked in this file but not the ground light.
constexpr std::uint64_t kGlowBack = 47;

// A character model of 48 bones, each placed and turned differently.
bmd::SharedBmd glow_character_model() {
  auto model = std::make_shared<bmd::BmdModel>();
  for (int k = 0; k < 48; ++k) {
    bmd::BmdBone bone;
    // Bone 33 is turned 7 x 33 = 231 degrees and sits at (33, 66, 83), so a light put on the wrong
    // bone lands somewhere else. The axis is normalised because angleAxis needs a unit vector.
    const glm::quat turn = glm::angleAxis(glm::radians(7.0f * static_cast<float>(k)), glm::normalize(glm::vec3(1, 2, 3)));
    bone.keys = {{glm::vec3(static_cast<float>(k), 2.0f * static_cast<float>(k), 50.0f + static_cast<float>(k)), turn}};
    model->bones.emplace_back(bone);
  }
  model->actions.push_back({1, false, 0});
  return model;
}

// Item bone k sits k x 10 down the item and a little aside, so every bone has its own point.
std::vector<glm::mat4> glow_item_bones(std::size_t n) {
  std::vector<glm::mat4> out;
  for (std::size_t k = 0; k < n; ++k) {
    // Bone 27, for example, is at (3, -270, 28). Neighbours are about 10 apart, far beyond the
    // tolerances used when a light is matched to a bone.
    out.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, -10.0f * static_cast<float>(k), 1.0f + static_cast<float>(k))));
  }
  return out;
}

Held glow_held(std::uint8_t group, std::uint16_t index, std::uint64_t bone = kGlowHand, std::size_t bones = 0,
               std::uint8_t level = 0) {
  Held h;
  // Each glm call multiplies on the right, so a point is first shifted by (2, 4, -1) and then
  // turned by 0.6 radians. With an identity here, a forgotten or swapped placement would go
  // unnoticed.
  h.placement = glm::translate(glm::rotate(glm::mat4(1.0f), 0.6f, glm::vec3(0, 0, 1)), glm::vec3(2, 4, -1));
  h.bone = bone;
  h.group = group;
  h.index = index;
  h.level = level;
  h.item_bones = glow_item_bones(bones);
  return h;
}

// The n-th coming unit draw of the shared generator from its current state.
float glow_coming_draw(int n) {
  // Steps a copy of the state, so looking ahead uses up no draw. The result runs from 0 to 0.9999:
  // a state ending in 3457 gives 0.3457. It has to scale like the generator's own unit draw, or
  // the expected colours and angles drift apart from the real ones.
  std::uint32_t s = shared_rng_state();
  for (int i = 0; i < n; ++i) s = xorshift32(s);
  return static_cast<float>(s % 10000u) / 10000.0f;
}

// Moves the generator until the n-th coming draw is below (or not below) `edge`.
void glow_set_coming_draw(int n, float edge, bool below) {
  while ((glow_coming_draw(n) < edge) != below) shared_rng_next();
}

struct GlowRig {
  engine::World world;
  bmd::SharedBmd model = glow_character_model();

  GlowRig() {
    world.insert_resource(Scene{});
    world.insert_resource(Clock{0.0f, 1, 250});
    world.insert_resource(menu::MenuOptions{});
    // Kept equal to the clock's tick count of 250, which the ground lights' tick and the pulse are
    // checked against.
    scene().current_tick = 250;
    // The generator lives outside the world and is shared by all rigs, so without a reset the
    // draws would depend on which tests ran before.
    shared_rng_reset();
  }

  Scene& scene() { return world.resource_mut<Scene>(); }

  engine::Entity character(glm::vec3 at = {5000, 6000, 100}, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    assets::Animated animated;
    animated.model = model;
    engine::Transform place = engine::Transform::from_translation(at);
    place.rotation = turn;
    // A scale other than 1 shows whether the character's whole matrix is applied, and not just its
    // position and turn.
    place.scale = glm::vec3(0.9f);
    return world.spawn(place, std::move(animated));
  }

  // The ChildOf link is the item's only tie to its bearer, whose transform, pose, fade and hide
  // flag decide how the lights look.
  engine::Entity hold(engine::Entity who, Held held) { return world.spawn(std::move(held), engine::ChildOf{who}); }

  void run(std::uint32_t ticks = 1) {
    // Ticks are set by hand, as no clock system runs here; tick_count therefore stays at 250
    // however often run is called.
    world.resource_mut<Clock>().ticks_due = ticks;
    glow_held_items(world);
    world.flush();
  }

  // The world point of item point q (through item bone k when given), computed apart from the system.
  glm::vec3 expected_world(engine::Entity who, const Held& held, std::optional<std::size_t> k, glm::vec3 q) {
    // Read the product from right to left: item bone if given, placement on the hand, the hand
    // bone's pose, then the character's place in the world. The pose is action 0 at frame 0, the
    // one key the model has.
    const auto bones = bmd::bone_matrices(*model, 0, 0.0f);
    glm::vec4 p(q, 1.0f);
    if (k) p = held.item_bones[*k] * p;
    return glm::vec3(world.get<engine::Transform>(who)->matrix() * bones[held.bone] * held.placement * p);
  }

  glm::vec3 drawn_at(const Sprite& s) {
    BonePoses poses;
    // A sprite is drawn at its anchor's point plus its own pos, so this works for world and bone
    // anchors alike. A lost anchor marks the test as failed but lets it go on from the origin.
    const auto offset = anchor_point(world, s.anchor, poses);
    EXPECT_TRUE(offset.has_value());
    return offset.value_or(glm::vec3(0.0f)) + s.pos;
  }

  // Returns copies, so a result stays valid when the scene's list is cleared or grows.
  std::vector<Sprite> named(std::string_view texture) {
    std::vector<Sprite> out;
    for (const Sprite& s : scene().sprites) {
      if (s.texture == texture) out.push_back(s);
    }
    return out;
  }
};

// World points are compared with 1e-2 instead of the default: near 6000 neighbouring floats are
// already about 0.0005 apart, and several matrix products add their own rounding.
void glow_expect_near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(HeldGlow, SwordTipSitsAtTheBladesTipInItsLevelsColour) {
  struct Case {
    std::uint16_t index;
    std::uint8_t level;
    glm::vec3 tip;
    glm::vec3 base;
  };
  // The colour follows the level: +7, then +6 and +5, then +4 and +3, then +2 each have their own
  // base. Sword 12 is the exception, white at both +0 and +15.
  const Case cases[] = {
      {4, 7, {0, -110, 5}, {0.5f, 0.4f, 0.3f}},   {13, 6, {0, -110, 5}, {0.3f, 0.3f, 0.5f}},
      {7, 5, {0, -110, 0}, {0.3f, 0.3f, 0.5f}},   {9, 4, {0, -110, -5}, {0.5f, 0.3f, 0.3f}},
      {14, 3, {0, -150, 0}, {0.5f, 0.3f, 0.3f}},  {11, 2, {0, -150, 0}, {0.3f, 0.3f, 0.3f}},
      {12, 0, {0, -160, 0}, {1.0f, 1.0f, 1.0f}},  {12, 15, {0, -160, 0}, {1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sword 0/" << c.index << " +" << int(c.level));
    GlowRig rig;
    const engine::Entity who = rig.character({5000, 6000, 100}, glm::angleAxis(0.8f, glm::vec3(0, 0, 1)));
    const Held held = glow_held(0, c.index, kGlowHand, 0, c.level);
    rig.hold(who, held);
    // Has to be read before run, which moves the generator on.
    const float u = glow_coming_draw(2);  // the first draw is the item's flicker
    rig.run();
    const auto tips = rig.named("Effect/flare01.OZJ");
    ASSERT_EQ(tips.size(), 1u);
    const Sprite& s = tips[0];
    ASSERT_EQ(s.anchor.tag, Anchor::Tag::Bone);
    EXPECT_EQ(s.anchor.entity, who);
    EXPECT_EQ(s.anchor.bone, kGlowHand);
    // These swords have no item bones, so the offset on the hand bone is just the placement
    // applied to the tip point.
    glow_expect_near(s.anchor.offset, glm::vec3(held.placement * glm::vec4(c.tip, 1.0f)));
    glow_expect_near(rig.drawn_at(s), rig.expected_world(who, held, std::nullopt, c.tip), 1e-2f);
    // The flicker stays between 0.7 and just under 0.99. With u = 0.5 it is 0.845, so the +7
    // sword's red is 0.5 x 0.845 = 0.4225.
    glow_expect_near(s.colour, c.base * (0.7f + 0.29f * u), 1e-5f);
    EXPECT_EQ(s.life, 1);
    EXPECT_FLOAT_EQ(s.size, 1.4f);
  }
}

TEST(HeldGlow, OpacityHiddenAndSheathedWeaponsDecideWhatShows) {
  struct Case {
    const char* what;
    float alpha;  // below 0: no fade
    bool hidden;
    std::uint64_t bone;
    bool ground;
    bool tip;
  };
  // The two lights follow different rules: the ground light stops only for a faded-out bearer,
  // while the tip also needs the weapon in a hand and, in the main hand, not hidden.
  const Case cases[] = {
      {"faded out", 0.005f, false, kGlowHand, false, false},
      {"barely seen", 0.01f, false, kGlowHand, true, true},
      {"thrown from the hand", -1.0f, true, kGlowHand, true, false},
      {"in hand", -1.0f, false, kGlowHand, true, true},
      {"hidden flag, other hand", -1.0f, true, kGlowOtherHand, true, true},
      {"on the back", -1.0f, false, kGlowBack, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlowRig rig;
    const engine::Entity who = rig.character();
    // Without a Fade the bearer counts as fully visible, so the rows with -1 also cover characters
    // that never had one.
    if (c.alpha >= 0.0f) rig.world.insert(who, assets::Fade{c.alpha, 0.0f, 1.0f});
    actors::WeaponHide hide;
    hide.hidden = c.hidden;
    rig.world.insert(who, hide);
    rig.hold(who, glow_held(0, 12, c.bone));  // the heliacal sword
    rig.run();
    const Scene& scene = rig.scene();
    ASSERT_EQ(scene.ground_lights.size(), c.ground ? 1u : 0u);
    if (c.ground) {
      const GroundLightRec& g = scene.ground_lights[0];
      // The ground light sits exactly at the bearer's own x and y, not under the hand or the
      // blade.
      EXPECT_EQ(g.x, 5000.0f);
      EXPECT_EQ(g.y, 6000.0f);
      EXPECT_EQ(g.tick, 250u);
      glow_expect_near(g.colour, {0.8f, 0.64f, 0.4f}, 1e-6f);
      EXPECT_EQ(g.range, 3.0f);
    }
    ASSERT_EQ(scene.sprites.size(), c.tip ? 1u : 0u);
    if (c.tip && c.alpha > 0.0f) {
      // The sword's base colour is white and its flicker stays below 1, so at opacity 0.01 red
      // can't exceed 0.01.
      EXPECT_LE(scene.sprites[0].colour.x, c.alpha) << "dimmed by the opacity";
    }
  }
}

TEST(HeldGlow, EveryTickDueMakesAWholeSetWithOnePulse) {
  GlowRig rig;
  const engine::Entity who = rig.character();
  rig.hold(who, glow_held(0, 18));  // the thunder sword's table pulses in size and colour
  rig.hold(who, glow_held(0, 19));  // a divine weapon lights the ground only
  rig.run(0);
  EXPECT_TRUE(rig.scene().sprites.empty());
  EXPECT_TRUE(rig.scene().ground_lights.empty());

  rig.run(2);
  const Scene& scene = rig.scene();
  ASSERT_EQ(scene.sprites.size(), 2u);
  // The phase is 0.004 x 250 x 40 = 40 radians and sin(40) is about 0.745, so m is about 0.524 and
  // the size about 1.524. The clock's count does not move between the two ticks due, so both
  // sprites share one value.
  const float m = 0.3f + 0.3f * std::sin(0.004f * 250.0f * 40.0f);
  for (const Sprite& s : scene.sprites) {
    EXPECT_EQ(s.texture, "Effect/Shiny02.OZJ");
    EXPECT_NEAR(s.size, 1.0f + m, 1e-5f);
    glow_expect_near(s.colour, glm::vec3(0.2f, 0.2f, 1.0f) * m, 1e-5f);
  }
  // One light per tick, both from the second sword; the thunder sword adds none, just as the
  // second adds no sprites.
  ASSERT_EQ(scene.ground_lights.size(), 2u);
  glow_expect_near(scene.ground_lights[0].colour, {0.64f, 0.4f, 0.24f}, 1e-6f);
  EXPECT_EQ(scene.ground_lights[0].range, 2.0f);
}

TEST(HeldGlow, TablesShowTheRowsTheirItemHas) {
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    std::uint64_t bone;
    std::size_t item_bones;
    std::size_t sprites;
  };
  // A row of a table is skipped when its item bone is missing: 30 bones end at number 29, so staff
  // 5/7 keeps 3 of 11 lights. Staff 5/11 has three lights on each of three bones, so losing bone 8
  // leaves 6 of 9. Rows that need no item bone show even with none.
  const Case cases[] = {
      {5, 7, kGlowHand, 30, 3},   // the star at bone 27 and flares at 28 and 29 only
      {5, 7, kGlowHand, 40, 11},  //
      {5, 7, kGlowBack, 40, 0},   // sheathed tables stay dark
      {5, 11, kGlowBack, 10, 9},  // ... except this staff's
      {5, 11, kGlowHand, 7, 6},   // no bone 8
      {5, 4, kGlowHand, 0, 1},    //
      {5, 9, kGlowHand, 0, 3},    //
      {2, 6, kGlowHand, 7, 8},    //
      {2, 6, kGlowHand, 3, 7},    // no bone 6
      {5, 12, kGlowHand, 40, 0},  // no table
  };
  for (const Case& c : cases) {
    // The group is a uint8_t, which a stream would print as a character, hence the int.
    SCOPED_TRACE(::testing::Message() << int(c.group) << "/" << c.index << " on bone " << c.bone << " with "
                                    << c.item_bones << " bones");
    GlowRig rig;
    rig.hold(rig.character(), glow_held(c.group, c.index, c.bone, c.item_bones));
    rig.run();
    EXPECT_EQ(rig.scene().sprites.size(), c.sprites);
  }
}

TEST(HeldGlow, TableLightsSitOnTheItemsBonesAndSpin) {
  GlowRig rig;
  const engine::Entity who = rig.character({3000, 3000, 0}, glm::angleAxis(-1.1f, glm::vec3(0, 0, 1)));
  const Held staff = glow_held(5, 7, kGlowHand, 30);
  rig.hold(who, staff);
  rig.run();
  const auto& sprites = rig.scene().sprites;
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0].texture, "Effect/Shiny02.OZJ");
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sprites[i].anchor.tag, Anchor::Tag::Bone);
    // The sprites come in table order, so sprite i belongs to item bone 27 + i.
    glow_expect_near(rig.drawn_at(sprites[i]), rig.expected_world(who, staff, 27 + i, glm::vec3(0.0f)), 1e-2f);
  }

  GlowRig sin_rig;
  sin_rig.hold(sin_rig.character(), glow_held(5, 11, kGlowHand, 10));
  // Read after sin_rig is built, as its constructor resets the generator. A draw of 0.25 gives 90
  // degrees.
  const float s = 360.0f * glow_coming_draw(2);  // after the flicker; the Sin pulse draws nothing
  sin_rig.run();
  const auto& turned = sin_rig.scene().sprites;
  ASSERT_EQ(turned.size(), 9u);
  // Each bone has a still light and two that turn against each other: with s = 90 they stand at 90
  // and 270. One draw serves all three bones.
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_EQ(turned[3 * b].angle, 0.0f);
    EXPECT_FLOAT_EQ(turned[3 * b + 1].angle, s);
    EXPECT_FLOAT_EQ(turned[3 * b + 2].angle, 360.0f - s);
  }
}

TEST(HeldGlow, StillWorldGlowsEndTheTickOnTheBone) {
  // The pass alone: each anchor takes the still one-tick world sprites of its own range.
  std::vector<Sprite> sprites(5);
  // All five start out fit for a bone anchor; the next lines each take one away for a different
  // reason.
  for (Sprite& s : sprites) {
    s.life = 1;
    s.pos = {10, 20, 30};
  }
  sprites[1].life = 2;
  sprites[2].velocity = {0, 0, 1};
  sprites[3].rise_accel = -2.0f;
  const engine::Entity a{1, 0};
  const engine::Entity b{2, 0};
  const glm::mat4 to_a = glm::translate(glm::mat4(1.0f), {-10, 0, 0});
  const glm::mat4 to_b = glm::translate(glm::mat4(1.0f), {0, -20, 0});
  // The second value is the first sprite of the range, which runs up to the next anchor's start: a
  // has sprites 0 to 2, b has 3 and 4. The matrix takes a world point into the bone's space.
  const BoneAnchor anchors[] = {{a, 0, 33, to_a}, {b, 3, 42, to_b}};
  reanchor_held_glows(sprites, anchors);
  EXPECT_EQ(sprites[0].anchor.tag, Anchor::Tag::Bone);
  EXPECT_EQ(sprites[0].anchor.entity, a);
  EXPECT_EQ(sprites[0].anchor.bone, 33u);
  // (10, 20, 30) moved by -10 along x. The world point now lives in the offset alone, so pos must
  // be zero or it would be added a second time when drawn.
  EXPECT_EQ(sprites[0].anchor.offset, glm::vec3(0, 20, 30));
  EXPECT_EQ(sprites[0].pos, glm::vec3(0.0f));
  EXPECT_EQ(sprites[1].anchor.tag, Anchor::Tag::World) << "lives longer than a tick";
  EXPECT_EQ(sprites[2].anchor.tag, Anchor::Tag::World) << "moves";
  EXPECT_EQ(sprites[3].anchor.tag, Anchor::Tag::World) << "falls";
  EXPECT_EQ(sprites[4].anchor.entity, b);
  EXPECT_EQ(sprites[4].anchor.offset, glm::vec3(10, 0, 30));

  // Through the system: a bow's star is drawn where its bone is.
  GlowRig rig;
  const engine::Entity who = rig.character({7000, 2000, 40}, glm::angleAxis(2.0f, glm::vec3(0, 0, 1)));
  // Four item bones, 0 to 3: enough for the star on bone 2, while the light on bone 6 is left out.
  const Held bow = glow_held(4, 4, kGlowOtherHand, 4);
  rig.hold(who, bow);
  rig.run();
  ASSERT_EQ(rig.scene().sprites.size(), 1u) << "bone 6 is missing";
  const Sprite& star = rig.scene().sprites[0];
  EXPECT_EQ(star.anchor.tag, Anchor::Tag::Bone);
  EXPECT_EQ(star.anchor.bone, kGlowOtherHand);
  glow_expect_near(rig.drawn_at(star), rig.expected_world(who, bow, 2, glm::vec3(0.0f)), 1e-2f);
}

TEST(HeldGlow, SparkingBowsSparksFlyWhileItsFlaresStay) {
  GlowRig rig;
  rig.hold(rig.character(), glow_held(4, 21, kGlowOtherHand, 16));
  // Sparks come only when this draw is below 0.5, so the generator is moved until it is and the
  // result no longer depends on luck.
  glow_set_coming_draw(2, 0.5f, true);  // after the flicker: sparks this tick
  rig.run();
  const auto sparks = rig.named("Effect/Spark03.OZJ");
  ASSERT_EQ(sparks.size(), 2u);
  for (const Sprite& s : sparks) {
    // Sparks outlive the tick and so keep their world point, while the one-tick flares below are
    // moved onto the bone.
    EXPECT_EQ(s.anchor.tag, Anchor::Tag::World);
    EXPECT_EQ(s.life, 30);
  }
  const auto flares = rig.named("Effect/flare01.OZJ");
  ASSERT_EQ(flares.size(), 5u);
  for (const Sprite& s : flares) EXPECT_EQ(s.anchor.tag, Anchor::Tag::Bone);
}

TEST(HeldGlow, BowsShowTheLightsTheirModelAndSwitchAllow) {
  struct Case {
    const char* what;
    std::uint16_t index;
    std::size_t item_bones;
    std::uint64_t bone;
    bool enhanced;
    std::size_t sprites;
  };
  // Bow 20 needs its tenth item bone for three of its five lights in hand, and on the back only
  // two remain. The flare row goes dark on the back altogether, and the crossbow needs the menu's
  // enhanced looks.
  const Case cases[] = {
      {"pulsing bow, 9 bones", 20, 9, kGlowOtherHand, true, 2},
      {"pulsing bow, 10 bones", 20, 10, kGlowOtherHand, true, 5},
      {"pulsing bow on the back", 20, 10, kGlowBack, true, 2},
      {"flare row", 13, 0, kGlowOtherHand, true, 6},
      {"flare row on the back", 16, 0, kGlowBack, true, 0},
      {"star flares", 19, 6, kGlowOtherHand, true, 10},
      {"divine crossbow, plain looks", 18, 1, kGlowOtherHand, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlowRig rig;
    rig.world.resource_mut<menu::MenuOptions>().enhanced_looks = c.enhanced;
    rig.hold(rig.character(), glow_held(4, c.index, c.bone, c.item_bones));
    rig.run();
    EXPECT_EQ(rig.scene().sprites.size(), c.sprites);
  }

  // The menu options are left at their defaults here, in contrast to the last row above, which
  // turns enhanced looks off.
  GlowRig rig;
  rig.hold(rig.character(), glow_held(4, 18, kGlowOtherHand, 1));
  rig.run();
  EXPECT_GE(rig.named("Effect/flare01.OZJ").size(), 4u) << "the crossbow sparkles with enhanced looks";
  EXPECT_EQ(rig.scene().ground_lights.size(), 1u);
}

TEST(HeldGlow, BladesThrowSparksBehindTheirRunnerOnly) {
  for (std::uint64_t action : {144u, 15u}) {
    SCOPED_TRACE(action);
    GlowRig rig;
    // Turned a quarter about the vertical: the bearer's back faces -x.
    const engine::Entity who = rig.character({5000, 6000, 100}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    rig.world.get_mut<assets::Animated>(who)->action = action;
    rig.hold(who, glow_held(0, 21, kGlowHand, 2));
    // Done for both actions, so when action 15 gives no sparks the cause is the action and not an
    // unlucky draw.
    glow_set_coming_draw(2, 0.5f, true);
    rig.run();
    const Scene& scene = rig.scene();
    if (action != 144) {
      EXPECT_TRUE(scene.joints.empty());
      EXPECT_TRUE(scene.sprites.empty());
      continue;
    }
    ASSERT_EQ(scene.joints.size(), 4u);
    for (const Joint& j : scene.joints) {
      EXPECT_EQ(j.kind, JointKind::Straight);
      EXPECT_LT(j.direction.x, -0.8f);
      EXPECT_NEAR(j.direction.y, 0.0f, 1e-4f);
      EXPECT_GE(j.life, 8);
      EXPECT_LE(j.life, 14);
    }
    // Joints are looked up by id, so two made in the same tick must not share one.
    EXPECT_NE(scene.joints[0].id, scene.joints[1].id);
    const auto sparks = rig.named("Effect/Spark02.OZJ");
    ASSERT_EQ(sparks.size(), 4u);
    for (const Sprite& s : sparks) {
      EXPECT_TRUE(s.bounce);
      EXPECT_EQ(s.anchor.tag, Anchor::Tag::World) << "a moving spark keeps its world point";
      EXPECT_LT(s.velocity.x, 0.0f);
      EXPECT_GT(s.rise, 0.0f);
    }
  }
}

TEST(HeldGlow, EventSwordsShareOneHoppingLight) {
  // The hop lands on an item bone from 2 to 6 once every 15 calls, whoever calls.
  auto hop_bones = [](int swords) {
    GlowRig rig;
    std::vector<std::pair<engine::Entity, Held>> held;
    for (int i = 0; i < swords; ++i) {
      const engine::Entity who = rig.character({4000.0f + 300.0f * static_cast<float>(i), 4000, 0});
      // Seven item bones, 0 to 6, so each bone the hop can land on exists.
      held.emplace_back(who, glow_held(0, 25, kGlowHand, 7));
      rig.hold(who, held.back().second);
    }
    std::vector<std::size_t> bones;
    for (int t = 0; t < 8; ++t) {
      // Cleared before each tick, so what is left after the loop is the eighth tick's light alone,
      // one per sword.
      rig.scene().sprites.clear();
      rig.run();
    }
    for (const Sprite& s : rig.named("Effect/waterFall4.OZJ")) {
      for (std::size_t k = 0; k < 7; ++k) {
        // The first sword's data serves for both: offsets are relative to the hand bone and the
        // swords have equal placements, so where their bearers stand does not matter.
        const glm::vec3 want(held[0].second.placement * held[0].second.item_bones[k] * glm::vec4(0, 0, 0, 1));
        if (glm::length(s.anchor.offset - want) < 1e-2f) bones.push_back(k);
      }
    }
    return bones;
  };
  const std::vector<std::size_t> alone = hop_bones(1);
  EXPECT_EQ(alone, std::vector<std::size_t>{0}) << "eight calls: no hop yet";
  const std::vector<std::size_t> shared = hop_bones(2);
  // Two swords make 8 x 2 = 16 calls, with calls 15 and 16 both in the last tick. The hop at call
  // 15 is therefore already seen by the second sword.
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0], shared[1]);
  EXPECT_GE(shared[0], 2u) << "sixteen calls: hopped";
}

TEST(HeldGlow, EventWeaponsShowTheirLightsOnTheBonesTheirModelHas) {
  struct Count {
    std::string_view texture;
    std::size_t n;
  };
  struct Case {
    const char* what;
    std::uint8_t group;
    std::uint16_t index;
    std::size_t item_bones;
    std::vector<Count> counts;
  };
  // The counts are per tick. A zero states that a light must be absent; textures a row does not
  // name are not compared.
  const std::vector<Case> cases = {
      {"sword 0/24", 0, 24, 3, {{"Effect/Impack03.OZJ", 2}, {"Effect/Shiny02.OZJ", 2}, {"Effect/flare01.OZJ", 1}}},
      {"sword 0/24 without bone 2", 0, 24, 2, {{"Effect/Impack03.OZJ", 0}, {"Effect/Shiny02.OZJ", 0}, {"Effect/flare01.OZJ", 0}}},
      {"sword 0/25", 0, 25, 7, {{"Effect/flare01.OZJ", 8}, {"Effect/impack01.OZJ", 1}, {"Effect/waterFall4.OZJ", 1}, {"Effect/waterFall2.OZJ", 1}}},
      {"sword 0/25 with three bones", 0, 25, 3, {{"Effect/flare01.OZJ", 4}, {"Effect/impack01.OZJ", 1}, {"Effect/waterFall4.OZJ", 1}}},
      {"mace 2/15", 2, 15, 4, {{"Effect/Shiny02.OZJ", 1}, {"Effect/flare01.OZJ", 3}}},
      {"mace 2/15 with two bones", 2, 15, 2, {{"Effect/Shiny02.OZJ", 1}, {"Effect/flare01.OZJ", 1}}},
      {"bow 4/22", 4, 22, 0, {{"Effect/flare01.OZJ", 4}}},
      {"staff 5/13", 5, 13, 5, {{"Effect/flare01.OZJ", 18}, {"Effect/Shiny02.OZJ", 1}, {"Effect/Magic_Ground1.OZJ", 2}}},
      {"staff 5/13 without item bones", 5, 13, 0, {{"Effect/flare01.OZJ", 16}, {"Effect/Shiny02.OZJ", 1}, {"Effect/Magic_Ground1.OZJ", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlowRig rig;
    rig.hold(rig.character(), glow_held(c.group, c.index, kGlowHand, c.item_bones));
    test::LogCapture log;
    // Two ticks double every count, while the log line must still come once, which tells a
    // per-item message from a per-tick one.
    rig.run(2);
    for (const Count& count : c.counts) EXPECT_EQ(rig.named(count.texture).size(), 2 * count.n) << count.texture;
    EXPECT_EQ(log.count(fmt::format("effects: Brennisk weapon ({}, {}) lit on bone 33", c.group, c.index)), 1)
        << "once per item";
  }
}

TEST(HeldGlow, TheEffectsPluginLightsHeldItemsInTheTicksOwnLists) {
  engine::App app;
  // A fixed step of 0.04 seconds per update makes the ticks independent of how fast the machine
  // runs.
  app.world().insert_resource(engine::TimeUpdateStrategy{0.04});
  screen::init_screen_state(app);
  app.add_message<world::MapSwitched>();
  app.add_plugins(EffectsPlugin{});
  // The change of screen is only requested here; the update below carries it out, so the item is
  // spawned with the world screen already entered.
  screen::set_next_screen(app.world(), screen::Screen::World);
  app.update();
  assets::Animated animated;
  animated.model = glow_character_model();
  const engine::Entity who = app.world().spawn(engine::Transform::from_xyz(5000, 6000, 0), std::move(animated));
  app.world().spawn(glow_held(0, 12), engine::ChildOf{who});
  // Several updates, because a list that was not emptied between ticks would hold more than one
  // ground light by the end.
  for (int i = 0; i < 3; ++i) app.update();
  const Scene& scene = app.world().resource<Scene>();
  ASSERT_EQ(scene.ground_lights.size(), 1u) << "the clock empties the list before the tick's light is added";
  // A light stamped with an older tick would mean that the glow ran before the clock moved on in
  // this frame.
  EXPECT_EQ(scene.ground_lights[0].tick, app.world().resource<Clock>().tick_count) << "the draw takes it this frame";
  EXPECT_TRUE(std::any_of(scene.sprites.begin(), scene.sprites.end(),
                          [](const Sprite& s) { return s.texture == "Effect/flare01.OZJ" && s.life <= 1; }));
}

}  // namespace
}  // namespace orv::effects
