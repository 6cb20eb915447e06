// The attack flow on a bare world: the packet it sends, the reach, the waits, the walk into
// reach, one click one swing, the bar after unanswered swings, and the ammunition.
#include "combat_core/nock.hpp"
#include "chat/chat_log.hpp"
#include "combat_fixture.hpp"
#include "inventory/inventory.hpp"

#include <gtest/gtest.h>

using namespace combat_test;

namespace {

orv::items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t durability = 100) {
  orv::items::Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  return it;
}

const net::Packet kAttackEast{0xC1, 0x07, 0x11, 0x01, 0x2C, 0x78, 0x03};  // at 300, direction 3

}  // namespace

TEST(PursueAttack, InReachSendsOneSwingAndLetsGo) {
  CombatWorld w;
  w.add_actor(300, {101, 100});
  w.control().attack_target = 300;
  w.world.run_system(combat::pursue_attack);
  EXPECT_EQ(w.sent(), std::vector<net::Packet>{kAttackEast});
  EXPECT_FALSE(w.control().attack_target);  // one click, one swing
  ASSERT_TRUE(w.control().turn_to);
  EXPECT_EQ(*w.control().turn_to, (std::pair{1.0f, 0.0f}));
  EXPECT_EQ(w.control().swing_counter, 1u);
  EXPECT_EQ(w.world.resource<combat::Stuck>().unanswered_swings.at(300), 1u);
  w.world.flush();
  EXPECT_EQ(w.world.count<combat::Nock>(), 0u) << "a bare-handed swing looses no arrow";
}

TEST(PursueAttack, ReachAtTheEdges) {
  struct Case {
    player::Tile at;
    bool sends;
  };
  for (const Case& c : std::vector<Case>{{{101, 101}, true}, {{102, 100}, false}, {{99, 99}, true}}) {
    CombatWorld w;
    w.add_actor(300, c.at);
    w.control().attack_target = 300;
    w.world.run_system(combat::pursue_attack);
    EXPECT_EQ(!w.sent().empty(), c.sends) << c.at.first << "," << c.at.second;
  }
}

TEST(PursueAttack, OutOfReachWalksToBesideTheTargetOnce) {
  CombatWorld w;
  w.add_actor(300, {105, 100});
  w.control().attack_target = 300;
  w.world.run_system(combat::pursue_attack);
  EXPECT_TRUE(w.sent().empty());
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().path.back(), (player::Tile{104, 100}));  // next to the target, not on it
  EXPECT_EQ(w.control().goal, (player::Tile{105, 100}));
  EXPECT_TRUE(w.control().attack_target);
  // Already walking there: no new search replaces the path.
  w.control().path = {{101, 100}};
  w.world.run_system(combat::pursue_attack);
  EXPECT_EQ(w.control().path.size(), 1u);
}

TEST(PursueAttack, WaitsWhileSteppingOnSafeGroundAndForTheCountdown) {
  CombatWorld w;
  w.add_actor(300, {101, 100});
  w.control().attack_target = 300;

  w.world.get_mut<engine::Transform>(w.hero)->translation.x += 5.0f;  // still stepping
  w.world.run_system(combat::pursue_attack);
  EXPECT_TRUE(w.sent().empty());
  w.place_hero({100, 100});

  w.map().terrain.attributes[101 + 100 * 256] = 1;  // the target stands on a safe tile
  w.world.run_system(combat::pursue_attack);
  EXPECT_TRUE(w.sent().empty());
  w.map().terrain.attributes[101 + 100 * 256] = 0;

  w.control().swing_countdown = 0.5f;
  w.set_time(0.0f, 0.2f);
  w.world.run_system(combat::pursue_attack);
  EXPECT_TRUE(w.sent().empty());
  EXPECT_FLOAT_EQ(w.control().swing_countdown, 0.3f);
  EXPECT_TRUE(w.control().attack_target);  // waiting keeps the intent

  w.control().swing_countdown = 0.0f;
  w.world.run_system(combat::pursue_attack);
  EXPECT_EQ(w.sent().size(), 1u);
}

TEST(PursueAttack, LostOrRefusedTargetsEndTheIntent) {
  CombatWorld w;
  w.control().attack_target = 301;  // not in view
  w.world.run_system(combat::pursue_attack);
  EXPECT_FALSE(w.control().attack_target);

  const engine::Entity dying = w.add_actor(302, {101, 100});
  w.actor(dying).dying = true;
  w.control().attack_target = 302;
  w.world.run_system(combat::pursue_attack);
  EXPECT_FALSE(w.control().attack_target);

  w.add_actor(303, {101, 100}, actors::ActorKind::Player);  // another player, no ctrl
  w.control().attack_target = 303;
  w.world.run_system(combat::pursue_attack);
  EXPECT_FALSE(w.control().attack_target);
  EXPECT_TRUE(w.sent().empty());
}

