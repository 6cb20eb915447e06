// The shared character poses: every bone as posing the whole body anew gives it (as drawn and
// plainly, whatever bones are asked for first), posed again as soon as the model moves on, and
// the effects reading them see this frame's pose, never an earlier one.
#include "effects/machinery/body_poses.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/items/plus15_extras.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/models/posing.hpp"
#include "player_core/hero_control.hpp"

#include "effects/draws.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// 40 bones in a tree (bone b hangs on (b - 1) / 2), slot 5 empty and bone 9 naming a later parent
// (so it stands alone), three actions of two keys turning each bone differently.
bmd::SharedBmd pose_test_model() {
  auto model = std::make_shared<bmd::BmdModel>();
  for (std::uint32_t a = 0; a < 3; ++a) model->actions.push_back({2, false, 2 * a});
  for (int b = 0; b < 40; ++b) {
    if (b == 5) {
      model->bones.emplace_back(std::nullopt);
      continue;
    }
    bmd::BmdBone bone;
    bone.parent = b == 0 ? -1 : b == 9 ? 30 : static_cast<std::int16_t>((b - 1) / 2);
    const float f = static_cast<float>(b);
    for (int a = 0; a < 3; ++a) {
      const float turn = 0.05f * f + 0.3f * static_cast<float>(a);
      bone.keys.push_back({glm::vec3(3.0f, 1.0f + 0.1f * f, 0.5f * static_cast<float>(a)),
                           glm::angleAxis(turn, glm::normalize(glm::vec3(0.2f, 1.0f, 0.3f * f)))});
      bone.keys.push_back({glm::vec3(2.0f, -1.0f, 0.25f * f), glm::angleAxis(-turn, glm::vec3(0.0f, 0.0f, 1.0f))});
    }
    model->bones.emplace_back(std::move(bone));
  }
  return model;
}

// The model at action 1, frame 0.35, with one more thing set on it.
assets::Animated pose_test_animated(const std::function<void(assets::Animated&)>& dress) {
  assets::Animated a;
  a.model = pose_test_model();
  a.action = 1;
  a.frame = 0.35f;
  dress(a);
  return a;
}

struct PoseCase {
  const char* what;
  std::function<void(assets::Animated&)> dress;
  bool plain;  // the drawn pose is the plain one
};

const std::vector<PoseCase>& pose_cases() {
  static const std::vector<PoseCase> cases{
      {"plain", [](assets::Animated&) {}, true},
      {"cross-fading from action 2", [](assets::Animated& a) { a.blend = assets::ActionBlend{2, 1.4f}; }, false},
      {"a cross-fade that has ended", [](assets::Animated& a) { a.blend = assets::ActionBlend{2, 1.4f}, a.frame = 1.2f; }, true},
      {"turned by its root", [](assets::Animated& a) { a.root = glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 0, 1)); }, false},
      {"bone adjustments",
       [](assets::Animated& a) { a.bone_adjustments = {{3, glm::angleAxis(0.4f, glm::vec3(1, 0, 0))}}; }, false},
      {"a root override",
       [](assets::Animated& a) {
         a.root_override.on = true;
         a.root_override.matrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 40));
         a.root_override.bones = {{1, glm::angleAxis(0.3f, glm::vec3(0, 1, 0))}};
         a.bone_adjustments = {{1, glm::angleAxis(0.9f, glm::vec3(0, 0, 1))}};  // the override's entry counts
       },
       false},
  };
  return cases;
}

// Every bone of the pose, asked for from the last to the first and then the other way.
void expect_pose(LazyPose& pose, const std::vector<glm::mat4>& want, const std::string& what) {
  ASSERT_EQ(pose_slot_count(pose), want.size()) << what;
  for (std::size_t b = want.size(); b-- > 0;) {
    const glm::mat4* got = pose_bone(pose, b);
    ASSERT_NE(got, nullptr) << what;
    EXPECT_EQ(*got, want[b]) << what << ", bone " << b;
  }
  for (std::size_t b = 0; b < want.size(); ++b) EXPECT_EQ(*pose_bone(pose, b), want[b]) << what << ", bone " << b;
  EXPECT_EQ(pose_bone(pose, want.size()), nullptr) << what << ": past the slots";
}

