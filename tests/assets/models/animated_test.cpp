#include "assets/models/animated.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using namespace orv::assets;
namespace bmd = orv::bmd;

// One bone turning about z through `keys` keys per action.
bmd::SharedBmd turning_model(std::vector<std::pair<std::uint32_t, bool>> actions) {
  auto model = std::make_shared<bmd::BmdModel>();
  bmd::BmdBone bone;
  std::uint32_t first = 0;
  for (auto [keys, lock] : actions) {
    model->actions.push_back({keys, lock, first});
    for (std::uint32_t k = 0; k < keys; ++k)
      bone.keys.push_back({glm::vec3(float(k), 0, 0), glm::angleAxis(0.3f * float(k), glm::vec3(0, 0, 1))});
    first += keys;
  }
  model->bones.push_back(bone);
  return model;
}

Animated instance(bmd::SharedBmd model, std::size_t action, float speed, bool looping) {
  Animated a;
  a.model = std::move(model);
  a.action = action;
  a.speed = speed;
  a.looping = looping;
  return a;
}

TEST(AdvanceAnimation, OneShotActionsStopAtTheirLastFrame) {
  const auto model = turning_model({{10, false}, {10, true}});
  Animated a = instance(model, 0, 25.0f, false);
  for (int i = 0; i < 4; ++i) advance_animation(a, 0.09f);
  EXPECT_FLOAT_EQ(a.frame, 9.0f);
  advance_animation(a, 1.0f);
  EXPECT_FLOAT_EQ(a.frame, 9.0f);

  Animated short_one = instance(model, 1, 25.0f, false);
  advance_animation(short_one, 0.36f);
  EXPECT_FLOAT_EQ(short_one.frame, 8.0f);

  Animated outside = instance(model, 7, 25.0f, false);
  advance_animation(outside, 0.5f);
  EXPECT_EQ(outside.frame, 0.0f) << "an unknown action is one frame long";
}

TEST(AdvanceAnimation, LoopsKeepAdvancingAfterDays) {
  const auto model = turning_model({{10, false}, {10, true}});
  // Five days at 60 frames a second would have grown an unwrapped frame far past 2^24, where a
  // step of 25/60 no longer changes a float.
  Animated a = instance(model, 0, 25.0f, true);
  a.frame = 16777216.0f;
  advance_animation(a, 1.0f / 60.0f);
  const float before = a.frame;
  advance_animation(a, 1.0f / 60.0f);
  EXPECT_NEAR(a.frame - before, 25.0f / 60.0f, 1e-4f);
  EXPECT_GE(a.frame, 10.0f) << "past its first lap";
  EXPECT_LT(a.frame, 20.0f);

  // Wrapping keeps the pose: the period is the key count, one less for a one-short action.
  for (std::size_t action : {0u, 1u}) {
    Animated w = instance(model, action, 1.0f, true);
    w.frame = 120.0f;
    const auto unwrapped = bmd::bone_matrices(*model, action, 123.25f);
    advance_animation(w, 3.25f);
    EXPECT_LT(w.frame, 20.0f);
    EXPECT_EQ(bmd::bone_matrices(*model, action, w.frame), unwrapped) << "action " << action;
  }
}

TEST(AdvanceAnimation, AFinishedLapStaysVisibleAfterTheWrap) {
  const auto model = turning_model({{10, false}, {10, true}});
  // Action 1 is one-short: its period is 9. Frame by frame a looping action crosses its period
  // once and then stays at or past it, so "frame >= key count" keeps saying a lap has run.
  Animated a = instance(model, 1, 25.0f, true);
  bool crossed = false;
  for (int i = 0; i < 200; ++i) {
    advance_animation(a, 1.0f / 60.0f);
    if (a.frame >= 9.0f) crossed = true;
    if (crossed) {
      EXPECT_GE(a.frame, 9.0f) << "step " << i;
      EXPECT_LT(a.frame, 18.0f) << "step " << i;
    }
  }
  EXPECT_TRUE(crossed);
  Animated back = instance(model, 0, 1.0f, true);
  back.frame = -12.5f;
  advance_animation(back, 0.0f);
  EXPECT_FLOAT_EQ(back.frame, 7.5f) << "a negative frame wraps into the first lap";
}

