// Monsters breaking apart as they fall: bones, rocks, or icy rocks with shards and cold smoke, one
// burst per fall message; on the Zaldrin Castle maps every fallen actor gets the castle burst.
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/monsters/death_bursts.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "monsters/monster_info.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

// Feeds fall messages to burst_fallen_monsters and checks what breaks off. A test registers an
// actor under an index, writes a Fell with that index, and calls frame(), which runs the system
// and applies its commands. Only then can the pieces be found as Fx entities, the smoke in the
// scene's sprite list and the sounds among the messages. Every actor made by actor() stands at
// this one point, so all positions are measured from it.
constexpr glm::vec3 kFellAt{3000.0f, 4000.0f, 120.0f};

class DeathBurstTest : public ::testing::Test {
 protected:
  // Map 24 is the ordinary case, outside the castle; a castle test switches the map afterwards.
  void SetUp() override {
    shared_rng_reset();
    world.insert_resource(Scene{});
    world.insert_resource(actors::Actors{});
    world.add_message<actors::Fell>();
    world.add_message<audio::SfxAt>();
    on_map(24);
  }
  // Inserting a TerrainMap again replaces the one before, so a test can change maps halfway.
  void on_map(std::uint16_t number) {
    world::TerrainMap map;
    map.record.map = number;
    map.root = world.spawn_empty();
    world.insert_resource(std::move(map));
  }
  // The index table is how a Fell message finds its actor. Using an index again points it at the
  // newest actor, which lets the case loop below keep using 7.
  engine::Entity actor(std::uint16_t index, std::uint16_t class_number, actors::ActorKind kind = actors::ActorKind::Monster) {
    actors::Actor a;
    a.kind = kind;
    a.class_number = class_number;
    a.index = index;
    const engine::Entity e = world.spawn(a, engine::Transform::from_translation(kFellAt));
    world.resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }
  void fall(std::uint16_t index) { world.write(actors::Fell{index}); }
  void frame() {
    burst_fallen_monsters(world);
    // The burst spawns its effects through commands, so without the flush effects_of would not see
    // them.
    world.flush();
  }
  std::vector<Fx> effects_of(FxKind kind) {
    std::vector<Fx> out;
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.kind() == kind) out.push_back(fx);
    }
    return out;
  }
  // The case loop expects one sound per case from the same world, so a call must give only what
  // was written since the last one. Read it once per frame and keep the result.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const audio::SfxAt& s : world.read<audio::SfxAt>()) {
      out.push_back(s.path);
      EXPECT_EQ(s.at, kFellAt);
    }
    return out;
  }
  std::size_t smoke() {
    const auto& list = world.resource<Scene>().sprites;
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const Sprite& s) { return s.texture == "Effect/smoke01.OZJ"; }));
  }

  engine::World world;
};

// Bones break into 11 pieces and rocks into 16; the icy look adds 10 shards and 14 puffs to its 16
// rocks, and class 3 does not break at all.
TEST_F(DeathBurstTest, EachBreakingLookGivesItsPiecesShardsSmokeAndSound) {
  struct Case {
    std::uint16_t class_number;
    std::size_t pieces, shards, puffs;
    const char* sound;
  };
  for (const Case c : {Case{14, 11, 0, 0, "Sound/mBone2.wav"}, Case{56, 11, 0, 0, "Sound/mBone2.wav"},
                       Case{32, 16, 0, 0, "Sound/mBone2.wav"}, Case{706, 16, 10, 14, "Sound/eSuddenIce_2.wav"},
                       Case{3, 0, 0, 0, nullptr}}) {
    SCOPED_TRACE(c.class_number);
    world.resource_mut<Scene>() = Scene{};
    // The entities are gathered first and despawned afterwards, so that the query is not walking
    // over entities while they are being removed.
    std::vector<engine::Entity> before;
    for (auto [e, fx] : world.query<const Fx>()) before.push_back(e);
    for (const engine::Entity e : before) world.despawn(e);
    actor(7, c.class_number);
    fall(7);
    frame();
    const float s = monsters::monster_scale(c.class_number);
    const std::vector<Fx> pieces = effects_of(FxKind::Particle);
    EXPECT_EQ(pieces.size(), c.pieces);
    EXPECT_EQ(effects_of(FxKind::SmokingDebris).size(), c.shards);
    EXPECT_EQ(smoke(), c.puffs);
    if (c.sound == nullptr) {
      EXPECT_TRUE(sounds().empty());
      continue;
    }
    EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
    for (const Fx& p : pieces) {
      EXPECT_EQ(p.part.sub(), 0) << "pieces drift sideways";
      EXPECT_NE(p.vel, glm::vec3(0.0f));
      if (c.pieces == 11) {
        // Bone pieces start right above the actor: one at z = 120 + 150 = 270, the other ten at
        // 220.
        EXPECT_EQ(glm::vec2(p.pos), glm::vec2(kFellAt));
        EXPECT_TRUE(p.pos.z == kFellAt.z + 150.0f || p.pos.z == kFellAt.z + 100.0f);
      } else {
        // Rocks scatter in a box that grows with the monster's scale; at scale 1 that is x from
        // 2936 to 3064 and z from 120 to 300.
        EXPECT_LE(std::abs(p.pos.x - kFellAt.x), 64.0f * s);
        EXPECT_LE(std::abs(p.pos.y - kFellAt.y), 64.0f * s);
        EXPECT_GE(p.pos.z, kFellAt.z);
        EXPECT_LE(p.pos.z, kFellAt.z + 180.0f * s);
      }
    }
    if (c.pieces == 11) EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const Fx& p) { return p.pos.z == kFellAt.z + 150.0f; }), 1);
  }
}