TEST(BodyPoses, EveryBoneIsWhatPosingTheWholeBodyGives) {
  for (const PoseCase& c : pose_cases()) {
    const assets::Animated model = pose_test_animated(c.dress);
    std::vector<glm::mat4> drawn;
    assets::pose_model_bones(drawn, model);
    const std::vector<glm::mat4> plain = bmd::bone_matrices(*model.model, model.action, model.frame);
    EXPECT_EQ(drawn_pose_is_plain(model), c.plain) << c.what;
    EXPECT_EQ(drawn == plain, c.plain) << c.what << ": the case tells the two apart";

    BodyPoses poses;
    const engine::Entity e = engine::Entity{7, 0};
    expect_pose(drawn_pose_of(poses, e, model), drawn, std::string(c.what) + " (drawn)");
    expect_pose(plain_pose_of(poses, e, model), plain, std::string(c.what) + " (plain)");
    // Asked in the other order, a deep bone first: both stay what they are.
    BodyPoses fresh;
    EXPECT_EQ(*pose_bone(plain_pose_of(fresh, e, model), 37), plain[37]) << c.what;
    EXPECT_EQ(*pose_bone(drawn_pose_of(fresh, e, model), 37), drawn[37]) << c.what;
  }

  BodyPoses poses;
  assets::Animated none;
  EXPECT_EQ(pose_slot_count(drawn_pose_of(poses, engine::Entity{8, 0}, none)), 0u) << "no model, no bones";
  EXPECT_EQ(pose_bone(drawn_pose_of(poses, engine::Entity{8, 0}, none), 0), nullptr);
}

TEST(BodyPoses, APoseIsPosedAgainWhenTheModelMovesOn) {
  struct Change {
    const char* what;
    std::function<void(assets::Animated&)> change;
  };
  const Change changes[] = {
      {"the frame", [](assets::Animated& a) { a.frame = 0.8f; }},
      {"the action", [](assets::Animated& a) { a.action = 2; }},
      {"the model",
       [](assets::Animated& a) {
         auto other = std::make_shared<bmd::BmdModel>(*pose_test_model());
         other->bones[4]->keys[2].position.x = 9.0f;
         a.model = other;
       }},
      {"a cross-fade begun", [](assets::Animated& a) { a.blend = assets::ActionBlend{0, 0.5f}; }},
      {"the root", [](assets::Animated& a) { a.root = glm::scale(glm::mat4(1.0f), glm::vec3(1.5f)); }},
      {"an adjustment", [](assets::Animated& a) { a.bone_adjustments = {{4, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))}}; }},
      {"the override's matrix",
       [](assets::Animated& a) {
         a.root_override.on = true;
         a.root_override.matrix = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0));
       }},
  };
  for (const Change& c : changes) {
    assets::Animated model = pose_test_animated([](assets::Animated&) {});
    BodyPoses poses;
    const engine::Entity e = engine::Entity{3, 0};
    const glm::mat4 before = *pose_bone(drawn_pose_of(poses, e, model), 21);  // 21, 10, 4, 1, 0 posed
    (void)pose_bone(plain_pose_of(poses, e, model), 21);
    c.change(model);

    std::vector<glm::mat4> drawn;
    assets::pose_model_bones(drawn, model);
    EXPECT_NE(drawn[21], before) << c.what << ": the change moves the bone";
    EXPECT_EQ(*pose_bone(drawn_pose_of(poses, e, model), 21), drawn[21]) << c.what;
    expect_pose(drawn_pose_of(poses, e, model), drawn, c.what);
    const std::vector<glm::mat4> plain = bmd::bone_matrices(*model.model, model.action, model.frame);
    expect_pose(plain_pose_of(poses, e, model), plain, std::string(c.what) + " (plain)");
  }
}