TEST(AdvanceAnimation, AHeldActionStopsAtItsHoldFrame) {
  const auto model = turning_model({{10, false}});
  struct Case {
    bool looping;
    float hold;
    float expected;  // after 4 s at 2 frames a second
  };
  const Case cases[] = {
      {true, 3.2f, 3.2f},   // held: stops at the hold frame and stays there
      {false, 3.2f, 8.0f},  // playing once: the hold frame is not read, the action ends
      {true, 0.0f, 8.0f},   // repeating without a hold: keeps going
  };
  for (const Case& c : cases) {
    Animated a = instance(model, 0, 2.0f, c.looping);
    a.hold_frame = c.hold;
    a.blend = ActionBlend{0, 0.0f};
    for (int i = 0; i < 8; ++i) advance_animation(a, 0.5f);
    EXPECT_FLOAT_EQ(a.frame, c.expected) << c.looping << " " << c.hold;
    EXPECT_FALSE(a.blend.has_value()) << "the blend ends at frame 1";
  }
}

TEST(PoseModelBones, TheRootOverrideCarriesEveryBoneWhileOn) {
  // Two bones: the child sits one unit along x from its parent.
  auto model = std::make_shared<bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  bmd::BmdBone parent, child;
  parent.keys.push_back({glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
  child.parent = 0;
  child.keys.push_back({glm::vec3(1.0f, 0, 0), glm::quat(1, 0, 0, 0)});
  model->bones.push_back(parent);
  model->bones.push_back(child);
  Animated a = instance(model, 0, 0.0f, true);

  std::vector<glm::mat4> plain;
  pose_model_bones(plain, a);
  ASSERT_EQ(plain.size(), 2u);

  a.root_override.matrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, 110, 0));
  a.root_override.bones = {{0, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))}};
  std::vector<glm::mat4> off;
  pose_model_bones(off, a);
  EXPECT_EQ(off, plain) << "an override that is off changes nothing";

  a.root_override.on = true;
  std::vector<glm::mat4> lifted;
  pose_model_bones(lifted, a);
  const glm::vec3 child_at = glm::vec3(lifted[1][3]);
  EXPECT_NEAR(child_at.x, 0.0f, 1e-4f) << "the parent's turn swings the child";
  EXPECT_NEAR(child_at.y, 111.0f, 1e-4f) << "lifted 110 and turned onto y";
  EXPECT_NEAR(glm::vec3(lifted[0][3]).y, 110.0f, 1e-4f);

  Animated none;
  std::vector<glm::mat4> empty{glm::mat4(2.0f)};
  pose_model_bones(empty, none);
  EXPECT_TRUE(empty.empty()) << "no model, no bones";
}

TEST(AdvanceAnimation, BlendEndsAtFrameOne) {
  const auto model = turning_model({{10, false}});
  Animated a = instance(model, 0, 1.0f, true);
  a.blend = ActionBlend{0, 4.0f};
  a.frame = -0.5f;
  EXPECT_TRUE(pose_blend(a).enabled);
  EXPECT_EQ(pose_blend(a).weight, 0.0f);
  advance_animation(a, 1.0f);
  ASSERT_TRUE(a.blend);
  EXPECT_FLOAT_EQ(pose_blend(a).weight, 0.5f);
  a.frame = 9.5f;
  advance_animation(a, 1.0f);  // 10.5 wraps to 0.5, but the frame did reach 1
  EXPECT_FALSE(a.blend);
  EXPECT_FALSE(pose_blend(a).enabled);
}

TEST(Fade, StepsToItsTarget) {
  Fade in{0.0f, 1.0f, 2.0f};
  EXPECT_FALSE(step_fade(in, 0.25f).reached);
  EXPECT_FLOAT_EQ(in.current, 0.5f);
  const FadeStep done = step_fade(in, 0.3f);
  EXPECT_TRUE(done.reached);
  EXPECT_TRUE(done.remove);
  EXPECT_EQ(in.current, 1.0f);
  EXPECT_FALSE(step_fade(in, 0.3f).reached) << "reached once";

  Fade out{1.0f, 0.0f, 4.0f};
  const FadeStep gone = step_fade(out, 1.0f);
  EXPECT_TRUE(gone.reached);
  EXPECT_FALSE(gone.remove) << "a fade-out stays until its owner removes it";
  EXPECT_EQ(out.current, 0.0f);
}

TEST(ModelRecords, LinkKindsAndRoot) {
  ModelPart part;
  EXPECT_EQ(link_kind(part), LinkKind::SharesBearer);
  part.own_skeleton = true;
  EXPECT_EQ(link_kind(part), LinkKind::OwnSkeleton);
  part.link = PartLink{33, glm::mat4(1.0f)};
  EXPECT_EQ(link_kind(part), LinkKind::Linked);

  std::vector<glm::mat4> bones{glm::mat4(2.0f)};
  apply_root(glm::mat4(1.0f), bones);
  EXPECT_EQ(bones[0], glm::mat4(2.0f));
  apply_root(glm::mat4(3.0f), bones);
  EXPECT_EQ(bones[0], glm::mat4(3.0f) * glm::mat4(2.0f));
}

}  // namespace
