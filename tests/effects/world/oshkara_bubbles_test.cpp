// Bubbles on Oshkara: 25 ticks of every 250, from beside every character's head bone (or its
// position), never from faded models or monsters.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/draws.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/wing_rig.hpp"
#include "effects/world/fortress_bubbles.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// Bone b stands at height 5 x b, so in a body of 21 bones the last one, bone 20, lies at (0, 0,
// 100). A body of 20 or fewer has no bone 20, which is how the tests get a character without a
// head bone.
assets::Animated oshkara_body(std::size_t bones) {
  assets::Animated body;
  body.model = wing_test::model_with_bones(bones, [](std::size_t b) { return glm::vec3(0.0f, 0.0f, 5.0f * b); });
  return body;
}

struct SeaWorld {
  engine::World world;
  explicit SeaWorld(std::uint16_t map_number = 7) {
    world.insert_resource(Scene{});
    world::TerrainMap map;
    map.record.map = map_number;
    world.insert_resource(std::move(map));
    // Fixed so that a Draws built from the same number replays the very draws the system takes.
    shared_rng_reset(0x0B0B0B0Bu);
  }
  // `count` is the last tick of the frame and `ticks` how many end there: 5 and 252 cover 248 to
  // 252.
  void frame(std::uint32_t ticks, std::uint32_t count) {
    world.insert_resource(Clock{0.0f, ticks, count});
    world.run_system(bubble_oshkara_heads);
  }
  const std::vector<Sprite>& sprites() { return world.resource<Scene>().sprites; }
};

TEST(OshkaraBubbles, BubbleOnlyInTheFirstTwentyFiveTicksOfEveryTwoHundredFifty) {
  struct Case {
    std::uint16_t map;
    std::uint32_t ticks, count;
    std::size_t bubbles;
  };
  // The count's remainder by 250 decides: 250 gives 0 and bubbles, 524 gives 24, the last bubbling
  // tick, and 526 gives 26, too late.
  const Case cases[] = {
      {7, 5, 252, 3},   // ticks 248..252: 250, 251 and 252 bubble
      {7, 5, 524, 5},   // 520..524 lie in the burst of 500
      {7, 5, 530, 0},   // 526..530 lie after it
      {7, 0, 250, 0},   // no tick due
      {8, 5, 252, 0},   // another map
  };
  for (const Case& c : cases) {
    SeaWorld sea(c.map);
    sea.world.spawn(engine::Transform{}, oshkara_body(1));
    sea.frame(c.ticks, c.count);
    EXPECT_EQ(sea.sprites().size(), c.bubbles) << "map " << c.map << ", ticks up to " << c.count;
  }
}

TEST(OshkaraBubbles, RiseBesideTheHeadBoneOfEveryCharacterButNotOfMonstersOrFadedModels) {
  SeaWorld sea;
  const engine::Transform placed{{1000.0f, 2000.0f, 50.0f},
                                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)), glm::vec3(2.0f)};
  sea.world.spawn(placed, oshkara_body(21));                      // the head bone 20 at (0, 0, 100)
  sea.world.spawn(engine::Transform::from_translation({7.0f, 8.0f, 9.0f}), oshkara_body(20));  // no head bone

  // An actor whose first look is kNoLook counts as a monster. The two models above carry no Actor
  // at all and still bubble.
  actors::Actor monster;
  monster.look[0].state = actors::kNoLook;
  sea.world.spawn(engine::Transform{}, oshkara_body(21), monster);
  actors::Actor player;
  player.look[0].state = 2;
  sea.world.spawn(engine::Transform::from_translation({-5.0f, 0.0f, 0.0f}), oshkara_body(1), player);
  // The first Fade value tells the two apart: 0.005 gives no bubble, 0.5 does.
  sea.world.spawn(engine::Transform{}, oshkara_body(21), assets::Fade{0.005f, 0.0f, 1.0f});
  sea.world.spawn(engine::Transform::from_translation({0.0f, 0.0f, 70.0f}), oshkara_body(1), assets::Fade{0.5f, 1.0f, 1.0f});

  // One tick, number 0, lies in a burst, so each accepted model gives one bubble: six models less
  // the monster and the faded one leave four.
  sea.frame(1, 0);
  const auto& s = sea.sprites();
  ASSERT_EQ(s.size(), 4u);
  // (0, 20, -10) beside bone 20 at (0, 0, 100): (0, 20, 90), doubled and turned a quarter about z.
  expect_vec(s[0].pos, placed.translation + glm::vec3(-40.0f, 0.0f, 180.0f));
  // Without bone 20 the bubble starts at the translation itself, with no sideways offset.
  expect_vec(s[1].pos, {7.0f, 8.0f, 9.0f});
  expect_vec(s[2].pos, {-5.0f, 0.0f, 0.0f});
  expect_vec(s[3].pos, {0.0f, 0.0f, 70.0f});

  effects_test::Draws d(0x0B0B0B0Bu);
  for (const Sprite& b : s) {
    // Each bubble takes two draws, size first and life second, in sprite order. Draws of 0.5 and
    // 0.5 give floor(7) x 0.03 = 0.21 and a life of 35.
    const float u1 = d.next(), u2 = d.next();
    EXPECT_EQ(b.texture, "Object8/drop01.OZJ");
    EXPECT_EQ(b.life, static_cast<std::int32_t>(10.0f * u2 + 30.0f));
    EXPECT_FLOAT_EQ(b.size, std::floor(6.0f * u1 + 4.0f) * 0.03f);
    ASSERT_TRUE(b.wobble);
    EXPECT_EQ(b.wobble->spread, 25.0f);
    EXPECT_EQ(b.wobble->lift, 2.5f);
    EXPECT_EQ(b.anchor.tag, Anchor::Tag::World);
    EXPECT_EQ(b.velocity, glm::vec3(0.0f));
    EXPECT_EQ(b.rise, 0.0f);
  }
}

TEST(OshkaraBubbles, AFullSpriteListDropsTheBubbleButNotItsDraws) {
  SeaWorld sea;
  sea.world.resource_mut<Scene>().sprites.assign(kMostSprites, Sprite{});
  sea.world.spawn(engine::Transform{}, oshkara_body(1));
  sea.frame(2, 1);
  EXPECT_EQ(sea.sprites().size(), kMostSprites);
  effects_test::Draws d(0x0B0B0B0Bu);
  // Ticks 0 and 1 both bubble, at two draws each. Skipping draws for a full list would shift the
  // random stream for whatever draws next.
  d.skip(4);
  EXPECT_EQ(shared_rng_state(), d.state);
}

}  // namespace
}  // namespace orv::effects
