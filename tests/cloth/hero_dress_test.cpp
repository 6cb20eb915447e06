// The cloth takes the hero's class and armour from the hero's model as last built.
#include "cloth/seams.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_look.hpp"

#include <gtest/gtest.h>

namespace orv::cloth {
namespace {

TEST(HeroDress, ReadFromTheHerosBuiltLook) {
  engine::World w;
  EXPECT_FALSE(hero_dress(w)) << "no hero";
  player::HeroLook look;
  look.class_number = 3;
  const engine::Entity hero = w.spawn(player::Player{}, look);
  EXPECT_FALSE(hero_dress(w)) << "not built yet";
  w.get_mut<player::HeroLook>(hero)->built = true;
  auto dress = hero_dress(w);
  ASSERT_TRUE(dress);
  EXPECT_EQ(dress->class_code, 3);
  EXPECT_TRUE(dress->armour_empty);
  w.get_mut<player::HeroLook>(hero)->worn[3] = player::WornItem{8, 1};
  EXPECT_FALSE(hero_dress(w)->armour_empty);
}

}  // namespace
}  // namespace orv::cloth
