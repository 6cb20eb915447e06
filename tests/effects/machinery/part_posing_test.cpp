// The action and frame a model part stands at, and its bones in the owner's space.
#include "effects/machinery/part_posing.hpp"

#include "assets/models/pose_through.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orv::effects {
namespace {

// A model of `bones` root bones whose action a has keys[a] keys: bone b at key k of action a stands
// at (k, 100 a, 10 b), so a bone's x reads the frame it is posed at.
bmd::SharedBmd sliding_model(std::size_t bones, const std::vector<std::uint32_t>& keys, bool looping = false) {
  auto model = std::make_shared<bmd::BmdModel>();
  std::uint32_t first = 0;
  for (std::uint32_t n : keys) {
    model->actions.push_back({n, looping, first});
    first += n;
  }
  for (std::size_t b = 0; b < bones; ++b) {
    bmd::BmdBone bone;
    for (std::size_t a = 0; a < keys.size(); ++a)
      for (std::uint32_t k = 0; k < keys[a]; ++k)
        bone.keys.push_back({{static_cast<float>(k), 100.0f * static_cast<float>(a), 10.0f * static_cast<float>(b)},
                             glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(std::move(bone));
  }
  return model;
}

assets::ModelPart part_on(std::optional<std::size_t> bone, bool posed, bmd::SharedBmd model,
                          std::optional<ItemKind> item = std::nullopt, bool own_clock = false) {
  assets::ModelPart part;
  part.model = std::move(model);
  if (bone) part.link = assets::PartLink{*bone, glm::mat4(1.0f)};
  part.own_skeleton = posed;
  part.own_clock = own_clock;
  part.look.item = item;
  return part;
}

assets::Animated owner_at(std::size_t action, float frame) {
  assets::Animated owner;
  owner.model = sliding_model(40, std::vector<std::uint32_t>(80, 20));
  owner.action = action;
  owner.frame = frame;
  return owner;
}

TEST(PartAnimFrame, AWingOnABoneLoopsItsFirstActionAtTheRateOfItsItemAndTheOwnersAction) {
  const bmd::SharedBmd wing = sliding_model(3, {200, 5});  // 200 keys: t x rate never wraps below
  struct Case {
    const char* what;
    std::optional<ItemKind> item;
    bool own_clock;
    std::size_t action;
    float rate;
  };
  const Case cases[] = {
      {"wing 12/36, idle", ItemKind{12, 36}, false, 1, 6.25f},
      {"wing 12/36 keeping the owner's clock", ItemKind{12, 36}, true, 1, 12.5f},
      {"wing 12/36 in flight", ItemKind{12, 36}, false, 34, 12.5f},
      {"wing 12/39 idle", ItemKind{12, 39}, false, 1, 25.0f * 0.15f},
      {"wing 12/39 in flight", ItemKind{12, 39}, true, 75, 25.0f * 0.15f},
      {"pet 13/1", ItemKind{13, 1}, false, 1, 12.5f},
      {"other wing idle", ItemKind{12, 5}, false, 1, 6.25f},
      {"other wing keeping the clock", ItemKind{12, 5}, true, 1, 25.0f},
      {"other wing in flight", ItemKind{12, 5}, false, 74, 25.0f},
      {"no item keeping the clock", std::nullopt, true, 1, 6.25f},
      {"no item in flight", std::nullopt, false, 35, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const assets::ModelPart part = part_on(30, true, wing, c.item, c.own_clock);
    const assets::PartFrame f = part_anim_frame(part, owner_at(c.action, 3.0f), 2.0f);
    EXPECT_EQ(f.action, 0u);
    EXPECT_FLOAT_EQ(f.frame, 2.0f * c.rate);
  }
  // The slow rate is the single-precision product, one step above 3.75.
  EXPECT_GT(part_motion_rate(part_on(30, true, wing, ItemKind{12, 39}), 1), 3.75f);
}

TEST(PartAnimFrame, TheOwnersClockDrivesOnlyPartsThatKeepItAndTheLoopWrapsOneKeyShort) {
  const bmd::SharedBmd looping = sliding_model(3, {5}, true);  // 5 keys looping: 4 to run through
  assets::Animated owner = owner_at(1, 0.0f);
  owner.part_settings.value = 0.4f;
  const assets::ModelPart keeps = part_on(30, true, looping, ItemKind{12, 5}, true);
  const assets::ModelPart own = part_on(30, true, looping, ItemKind{12, 5}, false);
  EXPECT_FLOAT_EQ(part_anim_frame(keeps, owner, 9.0f).frame, 2.0f);   // 0.4 s x 25 = 10, mod 4
  EXPECT_FLOAT_EQ(part_anim_frame(own, owner, 1.0f).frame, 2.25f);    // 1 s x 6.25, mod 4
  owner.part_settings.value.reset();
  EXPECT_FLOAT_EQ(part_anim_frame(keeps, owner, 0.1f).frame, 2.5f);   // no override: t
  // A model without actions, or a looping action of one key, counts one key (never none).
  const assets::ModelPart bare = part_on(30, true, std::make_shared<bmd::BmdModel>(), ItemKind{12, 5});
  const assets::ModelPart one_key = part_on(30, true, sliding_model(1, {1}, true), ItemKind{12, 5});
  EXPECT_FLOAT_EQ(part_anim_frame(bare, owner, 0.3f).frame, 0.875f);  // 1.875 mod 1
  EXPECT_FLOAT_EQ(part_anim_frame(one_key, owner, 0.3f).frame, 0.875f);
}

TEST(PartAnimFrame, PartsWithoutTheirOwnMotionFollowTheOwnerOnlyWhereTheyShould) {
  const assets::Animated owner = owner_at(7, 3.5f);
  const bmd::SharedBmd model = sliding_model(2, {10});
  // Posed by its own bones but drawn on the owner's skeleton: the owner's action and frame.
  const assets::PartFrame on_skeleton = part_anim_frame(part_on(std::nullopt, true, model), owner, 5.0f);
  EXPECT_EQ(on_skeleton.action, 7u);
  EXPECT_EQ(on_skeleton.frame, 3.5f);
  // Sharing the owner's bones, or a weapon in a hand: (0, 0).
  for (const assets::ModelPart& p : {part_on(std::nullopt, false, model), part_on(20, false, model)}) {
    const assets::PartFrame f = part_anim_frame(p, owner, 5.0f);
    EXPECT_EQ(f.action, 0u);
    EXPECT_EQ(f.frame, 0.0f);
  }
}

TEST(PartAnimFrame, ABowFollowsTheOwnersDrawActionsAndStandsAtTheHeldFrame) {
  const bmd::SharedBmd two_keys = sliding_model(2, {2});
  struct Case {
    std::size_t bone, action;
    float frame;
    std::optional<float> held;
    float want;
  };
  const Case cases[] = {
      {33, 51, 7.25f, std::nullopt, 1.25f},
      {42, 50, 7.25f, std::nullopt, 1.25f},
      {33, 51, 5.0f, 1.0f, 1.0f},
      {33, 53, 4.9f, 1.0f, 0.9f},
      {33, 49, 7.25f, std::nullopt, 0.0f},  // not a draw action
      {34, 51, 7.25f, std::nullopt, 0.0f},  // not a bow bone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bone " << c.bone << ", action " << c.action << ", frame " << c.frame);
    assets::Animated owner = owner_at(c.action, c.frame);
    if (c.held) {
      owner.part_settings.flag = true;
      owner.part_settings.flag_value = *c.held;
    }
    const assets::PartFrame f = part_anim_frame(part_on(c.bone, false, two_keys), owner, 0.0f);
    EXPECT_EQ(f.action, 0u);
    EXPECT_NEAR(f.frame, c.want, 1e-5f);
  }
  // A bow of one key (or none) does not move.
  EXPECT_EQ(part_anim_frame(part_on(33, false, sliding_model(2, {1})), owner_at(51, 7.25f), 0.0f).frame, 0.0f);
}

TEST(PartBoneMatrices, APartOnABoneIsPlacedByThatBoneAndItsOffsetInTheOwnersSpace) {
  assets::Animated owner = owner_at(2, 3.0f);  // 40 bones; bone b at (3, 200, 10 b)
  const glm::mat4 offset = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1000));
  assets::ModelPart wing = part_on(5, true, sliding_model(3, {100}), ItemKind{12, 36});
  wing.link->offset = offset;

  // At t = 2 the wing stands at frame 12.5: its bone b at (12.5, 0, 10 b), carried by owner bone 5.
  const std::vector<glm::mat4> bones = part_bone_matrices(wing, owner, 2.0f);
  ASSERT_EQ(bones.size(), 3u);
  EXPECT_NEAR(bones[2][3].x, 3.0f + 12.5f, 1e-4f);
  EXPECT_NEAR(bones[2][3].y, 200.0f, 1e-4f);
  EXPECT_NEAR(bones[2][3].z, 50.0f + 1000.0f + 20.0f, 1e-4f);

  // A bone the owner does not have: the offset alone.
  wing.link->bone = 60;
  EXPECT_NEAR(part_bone_matrices(wing, owner, 2.0f)[2][3].z, 1020.0f, 1e-4f);

  // The owner's root is applied after each of its bones.
  owner.root = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 7));
  wing.link->bone = 5;
  EXPECT_NEAR(part_bone_matrices(wing, owner, 2.0f)[2][3].z, 1077.0f, 1e-4f);