TEST_F(DeathBurstTest, IcyRocksWearTheMonstersOwnTextureOthersTheirOwn) {
  const auto info = monsters::monster_info(706);
  ASSERT_TRUE(info);
  std::string expected(info->model);
  // The expected texture is the model's own path with its four-letter ending swapped, so it
  // follows the monster table if that changes.
  expected.replace(expected.find(".bmd"), 4, ".OZJ");
  const auto look = break_retexture(BreakKind::Ice, 706);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->texture, expected);
  EXPECT_EQ(look->light, glm::vec3(0.95f, 1.0f, 1.1f));
  // The kind of break decides, not the class: 706 gets no texture of its own when it breaks as
  // plain stones.
  EXPECT_FALSE(break_retexture(BreakKind::Stones, 706));
  EXPECT_FALSE(break_retexture(BreakKind::Bones, 14));
}

TEST_F(DeathBurstTest, CastleMapsBurstEveryFallenActorPlayersIncluded) {
  on_map(53);
  const engine::Entity hero_like = actor(9, 0, actors::ActorKind::Player);
  fall(9);
  frame();
  const std::vector<Fx> bursts = effects_of(FxKind::ExplosionBarrage);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].owner, hero_like);
  EXPECT_EQ(bursts[0].life, 26);
  EXPECT_EQ(bursts[0].pos, kFellAt);
  // The actor's transform has no rotation, so the burst faces the unturned way, -y.
  EXPECT_EQ(bursts[0].dir, glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_TRUE(sounds().empty());

  on_map(24);  // outside the castle the usual rules: a player does not break
  fall(9);
  frame();
  // Nothing steps the effects here, so the first burst still exists; a count of 1 means that the
  // second fall added none.
  EXPECT_EQ(effects_of(FxKind::ExplosionBarrage).size(), 1u);
  EXPECT_TRUE(effects_of(FxKind::Particle).empty());
}

// The two messages for index 7 give 2 * 11 = 22 pieces and two sounds. An index without an actor
// and an actor without a transform are passed over, and do not stop the messages behind them.
TEST_F(DeathBurstTest, EveryMessageBurstsOnceAndGoneActorsAreSkipped) {
  actor(7, 14);
  const engine::Entity bare = world.spawn(actors::Actor{});  // no transform
  world.resource_mut<actors::Actors>().by_index[8] = bare;
  fall(5);  // unknown
  fall(8);
  fall(7);
  fall(7);
  frame();
  EXPECT_EQ(effects_of(FxKind::Particle).size(), 22u);
  EXPECT_EQ(sounds().size(), 2u);
  frame();  // read once
  EXPECT_EQ(effects_of(FxKind::Particle).size(), 22u);
}

TEST_F(DeathBurstTest, AFullSpriteListDropsTheSmokeButNotThePiecesOrShards) {
  // Pieces and shards are entities of their own, so the limit on the sprite list can hold back
  // only the smoke.
  world.resource_mut<Scene>().sprites.assign(kMostSprites, Sprite{});
  actor(7, 706);
  fall(7);
  frame();
  EXPECT_EQ(world.resource<Scene>().sprites.size(), kMostSprites);
  EXPECT_EQ(smoke(), 0u);
  EXPECT_EQ(effects_of(FxKind::Particle).size(), 16u);
  EXPECT_EQ(effects_of(FxKind::SmokingDebris).size(), 10u);
}

}  // namespace
}  // namespace orv::effects
