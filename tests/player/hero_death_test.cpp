// The hero's death ends the walk to a seat: a hero that dies on the way and comes back into the
// world beside the seat does not sit down on it.
#include "assets/models/animated.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/pacing.hpp"
#include "hero_fixture.hpp"
#include "player_core/path_search.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::player;
using orv::player::test::centre_of;
using orv::player::test::HeroApp;

TEST(HeroDeath, ForgetsTheSeatItWasWalkingTo) {
  HeroApp app(0.02);
  engine::World& w = app.world();
  w.init_resource<orv::combat::Tokens>();
  w.init_resource<orv::combat::Stuck>();
  w.init_resource<orv::combat::Landed>();
  w.insert(app.hero, orv::assets::Animated{});
  app.app.add_systems(engine::Update, orv::combat::combat_messages).before(walk_hero);
  walk_to_seat(app.player(), {w.resource<orv::world::TerrainMap>().terrain.attributes, 0},
               OperateSpot{SeatKind::Sit, {133, 120}, "seat", 90.0f, centre_of({133, 120})});
  app.frames(3);  // on the way, between two tiles
  ASSERT_TRUE(app.player().operate);

  app.event(orv::net::Killed{std::nullopt, 300});
  orv::net::EnteredWorld entry;
  entry.x = 132;
  entry.y = 120;
  app.event(entry);
  app.frame();
  EXPECT_TRUE(app.player().dead == false) << "the world entry brought the hero back";
  EXPECT_FALSE(app.player().operate);
  app.frames(10);
  EXPECT_EQ(app.player().tile, (Tile{132, 120}));
  EXPECT_FALSE(app.player().pose) << "no seat taken after the death";
}

}  // namespace