TEST(BodyPoses, ChainsPosedAloneMatchTheWholePoseAndUnaskedPosesAreForgotten) {
  const bmd::SharedBmd model = pose_test_model();
  std::vector<glm::mat4> out;
  const std::array<std::size_t, 4> asked{33, 9, 33, 99};  // a repeat and one past the slots
  BoneChains chains;
  aim_bone_chains(chains, *model, asked);
  EXPECT_EQ(chains.slots, (std::vector<std::size_t>{0, 1, 3, 7, 9, 16, 33}));
  // Frames along one action: the arcs kept from one frame to the next, within a key pair and
  // across into the next.
  for (const float frame : {1.6f, 1.7f, 1.95f, 0.2f, 1.6f}) {
    const std::vector<glm::mat4> whole = bmd::bone_matrices(*model, 2, frame);
    pose_bone_chains(out, chains, *model, 2, frame);
    ASSERT_EQ(out.size(), whole.size());
    for (const std::size_t b : chains.slots) EXPECT_EQ(out[b], whole[b]) << "frame " << frame << ", bone " << b;
  }

  engine::World world;
  world.insert_resource(BodyPoses{});
  assets::Animated a;
  a.model = model;
  const engine::Entity kept = engine::Entity{1, 0}, dropped = engine::Entity{2, 0};
  auto& poses = world.resource_mut<BodyPoses>();
  drawn_pose_of(poses, kept, a);
  drawn_pose_of(poses, dropped, a);
  forget_unused_poses(world);  // both were asked for since the last run
  EXPECT_EQ(poses.entries.size(), 2u);
  drawn_pose_of(poses, kept, a);
  forget_unused_poses(world);
  EXPECT_TRUE(poses.entries.contains(kept));
  EXPECT_FALSE(poses.entries.contains(dropped));
}

// A hero in a +15 sword whose model cross-fades (so its drawn and plain poses differ), frame after
// frame: the level-15 spark sits on the plain pose and a bone anchor is drawn on the drawn pose,
// both of the frame at hand.
TEST(BodyPoses, EffectsSharingAPoseReadThisFramesPose) {
  engine::World world;
  world.insert_resource(Scene{});
  world.insert_resource(Clock{0.0f, 1, 300});
  shared_rng_reset();
  player::Player hero;
  hero.worn[0] = {5, 0, 15, 0, 0};
  engine::Transform place = engine::Transform::from_translation({5000, 6000, 0});
  place.rotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
  const engine::Entity e = world.spawn(std::move(hero), place,
                                       pose_test_animated([](assets::Animated& a) { a.blend = assets::ActionBlend{2, 1.4f}; }));

  std::vector<glm::vec3> sparks;
  for (const float frame : {0.35f, 0.6f, 0.6f, 1.5f}) {
    assets::Animated& model = *world.get_mut<assets::Animated>(e);
    model.frame = frame;
    if (frame > 1.0f) model.action = 2;
    world.resource_mut<Scene>().sprites.clear();
    plus15_extras(world);

    const std::vector<glm::mat4> plain = bmd::bone_matrices(*model.model, model.action, model.frame);
    std::vector<glm::mat4> drawn;
    assets::pose_model_bones(drawn, model);
    const glm::mat4 to_world = place.matrix();
    const auto spark = std::ranges::find_if(world.resource<Scene>().sprites,
                                            [](const Sprite& s) { return s.anchor.tag == Anchor::Tag::World; });
    ASSERT_NE(spark, world.resource<Scene>().sprites.end());
    expect_vec(spark->pos, glm::vec3(to_world * plain[28] * glm::vec4(10, 0, 0, 1)), 1e-3f);
    sparks.push_back(spark->pos);

    BonePoses draw_poses;
    const auto anchored = anchor_point(world, Anchor::of_bone(e, 28, {10, 0, 0}), draw_poses);
    ASSERT_TRUE(anchored.has_value());
    expect_vec(*anchored, glm::vec3(to_world * drawn[28] * glm::vec4(10, 0, 0, 1)), 1e-3f);
  }
  // The frames move the spark well past the tolerance, so a pose kept from an earlier frame shows.
  EXPECT_GT(glm::length(sparks[1] - sparks[0]), 0.5f);
  EXPECT_GT(glm::length(sparks[3] - sparks[2]), 0.5f);
  EXPECT_EQ(sparks[1], sparks[2]) << "the same frame, the same pose";
}

}  // namespace
}  // namespace orv::effects
