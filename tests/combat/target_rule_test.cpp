// Who the hero may attack: the hero itself, party members, the duel, the castle maps, the Arena's
// pens, the siege sides, the monster bar, NPCs and murderers.
#include "skills_core/target_rule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orv::combat::PkStates;
using orv::skills::TargetFacts;
using orv::skills::TargetGround;

// The defaults keep the other rules out of a case: index 300 has no entry in the levels or foes,
// and tile 20,20 is not marked safe in the grid.
TargetFacts player_at(std::string name, std::int32_t x = 20, std::int32_t y = 20, std::uint16_t index = 300) {
  TargetFacts f;
  f.index = index;
  f.name = std::move(name);
  f.owner_marker = true;
  f.kind = 0;
  f.class_byte = 1;
  f.x = x;
  f.y = y;
  return f;
}

// With the flag false the same facts describe an NPC, which is refused even with ctrl.
TargetFacts monster(std::uint16_t type = 2, bool flag = true) {
  TargetFacts f;
  f.index = 400;
  f.name = "Beast";
  f.kind = 1;
  f.monster_type = type;
  f.monster_flag = flag;
  return f;
}

struct Case {
  const char* what;
  TargetFacts actor;
  bool ctrl;
  std::uint16_t map;
  bool expected;
};

}  // namespace

TEST(CanAttackTarget, Table) {
  std::vector<std::uint8_t> grid(256 * 256, 0);
  grid[20 + 80 * 256] = 1;  // a safe tile on the Arena's free ground
  PkStates pk;
  pk.hero_name = "Hero";
  pk.party_names = {"Friend"};
  pk.levels[301] = 6;
  pk.levels[302] = 5;
  // An entry's value names the side: true is a foe, open to attack without ctrl, and false is an
  // ally, refused even with ctrl. An index without an entry is on neither side.
  pk.foes[303] = true;
  pk.foes[304] = false;

  // Both carry an owner marker, but only type 450 is treated like a player's and needs ctrl; type
  // 700 stays an ordinary monster.
  TargetFacts summon = monster(450);
  summon.owner_marker = true;  // belongs to another player
  TargetFacts winged = monster(700);
  winged.owner_marker = true;

  const std::vector<Case> cases{
      {"the hero itself", player_at("Hero"), true, 0, false},
      {"a party member, even with ctrl", player_at("Friend"), true, 0, false},
      {"another player without ctrl", player_at("Other"), false, 0, false},
      {"another player with ctrl", player_at("Other"), true, 0, true},
      {"another player in Zaldrin Castle", player_at("Other"), false, 19, true},
      {"another player on map 53", player_at("Other"), false, 53, true},
      {"a murderer without ctrl is still a player", player_at("Bad", 20, 20, 301), false, 0, false},
      {"a siege foe", player_at("Foe", 20, 20, 303), false, 0, true},
      {"a siege ally with ctrl", player_at("Ally", 20, 20, 304), true, 0, false},
      {"a monster", monster(), false, 0, true},
      {"an NPC", monster(230, false), true, 0, false},
      {"a summon needs ctrl", summon, false, 0, false},
      {"a summon with ctrl", summon, true, 0, true},
      {"a winged monster with an owner counts as a monster", winged, false, 0, true},
      {"Arena free ground", player_at("Other", 16, 80), false, 6, true},
      {"Arena pen", player_at("Other", 16, 90), false, 6, false},
      {"Arena pen with ctrl", player_at("Other", 16, 90), true, 6, true},
      {"Arena safe tile", player_at("Other", 20, 80), false, 6, false},
  };
  for (const Case& c : cases) {
    // The hero stands at 17,80, free ground on the Arena, so in the Arena cases the target's tile
    // alone decides: 16,80 is free, 16,90 lies in a pen and 20,80 is the tile marked safe above.
    EXPECT_EQ(orv::skills::can_attack_target(c.actor, c.ctrl, pk, TargetGround{c.map, grid}, 17, 80), c.expected) << c.what;
  }
  // The hero's own tile in a pen takes the free fight away too.
  EXPECT_FALSE(orv::skills::can_attack_target(player_at("Other", 16, 80), false, pk, TargetGround{6, grid}, 10, 40));
}

// The rule that spares the hero compares names. While no hero name is set, a monster without a
// name must not pass for the hero, or it could not be attacked.
TEST(CanAttackTarget, NamelessMonsterBeforeTheHerosNameIsKnown) {
  std::vector<std::uint8_t> grid(256 * 256, 0);
  TargetFacts nameless = monster();
  nameless.name.clear();
  EXPECT_TRUE(orv::skills::can_attack_target(nameless, false, PkStates{}, TargetGround{0, grid}, 0, 0));
}

TEST(CanAttackTarget, MonsterBarAndDuel) {
  std::vector<std::uint8_t> grid(256 * 256, 0);
  PkStates pk;
  pk.hero_name = "Hero";
  // With the bar at 1 even ctrl does not open a monster to attack. It goes back to 0 afterwards,
  // since the last check of this test needs monsters open again.
  pk.monster_bar = 1;
  EXPECT_FALSE(orv::skills::can_attack_target(monster(), true, pk, TargetGround{0, grid}, 0, 0));
  pk.monster_bar = 0;

  pk.duel = 1;
  pk.duel_opponent_name = "Rival";
  pk.duel_opponent_index = 310;
  // player_at gives index 300 while the opponent's index is 310, so the matching name is enough to
  // make this the duel opponent, and no ctrl is needed.
  EXPECT_TRUE(orv::skills::can_attack_target(player_at("Rival"), false, pk, TargetGround{0, grid}, 0, 0));
  // Ctrl would open this player on map 0 outside a duel; during one, other players are closed to
  // the hero.
  EXPECT_FALSE(orv::skills::can_attack_target(player_at("Other"), true, pk, TargetGround{0, grid}, 0, 0));
  // In the castle the duel rule does not apply.
  EXPECT_TRUE(orv::skills::can_attack_target(player_at("Other"), false, pk, TargetGround{20, grid}, 0, 0));
  // A monster that is no player character is judged by the other rules.
  EXPECT_TRUE(orv::skills::can_attack_target(monster(), false, pk, TargetGround{0, grid}, 0, 0));
}
