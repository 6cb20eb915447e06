// The quest reward notice raises a flare pillar on the rewarded character (and, for most kinds,
// its reward pose); the Persona's spirit attack lets four spirit ribbons loose in two headings.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "effects/events/rewards_and_spirits.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace orv::effects {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Quest reward packets and spirit messages are run against a world holding a hero and one other
// character, both with a known pose. Reward tests send raw bytes through show_quest_rewards and
// then look at flares, sounds and the pose. A flare is recognised by the height of its head, which
// separates those starting at a character's feet from those starting 200 above. Object 0x0200 is
// the hero, while 0x0205 is found through the actor index. The spirit test uses the same rig but
// calls release_persona_spirits itself.
struct RewardRig {
  engine::World world;
  engine::Entity hero;
  engine::Entity actor;
  RewardRig() {
    shared_rng_reset();
    world.insert_resource(Scene{});
    world.insert_resource(actors::Actors{});
    world.add_message<net::NetEvent>();
    world.add_message<audio::SfxAt>();
    assets::Animated pose;
    // Values that differ from the reward pose, so a test can tell an untouched pose from a
    // replaced one and see what the blend starts from.
    pose.action = 3;
    pose.frame = 4.5f;
    pose.looping = true;
    pose.held_still = 3;
    hero = world.spawn(player::Player{}, engine::Transform::from_xyz(100, 200, 10), pose);
    actor = world.spawn(actors::Actor{}, engine::Transform::from_xyz(700, 800, 20), pose);
    world.resource_mut<actors::Actors>().by_index[0x0205] = actor;
  }
  void packet(Bytes bytes) {
    world.write(net::NetEvent{net::Raw{std::move(bytes)}});
    show_quest_rewards(world);
    world.flush();
  }
  std::size_t flares_from(float z) {
    const auto& joints = world.resource<Scene>().joints;
    return static_cast<std::size_t>(std::count_if(joints.begin(), joints.end(), [&](const Joint& j) {
      return j.texture == "Effect/Flare.OZJ" && j.head.z == z;
    }));
  }
  // Reading uses the messages up: a second call returns only sounds written since the first. Tests
  // that expect silence depend on an earlier call having taken the older sounds.
  std::vector<audio::SfxAt> sounds() {
    std::vector<audio::SfxAt> out;
    for (const audio::SfxAt& s : world.read<audio::SfxAt>()) out.push_back(s);
    return out;
  }
};

TEST(QuestRewards, TheNoticeIsReadFromItsOwnPacketsOnly) {
  struct Case {
    Bytes bytes;
    std::optional<std::pair<std::uint16_t, std::uint8_t>> reward;
  };
  // The object is high byte first with bit 7 cleared: 0x82 0x00 becomes 0x0200 = 512. Byte 5 is
  // the kind, accepted at 200 and 204 and refused just outside, at 199 and 205.
  const std::vector<Case> cases = {
      {{0xC1, 0x07, 0xA3, 0x82, 0x00, 0xC8, 0x00}, {{512, 200}}},
      {{0xC1, 0x07, 0xA3, 0x02, 0x00, 0xC8, 0x00}, {{512, 200}}},  // bit 7 ignored
      {{0xC1, 0x07, 0xA3, 0x02, 0x05, 0xCC, 0x00}, {{0x0205, 204}}},
      {{0xC1, 0x07, 0xA3, 0x02, 0x05, 0xCD, 0x00}, std::nullopt},  // kind 205
      {{0xC1, 0x07, 0xA3, 0x02, 0x05, 0xC7, 0x00}, std::nullopt},  // kind 199
      {{0xC1, 0x06, 0xA3, 0x02, 0x00, 0xC8}, std::nullopt},        // 6 bytes
      {{0xC2, 0x07, 0xA3, 0x02, 0x00, 0xC8, 0x00}, std::nullopt},
      {{0xC1, 0x07, 0xA4, 0x02, 0x00, 0xC8, 0x00}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = quest_reward_of(c.bytes);
    // Stops at a mismatch, since the reads below need both optionals filled, and prints the bytes
    // to show which case failed.
    ASSERT_EQ(got.has_value(), c.reward.has_value()) << ::testing::PrintToString(c.bytes);
    if (got) {
      EXPECT_EQ(got->object, c.reward->first);
      EXPECT_EQ(got->kind, c.reward->second);
    }
  }
}

TEST(QuestRewards, KindTwoHundredRaisesThePillarOnTheHeroAndLeavesItsPose) {
  RewardRig rig;
  rig.packet({0xC1, 0x07, 0xA3, 0x82, 0x00, 0xC8, 0x00});
  EXPECT_EQ(rig.flares_from(10.0f), 15u);
  // The hero stands at height 10, so 210 is where a falling pillar would start. Kind 200 has only
  // the rising one.
  EXPECT_EQ(rig.flares_from(210.0f), 0u);
  const auto sounds = rig.sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].path, "Sound/nDovraSkillMaster.wav");
  EXPECT_EQ(sounds[0].at, glm::vec3(100, 200, 10));
  const auto& pose = *rig.world.get<assets::Animated>(rig.hero);
  EXPECT_EQ(pose.action, 3u);
  EXPECT_FALSE(pose.blend);
}