TEST(PursueAttack, HeldButtonKeepsSwingingAtThePaceThenEightUnansweredBar) {
  CombatWorld w;
  w.add_actor(300, {101, 100});
  w.control().attack_target = 300;
  w.hold_left(true);
  float now = 1.0f;
  std::size_t swings = 0;
  // Answer every swing, so only the tokens and the bar stop them; the server's hits would clear
  // Stuck, so the swings stay unanswered there.
  for (int frame = 0; frame < 400 && w.control().attack_target; ++frame) {
    w.set_time(now, 0.1f);
    w.world.run_system(combat::pursue_attack);
    const auto sent = w.sent();
    swings += sent.size();
    if (!sent.empty()) combat::note_answer(w.tokens(), now);
    now += 0.1f;
  }
  EXPECT_EQ(swings, 8u);
  EXPECT_FALSE(w.control().attack_target);
  const auto& stuck = w.world.resource<combat::Stuck>();
  EXPECT_FALSE(stuck.unanswered_swings.contains(300));
  ASSERT_TRUE(stuck.barred.contains(300));
  EXPECT_GT(stuck.barred.at(300), now + 25.0f);
}

TEST(ArrowsOrReload, CrossbowReloadsBoltsOnceASecond) {
  CombatWorld w;
  orv::inventory::Inventory inv;
  inv.items[0] = item(4, 10);   // a crossbow, the left hand empty
  inv.items[20] = item(4, 7);    // bolts
  orv::chat::ChatLog chat;
  combat::Quiver quiver;
  const auto& server = w.world.resource<net::Server>();
  EXPECT_FALSE(combat::arrows_or_reload(inv, &server, &chat, quiver, 10.0f));
  EXPECT_EQ(w.sent(), (std::vector<net::Packet>{{0xC3, 0x07, 0x24, 0x00, 20, 0x00, 0x01}}));
  ASSERT_EQ(inv.pending_moves.size(), 1u);
  EXPECT_FALSE(combat::arrows_or_reload(inv, &server, &chat, quiver, 10.5f));
  EXPECT_TRUE(w.sent().empty());
  inv.items[1] = item(4, 7, 50);
  EXPECT_TRUE(combat::arrows_or_reload(inv, &server, &chat, quiver, 10.6f));
}

TEST(ArrowsOrReload, EmptyQuiverIsRefusedAtMostEveryFiveSeconds) {
  orv::inventory::Inventory inv;
  inv.items[1] = item(4, 3);      // a bow
  inv.items[0] = item(4, 15, 0);  // arrows, used up
  orv::chat::ChatLog chat;
  combat::Quiver quiver;
  EXPECT_FALSE(combat::arrows_or_reload(inv, nullptr, &chat, quiver, 10.0f));
  EXPECT_FLOAT_EQ(quiver.last_refusal, 10.0f);
  EXPECT_FALSE(combat::arrows_or_reload(inv, nullptr, &chat, quiver, 12.0f));
  EXPECT_FLOAT_EQ(quiver.last_refusal, 10.0f);
  EXPECT_FALSE(combat::arrows_or_reload(inv, nullptr, &chat, quiver, 15.5f));
  EXPECT_FLOAT_EQ(quiver.last_refusal, 15.5f);
  EXPECT_FLOAT_EQ(quiver.last_reload, 0.0f);  // nothing in the bag to reload
  // No ranged weapon: nothing needed.
  orv::inventory::Inventory melee;
  melee.items[0] = item(0, 1);
  EXPECT_TRUE(combat::arrows_or_reload(melee, nullptr, &chat, quiver, 20.0f));
}

TEST(AttackReach, BowsAndCrossbowsInEitherHand) {
  actors::GearLook gear;
  EXPECT_FLOAT_EQ(combat::attack_reach(gear, false), 1.8f);
  gear[actors::kLeftHand] = {3, 4, 0, 0, 0};
  EXPECT_FLOAT_EQ(combat::attack_reach(gear, false), 6.0f);
  EXPECT_FLOAT_EQ(combat::attack_reach(gear, true), 8.0f);
  gear[actors::kLeftHand] = {15, 4, 0, 0, 0};  // arrows alone are no weapon
  EXPECT_FLOAT_EQ(combat::attack_reach(gear, false), 1.8f);
}
