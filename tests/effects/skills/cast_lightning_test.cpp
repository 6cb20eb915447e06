// The lightning a pending cast throws from the caster's hands: which casters throw what, from
// which bones, with which bolt fields, and what a full sprite list drops.
#include "assets/models/animated.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/skills/cast_lightning.hpp"
#include "effects_core/shared_rng.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::effects {
namespace {

// A model whose bone k sits at (k, 0, 0) with no turn, so a hand point names its bone.
assets::Animated counted_bones(int count) {
  // Each bone gets a single key, so there is only one pose to sample, and the x coordinate tells
  // the bones apart: a local hand point at x 33 can only come from bone 33.
  auto model = std::make_shared<bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  for (int k = 0; k < count; ++k) {
    bmd::BmdBone bone;
    bone.keys.push_back({glm::vec3(static_cast<float>(k), 0.0f, 0.0f), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(bone);
  }
  assets::Animated animated;
  animated.model = model;
  return animated;
}

// The model pointer is borrowed, so the Animated passed in must outlive the caster. With this
// unturned transform a hand point is the bone's position plus (1000, 2000, 100): bone 33 without
// an offset lands at (1033, 2000, 100).
LightningCaster caster_of(const assets::Animated* model, bool monster, std::uint16_t cls) {
  LightningCaster c;
  c.transform = engine::Transform::from_xyz(1000.0f, 2000.0f, 100.0f);
  c.model = model;
  c.facing = {0.0f, -1.0f};
  c.monster_look = monster;
  c.effective_class = cls;
  return c;
}

TEST(CastLightning, HandBonesByLookAndClass) {
  struct Case {
    bool monster;
    std::uint16_t cls;
    std::uint64_t a, b;
  };
  // Codes 19, 721 and 34 get the same bones as the character row, 33 and 42, yet still carry the
  // monster flag and offset. Code 58 names bone 43 for both hands, so the two need not differ.
  const Case cases[] = {
      {false, 48, 33, 42},  // a monster drawn as a character keeps the character's hands
      {true, 48, 52, 65},  {true, 80, 52, 65},  {true, 6, 41, 32},   {true, 13, 29, 38}, {true, 81, 30, 39},
      {true, 702, 26, 35}, {true, 37, 16, 25},  {true, 67, 17, 28},  {true, 58, 43, 43}, {true, 63, 55, 70},
      {true, 66, 32, 43},  {true, 19, 33, 42},  {true, 721, 33, 42}, {true, 34, 33, 42},
  };
  for (const Case& c : cases) {
    const HandBones h = cast_hand_bones(c.monster, c.cls);
    SCOPED_TRACE(std::to_string(c.cls) + (c.monster ? " monster" : " character"));
    EXPECT_EQ(h.a, c.a);
    EXPECT_EQ(h.b, c.b);
    EXPECT_EQ(h.monster_flag, c.monster ? 1u : 0u);
    // The offset belongs to the bone's own space and moves the hand point before the caster's
    // transform applies. For an unturned monster at y 2000 the point ends at y 1870; a character
    // throws from the bone itself.
    EXPECT_EQ(h.offset, c.monster ? glm::vec3(0.0f, -130.0f, 0.0f) : glm::vec3(0.0f));
  }
}

TEST(CastLightning, VolleysBySkillAndCaster) {
  // Eighty bones cover the highest hand bone checked above, 70, so the classes listed there find
  // both hands.
  const assets::Animated model = counted_bones(80);
  struct Case {
    std::string name;
    bool monster;
    std::uint16_t cls;
    std::uint16_t skill;
    std::size_t ribbons;
    std::size_t sprites;
    std::string_view texture;  // of the first ribbon
  };
  // Thunder comes in pairs of ribbons, so a character's one volley counts 2 and class 34's four
  // volleys count 8. Class 61 on skill 17 throws two kinds: six thunder volleys give 12 ribbons,
  // four lasers make it 16, and only the lasers bring sprites, hence 4. On skill 3 the same class
  // gets the character's counts.
  const Case cases[] = {
      {"character thunder", false, 0, 3, 2, 1, "Effect/JointThunder01.OZJ"},
      {"character skill 17", false, 0, 17, 0, 0, ""},
      {"player-model monster", false, 61, 17, 0, 0, ""},
      {"red twelve", true, 48, 3, 12, 0, "Effect/JointThunder01.OZJ"},
      {"red class, skill 17", true, 48, 17, 0, 0, ""},
      {"class 34", true, 34, 3, 8, 4, "Effect/JointThunder01.OZJ"},
      {"laser on 3", true, 37, 3, 4, 4, "Effect/JointLaser02.OZJ"},
      {"laser on 17", true, 37, 17, 4, 4, "Effect/JointLaser02.OZJ"},
      {"beams", true, 46, 17, 8, 0, "Effect/motion_blur.OZJ"},
      {"class 61 on 17", true, 61, 17, 16, 4, "Effect/JointThunder01.OZJ"},
      {"class 61 on 3", true, 61, 3, 2, 1, "Effect/JointThunder01.OZJ"},
      {"other monster on 17", true, 20, 17, 0, 0, ""},
      {"other skill", true, 48, 4, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    throw_cast_lightning(scene, caster_of(&model, c.monster, c.cls), c.skill, glm::vec3(0.0f));
    // A wrong count must stop the test here, because the texture check below reads the first
    // ribbon.
    ASSERT_EQ(scene.joints.size(), c.ribbons);
    EXPECT_EQ(scene.sprites.size(), c.sprites);
    if (c.ribbons > 0) {
      EXPECT_EQ(scene.joints[0].texture, c.texture);
    }
    for (const Joint& j : scene.joints) EXPECT_EQ(j.kind, JointKind::Bolt);
  }
  // Look, class and skill match the first row, which threw 2 ribbons and 1 sprite, so the empty
  // lists come from the absent aim point alone.
  Scene scene;
  throw_cast_lightning(scene, caster_of(&model, false, 0), 3, std::nullopt);
  EXPECT_TRUE(scene.joints.empty());  // no aim point: nothing is thrown
  EXPECT_TRUE(scene.sprites.empty());
}

// The bone a ribbon's head was taken from, read back from the hand point (0, -130, 0) or (0, 0, 0)
// of a counted bone under the caster's transform.
TEST(CastLightning, VolleysAlternateTheHandsAndPoseThroughTheTransform) {
  const assets::Animated model = counted_bones(80);
  LightningCaster caster = caster_of(&model, true, 61);
  // A turn and a scale other than 1 make the order of the steps visible. Bone 55 with the offset
  // is (55, -130, 0), doubled (110, -260, 0), turned (260, 110, 0), and so placed at (1260, 2110,
  // 100). An offset added after the transform would land elsewhere.
  caster.transform.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  caster.transform.scale = glm::vec3(2.0f);
  Scene scene;
  throw_cast_lightning(scene, caster, 17, glm::vec3(0.0f));
  ASSERT_EQ(scene.joints.size(), 16u);
  // Bone k, local (0, y, 0), scaled by 2 then turned a quarter: (-2y, 2k, 0).
  const auto at = [](float k, float y) { return glm::vec3(1000.0f - 2.0f * y, 2000.0f + 2.0f * k, 100.0f); };
  const float bones[] = {55, 70, 55, 70, 55, 70};
  // Thunder fills the first twelve slots, two ribbons per volley from one hand point, and the
  // hands swap after each volley. Volley v therefore owns ribbons 2v and 2v + 1.
  for (int v = 0; v < 6; ++v) {
    EXPECT_LT(glm::distance(scene.joints[2 * v].head, at(bones[v], -130.0f)), 1e-3f) << "thunder volley " << v;
    EXPECT_EQ(scene.joints[2 * v + 1].head, scene.joints[2 * v].head);
    EXPECT_EQ(scene.joints[2 * v].colour, glm::vec3(1.0f, 0.1f, 0.0f));
  }
  // The lasers follow from slot 12 and leave out the -130 offset: bone 55 gives (1000, 2110, 100).
  // Thunder adds no sprites for this caster, so flame v pairs with laser v directly.
  for (int v = 0; v < 4; ++v) {
    const Joint& laser = scene.joints[12 + v];
    EXPECT_LT(glm::distance(laser.head, at(v % 2 == 0 ? 55.0f : 70.0f, 0.0f)), 1e-3f) << "laser volley " << v;
    EXPECT_EQ(scene.sprites[v].pos, laser.head);
    EXPECT_EQ(scene.sprites[v].texture, "Effect/Fire01.OZJ");
  }

  // Class 34 throws twice from each hand in turn: a, a, b, b (bones 33 and 42).
  Scene twos;
  throw_cast_lightning(twos, caster_of(&model, true, 34), 3, glm::vec3(0.0f));
  ASSERT_EQ(twos.joints.size(), 8u);
  // Nothing is turned or scaled here, so the heads can be compared exactly: volleys 0 and 1 start
  // at (1033, 1870, 100), volleys 2 and 3 at (1042, 1870, 100).
  const float order[] = {33, 33, 42, 42};
  for (int v = 0; v < 4; ++v) EXPECT_EQ(twos.joints[2 * v].head, glm::vec3(1000.0f + order[v], 1870.0f, 100.0f));
}

TEST(CastLightning, MissingBonesAndModelsThrowFromThePosition) {
  // Bones 0 to 39 include the first hand, 33, but not the second.
  const assets::Animated short_model = counted_bones(40);  // no bone 42
  // The cast gives the null the same pointer type as the other entry; with a bare nullptr the
  // braced list would have no single element type.
  for (const assets::Animated* model : {&short_model, static_cast<const assets::Animated*>(nullptr)}) {
    Scene scene;
    throw_cast_lightning(scene, caster_of(model, true, 34), 3, glm::vec3(0.0f));
    ASSERT_EQ(scene.joints.size(), 8u);
    // Ribbon 6 opens the fourth volley, which belongs to the second hand. The fallback is the bare
    // position: y stays 2000, without the -130 that a found bone would get.
    EXPECT_EQ(scene.joints[6].head, glm::vec3(1000.0f, 2000.0f, 100.0f));
  }
  // A character throws its single volley from bone 33 itself.
  const assets::Animated model = counted_bones(50);
  Scene scene;
  throw_cast_lightning(scene, caster_of(&model, false, 0), 3, glm::vec3(0.0f));
  EXPECT_EQ(scene.joints[0].head, glm::vec3(1033.0f, 2000.0f, 100.0f));
}

TEST(CastLightning, BoltTemplatesCarryTheirFieldsInRecordOrder) {
  const glm::vec3 aim(500.0f, 600.0f, 10.0f);
  // No model is needed, since none of the fields checked here come from a bone. The facing has
  // unit length but differs from the default, so a direction that ignored the caster would fail.
  LightningCaster caster = caster_of(nullptr, false, 0);
  caster.facing = {0.6f, -0.8f};
  Scene thunder;
  throw_cast_lightning(thunder, caster, 3, aim);
  ASSERT_EQ(thunder.joints.size(), 2u);
  const Joint& heavy = thunder.joints[0];
  const Joint& thin = thunder.joints[1];
  // The upward part is added to the unit facing before normalising: the length is sqrt(1 + 1.7 *
  // 1.7), about 1.972, which gives roughly (0.304, -0.406, 0.862).
  const glm::vec3 up17 = glm::normalize(glm::vec3(0.6f, -0.8f, 1.7f));
  EXPECT_EQ(heavy.params[0], 500.0f);
  EXPECT_EQ(heavy.params[1], 600.0f);
  // The aim's height of 10 becomes 90, so the bolt holds a point 80 above the aim it was given,
  // with x and y unchanged.
  EXPECT_EQ(heavy.params[2], 90.0f);
  EXPECT_FLOAT_EQ(heavy.params[3], 10.24f);
  EXPECT_EQ(heavy.params[4], 50.0f);
  EXPECT_EQ(heavy.params[5], 1.0f);  // impact on
  EXPECT_FLOAT_EQ(heavy.params[6], 0.1f);
  EXPECT_FLOAT_EQ(heavy.params[8], 0.5f);
  EXPECT_EQ(heavy.width, 50.0f);
  EXPECT_EQ(heavy.head_texture, "Effect/flare01.OZJ");
  EXPECT_EQ(heavy.max_points, 50u);
  EXPECT_EQ(heavy.head_mode, 2);
  EXPECT_FALSE(heavy.fade);
  EXPECT_EQ(heavy.life, 2);
  EXPECT_EQ(heavy.speed, 50.0f);
  EXPECT_EQ(heavy.acceleration, 0.0f);
  EXPECT_EQ(heavy.scroll, 1);
  EXPECT_NEAR(glm::distance(heavy.direction, up17), 0.0f, 1e-6f);
  // This field times the width is the same for both thunder ribbons: 10.24 * 50 and 51.2 * 10 both
  // give 512. Changing one width alone would break that.
  EXPECT_FLOAT_EQ(thin.params[3], 51.2f);
  EXPECT_EQ(thin.params[5], 0.0f);  // impact off
  EXPECT_EQ(thin.width, 10.0f);
  EXPECT_EQ(thin.scroll, 1);
  // The heavy ribbon takes its id directly before the thin one, with no other id handed out
  // between them.
  EXPECT_EQ(thin.id, heavy.id + 1);

  Scene laser;
  throw_cast_lightning(laser, caster_of(nullptr, true, 37), 3, aim);
  const Joint& la = laser.joints[0];
  EXPECT_FLOAT_EQ(la.params[3], 2.1333334f);
  EXPECT_EQ(la.params[4], 25.0f);
  EXPECT_EQ(la.params[5], 1.0f);
  EXPECT_EQ(glm::vec3(la.params[6], la.params[7], la.params[8]), glm::vec3(0.3f, 0.18f, 0.09f));
  EXPECT_EQ(la.width, 60.0f);
  EXPECT_EQ(la.speed, 40.0f);
  EXPECT_EQ(la.scroll, 0);
  // Lasers climb less steeply than thunder: 1 up for 1 forward is 45 degrees, about (0, -0.707,
  // 0.707).
  EXPECT_NEAR(glm::distance(la.direction, glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))), 0.0f, 1e-6f);

  Scene beams;
  throw_cast_lightning(beams, caster_of(nullptr, true, 46), 17, aim);
  const Joint& bb = beams.joints[0];
  EXPECT_EQ(bb.texture, "Effect/motion_blur.OZJ");
  EXPECT_EQ(bb.params[5], 0.0f);
  EXPECT_EQ(bb.colour, glm::vec3(0.0f, 0.3f, 1.0f));
  EXPECT_EQ(bb.scroll, 0);
  EXPECT_EQ(beams.joints[1].head, bb.head);  // two identical beams per volley
}

TEST(CastLightning, SpritesDrawTheirNumbersEvenWhenTheListIsFull) {
  shared_rng_reset();
  // These numbers are taken in advance from a fresh generator, and the reset below replays them
  // for the cast. The first sets the flash's size and the second its angle, so 0.5 and 0.25 would
  // give 0.95 and 90. A draw made before the flash would shift both.
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();

  shared_rng_reset();
  Scene scene;
  throw_cast_lightning(scene, caster_of(nullptr, false, 0), 3, glm::vec3(0.0f));
  ASSERT_EQ(scene.sprites.size(), 1u);
  const Sprite& flash = scene.sprites[0];
  EXPECT_EQ(flash.texture, "Effect/Thunder01.OZJ");
  EXPECT_EQ(flash.life, 2);
  EXPECT_FLOAT_EQ(flash.size, 0.6f + 0.7f * u1);
  EXPECT_FLOAT_EQ(flash.angle, 360.0f * u2);
  EXPECT_EQ(flash.spin, 20.0f);
  EXPECT_EQ(flash.anchor.tag, Anchor::Tag::World);

  Scene full;
  full.sprites.resize(kMostSprites);
  shared_rng_reset();
  // Steps the generator ahead to find the state the cast must leave behind. If dropped flames
  // skipped their draws, later effects would get different numbers depending on how full the list
  // was.
  for (int i = 0; i < 8; ++i) fx_rand_next();
  const std::uint32_t after_eight = shared_rng_state();
  shared_rng_reset();
  throw_cast_lightning(full, caster_of(nullptr, true, 37), 17, glm::vec3(0.0f));
  EXPECT_EQ(full.joints.size(), 4u);  // the lasers still go
  EXPECT_EQ(full.sprites.size(), kMostSprites);
  EXPECT_EQ(shared_rng_state(), after_eight);  // four dropped flames, two draws each
}

TEST(CastLightning, FlamesAreFireSheetsThatRiseAndShrink) {
  Scene scene;
  throw_cast_lightning(scene, caster_of(nullptr, true, 37), 3, glm::vec3(0.0f));
  ASSERT_EQ(scene.sprites.size(), 4u);
  const Sprite& flame = scene.sprites[0];
  // Stops before the optional is dereferenced, which would be undefined if it were empty.
  ASSERT_TRUE(flame.sheet.has_value());
  EXPECT_EQ(flame.sheet->cols, 4u);
  EXPECT_EQ(flame.sheet->start, 23);
  EXPECT_EQ(flame.sheet->ticks_per_frame, 6);
  // At 6 ticks per frame, 24 ticks last exactly 4 frames, as many as the sheet has columns.
  EXPECT_EQ(flame.life, 24);
  EXPECT_FLOAT_EQ(flame.rise_accel, 0.04f);
  EXPECT_FLOAT_EQ(flame.grow, -0.04f);
  EXPECT_EQ(flame.spin, 5.0f);
  // The generator is not reset in this test, so the size depends on earlier draws and only its
  // range can be checked.
  EXPECT_GE(flame.size, 1.28f);
  EXPECT_LT(flame.size, 1.91f);
}

}  // namespace
}  // namespace orv::effects
