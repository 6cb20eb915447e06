/*
 * Drives the bot through its modes strike, fight and cast, and checks whom it targets, where it
 * walks and when it drinks. The switches choose the mode, the spot, the hold around it, the prey
 * and the skill. Each test places actors around the hero at 130,120 and runs frames of a tenth of
 * a second. A choice shows up as an attack target, a cast request or a path on the hero, and a
 * drink as a packet sent. The tests clear such an order by hand to see whether the bot gives a new
 * one.
 */
#include "actors/actor.hpp"
#include "dev/bot.hpp"
#include "dev_core/input_records.hpp"
#include "dev_rig.hpp"
#include "items/item.hpp"
#include "skills_core/skills.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using dev_test::DevRig;
using dev_test::Switches;
using orv::net::Packet;

engine::Entity actor(DevRig& rig, std::string name, orv::actors::Tile tile, std::uint16_t index, bool monster = true) {
  orv::actors::Actor a;
  a.name = std::move(name);
  a.tile = tile;
  a.index = index;
  a.kind = monster ? orv::actors::ActorKind::Monster : orv::actors::ActorKind::Player;
  return rig.world().spawn(std::move(a));
}

// Life and mana are out of 100, so the arguments are also percentages. The healing potion lies in
// slot 12 and the mana potion in slot 13, which tells the two apart in the packet sent.
void stock_potions(DevRig& rig, std::uint32_t life, std::uint32_t mana) {
  auto& stats = rig.world().resource_mut<orv::canvas::Stats>();
  stats.life = life;
  stats.max_life = 100;
  stats.mana = mana;
  stats.max_mana = 100;
  orv::items::Item heal, blue;
  heal.group = blue.group = 14;
  heal.index = 1;
  blue.index = 4;
  auto& bag = rig.world().resource_mut<orv::inventory::Inventory>().items;
  bag[12] = heal;
  bag[13] = blue;
  orv::inventory::Drinks drinks;
  drinks.heal_age = drinks.mana_age = 10.0f;
  rig.world().insert_resource(drinks);
}

// First and Second are equally far from the hero, two tiles on x and one on y. The Guard is
// closer, at one tile, but is a player and is passed over.
TEST(Bot, StrikesTheNearestMonsterOnceNearItsSpot) {
  Switches env{{"ORV_BOT", "strike"}, {"ORV_GOTO", "125,120"}};
  DevRig rig(0.1);
  actor(rig, "Far", {140, 120}, 4);
  actor(rig, "First", {132, 121}, 5);
  actor(rig, "Second", {128, 119}, 6);
  actor(rig, "Guard", {131, 120}, 7, false);
  rig.frames(2);
  EXPECT_EQ(rig.player().attack_target, std::optional<std::uint16_t>(5)) << "of two as near, the first met";
  EXPECT_GT(orv::dev::bot_strike_time(), 0.0f);
  rig.player().attack_target.reset();
  rig.frames(30);
  EXPECT_FALSE(rig.player().attack_target) << "strike mode acts once";
  // The strike time is kept outside the rig and outlives it, so it is put back to zero for the
  // tests that follow.
  orv::dev::set_bot_strike_time(0.0f);
}

// Even a monster one tile away is left alone when ORV_GOTO names no spot.
TEST(Bot, StrikeWithoutASpotAcceptsNobodyAndWalksToTheDefaultPlace) {
  Switches env{{"ORV_BOT", "strike"}};
  DevRig rig(0.1);
  actor(rig, "Near", {131, 120}, 5);
  rig.frame();
  EXPECT_FALSE(rig.player().attack_target);
  ASSERT_FALSE(rig.player().path.empty());
  EXPECT_EQ(rig.player().path.back(), (orv::player::Tile{205, 128}));
}

TEST(Bot, FightKeepsToTheHoldAndFollowsThePrey) {
  {
    // A hold of 0 leaves only the spot's own tile: Near is one tile from the hero but four from
    // the spot, so the monster at 135,120 is taken.
    Switches env{{"ORV_BOT", "fight"}, {"ORV_GOTO", "135,120"}, {"ORV_BOT_HOLD", "0"}};
    DevRig rig(0.1);
    actor(rig, "Near", {131, 120}, 5);
    actor(rig, "OnSpot", {135, 120}, 6);
    rig.frame();
    EXPECT_EQ(rig.player().attack_target, std::optional<std::uint16_t>(6));
  }
  {
    // The prey's name outweighs the distance too: Rival is four tiles away and the monster only
    // one.
    Switches env{{"ORV_BOT", "fight"}, {"ORV_BOT_PREY", "Rival"}};
    DevRig rig(0.1);
    actor(rig, "Near", {131, 120}, 5);
    actor(rig, "Rival", {134, 120}, 9, false);
    rig.frame();
    EXPECT_EQ(rig.player().attack_target, std::optional<std::uint16_t>(9)) << "a named prey need be no monster";
  }
}

