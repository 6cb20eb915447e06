// Which actor a touch attack, a quick slot's cast and a Target flick go for: plain monsters (never
// an NPC, which is a monster-kind actor too; a trap only for the attack and the slots), players in
// players mode, and in a duel the opponent as the only player.
#include "touch_core/target_choice.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using orv::touch::TargetCandidate;
using orv::touch::TargetRules;

TargetCandidate monster(std::uint16_t id, glm::vec3 at = {}, bool on_screen = true) {
  return {.id = id, .world = at, .monster = true, .number = 3, .on_screen = on_screen};
}
TargetCandidate npc(std::uint16_t id, glm::vec3 at = {}) { return {.id = id, .world = at, .number = 240, .on_screen = true}; }
TargetCandidate player(std::uint16_t id, glm::vec3 at = {}, bool on_screen = true) {
  return {.id = id, .world = at, .player = true, .on_screen = on_screen};
}

TEST(TouchTargets, WhoIsEligible) {
  TargetCandidate dead = monster(1);
  dead.dead = true;
  TargetCandidate trap = monster(1);
  trap.trap = true;
  TargetCandidate summon = monster(1);
  summon.summoned = true;
  TargetCandidate winged = summon;
  winged.number = 700;
  const TargetRules pve{}, pvp{true}, duel{false, 4}, duel_pvp{true, 4};
  struct Case {
    const char* what;
    TargetCandidate c;
    TargetRules rules;
    bool eligible;
  } cases[] = {
      {"a plain monster", monster(1), pve, true},
      {"an NPC", npc(1), pve, false},
      {"an NPC in players mode", npc(1), pvp, false},
      {"a dead monster", dead, pve, false},
      {"a trap: Attack and the quick slots may strike it", trap, pve, true},
      {"a summon", summon, pve, false},
      {"a summon numbered 700", winged, pve, true},
      {"a player outside players mode", player(5), pve, false},
      {"a player in players mode", player(5), pvp, true},
      {"a monster in players mode", monster(1), pvp, false},
      {"the duel's opponent", player(4), duel, true},
      {"a bystander in a duel", player(5), duel, false},
      {"a bystander in a duel in players mode", player(5), duel_pvp, false},
      {"the opponent in players mode", player(4), duel_pvp, true},
      {"a monster in a duel", monster(1), duel, true},
      {"a monster in a duel in players mode", monster(1), duel_pvp, false},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::touch::target_eligible(c.c, c.rules), c.eligible) << c.what;
}

TEST(TouchTargets, TheGivenTargetThenTheOpponentThenTheNearest) {
  // The hero at the origin. The NPC and a bystander stand nearest, monster 2 is the nearest plain
  // monster on screen, monster 3 nearer but out of view, the opponent 4 farthest.
  std::vector<TargetCandidate> scene{npc(1, {50, 0, 0}), monster(2, {300, 0, 0}), monster(3, {200, 0, 0}, false),
                                     player(4, {900, 0, 0}), player(5, {10, 0, 0})};
  const glm::vec3 hero{0.0f};
  using orv::touch::pick_target;
  EXPECT_EQ(pick_target(scene, hero, {}, std::nullopt), 2) << "the NPC is passed over";
  EXPECT_EQ(pick_target(scene, hero, {true}, std::nullopt), 5) << "players mode: the nearest player";
  EXPECT_EQ(pick_target(scene, hero, {false, 4}, std::nullopt), 4) << "the opponent first";
  EXPECT_EQ(pick_target(scene, hero, {true, 4}, std::nullopt), 4);
  EXPECT_EQ(pick_target(scene, hero, {false, 4}, 2), 2) << "the lock before the opponent";
  // A given target comes back as it is, even without the hero's position: the lock's upkeep, not
  // the choice, drops a lock on what is no target.
  EXPECT_EQ(pick_target(scene, hero, {false, 4}, 1), 1);
  EXPECT_EQ(pick_target(scene, std::nullopt, {false, 4}, 3), 3);
  EXPECT_EQ(pick_target(scene, std::nullopt, {false, 4}, std::nullopt), std::nullopt) << "no hero: nothing else";
  scene[3].on_screen = false;
  EXPECT_EQ(pick_target(scene, hero, {false, 4}, std::nullopt), 2) << "an opponent out of view: the nearest monster";
  EXPECT_EQ(pick_target(scene, hero, {true, 4}, std::nullopt), std::nullopt) << "never a bystander";
  // Two at the same distance: the first found keeps it.
  const TargetCandidate tie[] = {monster(7, {0, 9, 0}), monster(8, {0, -9, 0})};
  EXPECT_EQ(pick_target(tie, hero, {}, std::nullopt), 7);
}

TEST(TouchTargets, AFlickPointsWithinSixtyDegrees) {
  const TargetCandidate both[] = {monster(1), monster(2)};
  const glm::vec2 hero{100, 100};
  const auto at = [](float deg, float d) {
    const float r = deg * 3.14159265f / 180.0f;
    return glm::vec2{100 + d * std::cos(r), 100 + d * std::sin(r)};
  };
  using orv::touch::flick_target;
  // 61 degrees off the flick: never; 59: chosen.
  const glm::vec2 off[] = {at(61, 50), at(180, 10)};
  EXPECT_EQ(flick_target(both, off, hero, {1, 0}, {}), std::nullopt);
  const glm::vec2 in[] = {at(59, 50), at(180, 10)};
  EXPECT_EQ(flick_target(both, in, hero, {1, 0}, {}), 1);
  // Distance × (1 + 4 (1 − cos)) decides: 100 straight ahead beats 60 at 40° but not 60 at 10°.
  const glm::vec2 pair[] = {at(40, 60), at(0, 100)};
  EXPECT_EQ(flick_target(both, pair, hero, {1, 0}, {}), 2);
  const glm::vec2 pair_near[] = {at(10, 60), at(0, 100)};
  EXPECT_EQ(flick_target(both, pair_near, hero, {1, 0}, {}), 1);
  EXPECT_EQ(flick_target(both, pair, hero, {0, 0}, {}), std::nullopt);
  // An NPC right on the flick's line, nearer than the monster behind it, is passed over.
  const TargetCandidate behind_npc[] = {npc(1), monster(2)};
  const glm::vec2 line[] = {at(0, 40), at(0, 100)};
  EXPECT_EQ(flick_target(behind_npc, line, hero, {1, 0}, {}), 2);
  // So is a trap, eligible as it is for the Attack button.
  TargetCandidate trap = monster(1);
  trap.trap = true;
  const TargetCandidate behind_trap[] = {trap, monster(2)};
  EXPECT_EQ(flick_target(behind_trap, line, hero, {1, 0}, {}), 2);
}

TEST(TouchTargets, TheShownPlayerIsTheLockedOneElseTheOpponent) {
  const auto rules = orv::touch::screen_rules({false, 4}, std::nullopt);
  EXPECT_TRUE(orv::touch::target_eligible(player(4), rules));
  // With a lock on player A (7) and players mode off, player B (4) is not shown, a monster is.
  const auto locked = orv::touch::screen_rules({false, 4}, 7);
  EXPECT_TRUE(orv::touch::target_eligible(player(7), locked));
  EXPECT_FALSE(orv::touch::target_eligible(player(4), locked));
  EXPECT_TRUE(orv::touch::target_eligible(monster(1), locked));
}

}  // namespace