TEST(QuestRewards, OtherKindsRaiseAFallingPillarAndStartTheRewardPoseFromTheOldOne) {
  RewardRig rig;
  // Kind 0xC9 = 201 on object 0x0205. The actor stands at height 20, so its two sets of flares
  // start at 20 and 220.
  rig.packet({0xC1, 0x07, 0xA3, 0x02, 0x05, 0xC9, 0x00});
  EXPECT_EQ(rig.flares_from(20.0f), 15u);
  EXPECT_EQ(rig.flares_from(220.0f), 15u);
  ASSERT_EQ(rig.sounds().size(), 1u);
  const auto& pose = *rig.world.get<assets::Animated>(rig.actor);
  EXPECT_EQ(pose.action, 218u);
  EXPECT_EQ(pose.frame, 0.0f);
  EXPECT_EQ(pose.speed, 7.5f);
  EXPECT_FALSE(pose.looping);
  // The rig held the old pose still; unless that is released, the reward action would not play.
  EXPECT_FALSE(assets::held_still(pose));
  ASSERT_TRUE(pose.blend);
  // The blend keeps the action and frame from before the change, although the pose itself is
  // already at frame 0 of action 218.
  EXPECT_EQ(pose.blend->from_action, 3u);
  EXPECT_EQ(pose.blend->from_frame, 4.5f);

  // Unknown objects and characters without a model are passed by.
  rig.world.remove<assets::Animated>(rig.hero);
  const std::size_t before = rig.world.resource<Scene>().joints.size();
  // The hero is a known object but has just lost its model. The next packet names object 0x0100 =
  // 256, which was never indexed.
  rig.packet({0xC1, 0x07, 0xA3, 0x02, 0x00, 0xC9, 0x00});
  rig.packet({0xC1, 0x07, 0xA3, 0x01, 0x00, 0xC9, 0x00});
  EXPECT_EQ(rig.world.resource<Scene>().joints.size(), before);
  // Passing a character by also means no sound. The one from the first packet was already read
  // above.
  EXPECT_TRUE(rig.sounds().empty());
}

TEST(PersonaSpirits, OneMessageLetsFourSpiritsLooseInTwoPairs) {
  RewardRig rig;
  const glm::vec3 at{700, 800, 20};
  std::set<glm::vec3::value_type> headings_x;
  // Headings are random, two for each round. Thirty rounds give sixty picks, enough to meet all
  // four, and the generator reset in the rig makes the outcome repeatable.
  for (int round = 0; round < 30; ++round) {
    // Emptied so that the count of four belongs to this round alone.
    rig.world.resource_mut<Scene>().joints.clear();
    rig.world.write(PersonaSpirits{rig.actor});
    release_persona_spirits(rig.world);
    const auto& joints = rig.world.resource<Scene>().joints;
    ASSERT_EQ(joints.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const Joint& j = joints[i];
      EXPECT_EQ(j.kind, JointKind::Spirit);
      // A pair is one wide and one narrow ribbon, at indexes 0 and 1 and again at 2 and 3.
      EXPECT_EQ(j.width, i % 2 == 0 ? 80.0f : 20.0f);
      EXPECT_EQ(j.head, at + glm::vec3(0, 0, 100));
      EXPECT_EQ(j.target, rig.actor);
      EXPECT_EQ(j.life, 49);
      EXPECT_EQ(j.speed, 70.0f);
      EXPECT_EQ(j.colour_mode, 1);
      EXPECT_EQ(j.params[0], 0.0f) << "no scans";
      EXPECT_EQ((glm::vec3{j.params[1], j.params[2], j.params[3]}), j.head);
      EXPECT_EQ((glm::vec3{j.params[8], j.params[9], j.params[10]}), at);
      // The heading is a quarter turn: yaw 90 q faces (sin, -cos).
      const float yaw = glm::radians(j.params[5]);
      EXPECT_NEAR(j.direction.x, std::sin(yaw), 1e-6f);
      EXPECT_NEAR(j.direction.y, -std::cos(yaw), 1e-6f);
      EXPECT_EQ(std::fmod(j.params[5], 90.0f), 0.0f);
      // Packs a heading into one number: (1, 0) gives 1, (-1, 0) gives -1, (0, 1) gives 2 and (0,
      // -1) gives -2. Rounding first removes the small sine and cosine errors that would make
      // extra set entries.
      headings_x.insert(std::round(j.direction.x) + 2.0f * std::round(j.direction.y));
    }
    EXPECT_EQ(joints[0].direction, joints[1].direction) << "a pair shares its heading";
    EXPECT_EQ(joints[2].direction, joints[3].direction);
  }
  EXPECT_EQ(headings_x.size(), 4u) << "every quarter turn comes up";

  rig.world.resource_mut<Scene>().joints.clear();
  // The message is written after its character is gone, so the release must cope with an entity
  // that no longer exists and add no ribbon.
  rig.world.despawn(rig.actor);
  rig.world.write(PersonaSpirits{rig.actor});
  release_persona_spirits(rig.world);
  EXPECT_TRUE(rig.world.resource<Scene>().joints.empty());
}

}  // namespace
}  // namespace orv::effects
