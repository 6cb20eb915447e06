// Twinkles over ground items every 48 ticks, gold sparks rising from gilded heroes and actors, and
// the cloth module's spark points as one-tick flares; all of them only on due ticks.
#include "actors/actor.hpp"
#include "actors/names/marks.hpp"
#include "cloth/cloth.hpp"
#include "drops/drops.hpp"
#include "effects/items/sparkles.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace orv::effects {
namespace {

// Runs the three sparkle systems one at a time on a bare world and reads the sprites they add. The
// terrain is flat at height 25, so heights can be checked by plain sums. The clock is set by hand
// for each frame, so a test decides which ticks are due; the sprite list is never emptied between
// frames, and counts therefore add up. The shared random sequence starts afresh with each rig,
// which makes the results repeatable.
struct SparkleRig {
  engine::World world;
  SparkleRig() {
    shared_rng_reset();
    world.insert_resource(Scene{});
    world.insert_resource(Clock{});
    world::TerrainMap map;
    map.terrain.heights.assign(65536, 25.0f);
    world.insert_resource(std::move(map));
  }
  // A frame that runs `due` ticks ending at tick `last`.
  void frame(void (*system)(engine::World&), std::uint32_t due, std::uint32_t last) {
    world.resource_mut<Clock>() = Clock{.carry = 0.0f, .ticks_due = due, .tick_count = last};
    system(world);
  }
  std::vector<Sprite>& sprites() { return world.resource_mut<Scene>().sprites; }
  void drop(std::uint16_t index, std::uint32_t x = 10, std::uint32_t y = 20) {
    drops::Drop d;
    d.index = index;
    d.tile_x = x;
    d.tile_y = y;
    world.spawn(d);
  }
};

TEST(Sparkles, DropsTwinkleEvery48TicksSevenTicksApartByIndex) {
  EXPECT_TRUE(drop_twinkles_in(48, 0));
  EXPECT_TRUE(drop_twinkles_in(96, 48));
  // Seven ticks per index are added before the test for a multiple of 48: 41 + 7 = 48 twinkles, 48
  // + 7 = 55 does not.
  EXPECT_TRUE(drop_twinkles_in(41, 1));
  EXPECT_FALSE(drop_twinkles_in(48, 1));
  // The tick number wraps: 2^32 - 7 + 7 = 0.
  EXPECT_TRUE(drop_twinkles_in(0xFFFFFFF9u, 1));

  SparkleRig rig;
  rig.frame(twinkle_drops, 0, 48);
  rig.drop(0);
  // Index 48 shifts by 7 * 48 = 336, a multiple of 48, so it keeps step with index 0.
  rig.drop(48);
  rig.drop(1, 3, 4);
  rig.frame(twinkle_drops, 0, 48);
  EXPECT_TRUE(rig.sprites().empty()) << "no due tick, no twinkle";
  // Ticks 44..48: both index 0 and 48 twinkle at 48; index 1 (due at 41, 89) does not.
  rig.frame(twinkle_drops, 5, 48);
  ASSERT_EQ(rig.sprites().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Sprite& s = rig.sprites()[i];
    // Tiles are 100 units wide and the point is taken from the middle, so tile (10, 20) gives
    // (1050, 2050). The twinkle lies in a ring 16 to 48 units from it.
    const float d = glm::length(glm::vec2(s.pos) - glm::vec2(1050.0f, 2050.0f));
    EXPECT_GE(d, 16.0f - 1e-3f);
    EXPECT_LE(d, 48.0f + 1e-3f);
    EXPECT_GE(s.pos.z, 25.0f + 46.0f);
    EXPECT_LE(s.pos.z, 25.0f + 78.0f);
    EXPECT_EQ(s.texture, "Effect/Shiny01.OZJ");
    EXPECT_EQ(s.life, 18);
    ASSERT_TRUE(s.pulse);
    // Sprites come in pairs: an upright still one, then a fainter one turned by 45 degrees and
    // spinning backwards.
    EXPECT_EQ(s.pulse->amplitude, i % 2 == 0 ? 1.0f : 0.75f);
    EXPECT_EQ(s.angle, i % 2 == 0 ? 0.0f : 45.0f);
    EXPECT_EQ(s.spin, i % 2 == 0 ? 0.0f : -12.0f);
  }
  EXPECT_EQ(rig.sprites()[0].pos, rig.sprites()[1].pos) << "the two sprites of a twinkle share its point";
  EXPECT_NE(rig.sprites()[0].pos, rig.sprites()[2].pos);
  // Five more ticks (49..53) make none, and index 1 twinkles once in 85..89.
  rig.frame(twinkle_drops, 5, 53);
  EXPECT_EQ(rig.sprites().size(), 4u);
  rig.frame(twinkle_drops, 5, 89);
  // Only index 1 adds its pair, at 41 + 48 = 89; indices 0 and 48 are next due at 96.
  ASSERT_EQ(rig.sprites().size(), 6u);
  EXPECT_LE(glm::length(glm::vec2(rig.sprites()[4].pos) - glm::vec2(350.0f, 450.0f)), 48.0f + 1e-3f);
}

TEST(Sparkles, ATwinkleAtTheSpriteLimitKeepsItsFirstSprite) {
  SparkleRig rig;
  rig.drop(0);
  rig.sprites().assign(kMostSprites - 1, Sprite{});
  rig.frame(twinkle_drops, 1, 48);
  // There is room for one of the pair, and the amplitude of 1 below shows that it is the first.
  ASSERT_EQ(rig.sprites().size(), kMostSprites);
  ASSERT_TRUE(rig.sprites().back().pulse);
  EXPECT_EQ(rig.sprites().back().pulse->amplitude, 1.0f);
}

TEST(Sparkles, GildedHeroesAndActorsSparkAboutOneTickInTwelveAndFollowTheirBearer) {
  SparkleRig rig;
  const engine::Entity hero = rig.world.spawn(actors::Gilded{}, player::Player{});
  const engine::Entity actor = rig.world.spawn(actors::Gilded{}, actors::Actor{});
  rig.world.spawn(actors::Gilded{});  // neither: never sparks
  // Four hundred frames of five ticks cover ticks 1 to 2000 without gap or overlap.
  for (int f = 0; f < 400; ++f) rig.frame(sparkle_gilded, 5, static_cast<std::uint32_t>(5 * f + 5));
  std::size_t on_hero = 0;
  std::size_t on_actor = 0;
  for (const Sprite& s : rig.sprites()) {
    ASSERT_EQ(s.anchor.tag, Anchor::Tag::Entity);
    on_hero += s.anchor.entity == hero;
    on_actor += s.anchor.entity == actor;
    // Positions are offsets from the bearer, not world points, which is how a spark follows it.
    EXPECT_GE(s.pos.x, -30.0f);
    EXPECT_LE(s.pos.x, 30.0f);
    EXPECT_GE(s.pos.z, 10.0f);
    EXPECT_LE(s.pos.z, 50.0f);
    EXPECT_GE(s.rise, 0.8f);
    EXPECT_LE(s.rise, 1.5f);
    EXPECT_EQ(s.rise_accel, -0.03f);
    EXPECT_EQ(s.life, 45);
    EXPECT_EQ(s.colour, glm::vec3(0.7f, 0.56f, 0.21f));
  }
  // Every spark belongs to one of the two, so the entity with only the gilded mark made none.
  EXPECT_EQ(on_hero + on_actor, rig.sprites().size());
  // 2000 ticks each at 8 %: about 160.
  EXPECT_GT(on_hero, 100u);
  // The spread around 160 is about 12, so both bounds lie some five spreads away and leave chance
  // little room.
  EXPECT_LT(on_hero, 230u);
  EXPECT_GT(on_actor, 100u);
  EXPECT_LT(on_actor, 230u);
}

TEST(Sparkles, ClothSparkPointsShowForOneTickInTheirGrey) {
  SparkleRig rig;
  cloth::Cloth cape;
  // Each glow holds a point, a size and a grey level; the second has grey 0 to show that black is
  // not skipped.
  cape.glows = {{{100.0f, 200.0f, 150.0f}, 0.5f, 0.8f}, {{110.0f, 200.0f, 150.0f}, 0.7f, 0.0f}};
  rig.world.spawn(std::move(cape));
  rig.world.spawn(cloth::Cloth{});
  rig.frame(spark_cloths, 0, 3);
  EXPECT_TRUE(rig.sprites().empty());
  rig.frame(spark_cloths, 2, 5);
  // Two points on each of two due ticks; the cloth without glows adds nothing.
  ASSERT_EQ(rig.sprites().size(), 4u);
  const Sprite& s = rig.sprites()[0];
  EXPECT_EQ(s.texture, "Effect/flare01.OZJ");
  EXPECT_EQ(s.life, 1);
  EXPECT_EQ(s.pos, glm::vec3(100.0f, 200.0f, 150.0f));
  EXPECT_EQ(s.size, 0.5f);
  EXPECT_EQ(s.colour, glm::vec3(0.8f));
  EXPECT_EQ(rig.sprites()[1].colour, glm::vec3(0.0f)) << "a black spark all the same";
  // The second tick starts again at the first point, so the list runs tick by tick.
  EXPECT_EQ(rig.sprites()[2].pos, s.pos);
}

}  // namespace
}  // namespace orv::effects