TEST(Bot, DrinksBelowTheMarksAndAnUnknownModeNeverFights) {
  // Mode names are matched by case, so "Fight" is not "fight". Drinking does not depend on the
  // mode and still works.
  Switches env{{"ORV_BOT", "Fight"}};
  {
    DevRig rig(0.1);
    stock_potions(rig, 40, 30);  // exactly 40 % and 30 %: nothing
    actor(rig, "Near", {131, 120}, 5);
    rig.frames(3);
    EXPECT_TRUE(test_support::drain(rig.sent).empty());
    EXPECT_FALSE(rig.player().attack_target);
  }
  {
    DevRig rig(0.1);
    // One point under the 40 % mark is enough. Mana is full, so the only packet is the one for
    // slot 12.
    stock_potions(rig, 39, 100);
    rig.frame();
    EXPECT_EQ(test_support::drain(rig.sent), (std::vector<Packet>{{0xC3, 0x06, 0x26, 12, 0x00, 0x00}}));
  }
}

TEST(Bot, CastsFromOffASafeTileAndWalksOffOne) {
  Switches env{{"ORV_BOT", "cast"}};
  DevRig rig(0.1);
  rig.world().init_resource<orv::skills::Skills>();
  actor(rig, "Far", {150, 120}, 8);
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::skills::Skills>().request,
            (orv::skills::CastAim{orv::skills::AimKind::Monster, 8}))
      << "casting ignores the range";
  {
    // The aim kind changes to the hero, yet the aim still carries the index of the monster found,
    // 8.
    Switches buff{{"ORV_SKILLS", "16"}};  // a buff: it goes at the hero, not at the monster
    rig.world().resource_mut<orv::skills::Skills>().request.reset();
    rig.frames(6);
    EXPECT_EQ(rig.world().resource<orv::skills::Skills>().request, (orv::skills::CastAim{orv::skills::AimKind::Me, 8}));
    // The buff would otherwise stay the current skill after its switch is gone, and the rest of
    // the test is about casting at the monster.
    rig.world().resource_mut<orv::skills::Skills>().current_skill.reset();
  }
  rig.world().resource_mut<orv::skills::Skills>().request.reset();
  rig.world().resource_mut<orv::world::TerrainMap>().terrain.attributes[130 + 256 * 120] = 1;  // the hero's tile is safe
  rig.frames(6);
  EXPECT_FALSE(rig.world().resource<orv::skills::Skills>().request) << "no cast from a safe tile";
  ASSERT_FALSE(rig.player().path.empty());
  // The way off the safe tile leads toward the monster, so the hero gets nearer to its target
  // while leaving.
  EXPECT_EQ(rig.player().path.back(), (orv::player::Tile{150, 120}));
}

// Two monsters stand within one tile, over the limit of 1, and life is at 30 of 100. With both
// true the bot picks no target and walks back to its spot, though either monster would be easy to
// reach.
TEST(Bot, ManyCloseAndLifeLowSendsTheHeroBack) {
  Switches env{{"ORV_BOT", "fight"}, {"ORV_GOTO", "110,120"}, {"ORV_BOT_MAX", "1"}};
  DevRig rig(0.1);
  auto& stats = rig.world().resource_mut<orv::canvas::Stats>();
  stats.life = 30;
  stats.max_life = 100;
  actor(rig, "A", {131, 120}, 5);
  actor(rig, "B", {129, 121}, 6);
  rig.player().attack_target = 5;
  rig.frame();
  EXPECT_EQ(rig.player().attack_target, std::optional<std::uint16_t>(5)) << "no new choice while an order stands";
  rig.player().attack_target.reset();
  rig.frames(6);
  EXPECT_FALSE(rig.player().attack_target);
  ASSERT_FALSE(rig.player().path.empty());
  EXPECT_EQ(rig.player().path.back(), (orv::player::Tile{110, 120}));
}

TEST(Bot, TargetRule) {
  // The range is exclusive: with 12 as the limit a distance of 11 is accepted and 12 is not.
  // Casting drops the limit, but a false second argument is refused even at distance 1.
  EXPECT_TRUE(orv::dev::accept_bot_target(11, true, "fight", 12));
  EXPECT_FALSE(orv::dev::accept_bot_target(12, true, "fight", 12));
  EXPECT_TRUE(orv::dev::accept_bot_target(90, true, "cast", 12)) << "casting ignores the range";
  EXPECT_FALSE(orv::dev::accept_bot_target(1, false, "cast", 12));
}

}  // namespace