  // The first part, as the other effects ask for it.
  owner.parts = {wing};
  EXPECT_EQ(posed_part_bones(owner, 2.0f), part_bone_matrices(wing, owner, 2.0f));
  EXPECT_TRUE(posed_part_bones(owner_at(0, 0.0f), 2.0f).empty());
}

TEST(PartBoneMatrices, PartsWithoutABoneArePosedOnTheirOwnOrShareTheOwnersBones) {
  const assets::Animated owner = owner_at(2, 3.0f);
  const std::vector<glm::mat4> own = part_bone_matrices(part_on(std::nullopt, true, sliding_model(2, {9, 9, 9})), owner, 0.0f);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NEAR(own[1][3].x, 3.0f, 1e-5f);  // the owner's action 2 at frame 3
  EXPECT_NEAR(own[1][3].y, 200.0f, 1e-5f);
  EXPECT_EQ(part_bone_matrices(part_on(std::nullopt, false, sliding_model(2, {9})), owner, 0.0f), animated_pose(owner));
  assets::Animated empty;
  EXPECT_TRUE(part_bone_matrices(part_on(std::nullopt, false, sliding_model(2, {9})), empty, 0.0f).empty());
}

TEST(AnimatedPose, TheCrossFadeWeighsTheNewActionByItsFrameAndNeverBelowZero) {
  assets::Animated owner = owner_at(3, -0.2f);
  owner.blend = assets::ActionBlend{1, 4.0f};
  // Weight 0: the previous action's pose, action 1 at frame 4.
  std::vector<glm::mat4> bones = animated_pose(owner);
  EXPECT_NEAR(bones[0][3].x, 4.0f, 1e-4f);
  EXPECT_NEAR(bones[0][3].y, 100.0f, 1e-4f);
  owner.frame = 0.5f;  // halfway: between (4, 100) and (0.5, 300)
  bones = animated_pose(owner);
  EXPECT_NEAR(bones[0][3].y, 200.0f, 1e-3f);
  owner.frame = 1.0f;  // the blend is over
  EXPECT_NEAR(animated_pose(owner)[0][3].y, 300.0f, 1e-4f);
}

TEST(AnimatedPose, PosingOnlyTheFirstBonesGivesTheSameMatricesAsTheWholePose) {
  assets::Animated owner = owner_at(3, 0.4f);
  owner.model = sliding_model(12, std::vector<std::uint32_t>(5, 6));
  auto chained = std::make_shared<bmd::BmdModel>(*owner.model);
  for (std::size_t b = 1; b < chained->bones.size(); ++b) chained->bones[b]->parent = static_cast<std::int16_t>(b - 1);
  owner.model = chained;
  owner.blend = assets::ActionBlend{1, 2.0f};
  owner.root = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
  owner.bone_adjustments = {{4, glm::angleAxis(0.5f, glm::vec3(0, 0, 1))}};
  const std::vector<glm::mat4> whole = animated_pose(owner);
  std::vector<glm::mat4> first;
  assets::pose_model_bones_through(first, owner, 5);
  ASSERT_EQ(first.size(), 6u);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), whole.begin()));
  assets::pose_model_bones_through(first, owner, 40);  // past the last bone: all of them
  EXPECT_EQ(first, whole);
}

}  // namespace
}  // namespace orv::effects
