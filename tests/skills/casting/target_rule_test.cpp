/*
 * Runs one table of cases through the rule that says whether the hero may attack an actor. The
 * helpers build the facts about a player or a monster, and each case joins them with the ctrl key,
 * a PK state, a map number and an attribute grid. The states start as copies of one neutral state
 * and change a single aspect, so a failing case points at the rule behind it.
 */
#include "skills_core/target_rule.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orv::combat::PkStates;
using orv::skills::can_attack_target;
using orv::skills::TargetFacts;

// The owner marker makes this an ordinary player, who needs ctrl, a duel or a special map to be
// attackable. The default tile (20, 20) is the one the safe grid marks.
TargetFacts other_player(std::uint16_t index, const char* name, std::int32_t x = 20, std::int32_t y = 20) {
  TargetFacts f;
  f.index = index;
  f.name = name;
  f.owner_marker = true;
  f.kind = 0;
  f.class_byte = 1;
  f.x = x;
  f.y = y;
  return f;
}

// The position keeps its default, as no monster case here depends on where it stands.
TargetFacts monster(std::uint16_t index, std::uint16_t type = 3) {
  TargetFacts f;
  f.index = index;
  f.name = "Hound";
  f.kind = 1;
  f.monster_type = type;
  f.monster_flag = true;
  return f;
}

PkStates hero_state() {
  PkStates pk;
  pk.hero_name = "Hero";
  return pk;
}

// States and actors are tied by index or name: foes[257] speaks of monster 257, levels[301] of the
// actor "Vane". Changing one side alone would quietly turn the case into a test of something else.
TEST(TargetRule, CasesInRuleOrder) {
  const std::vector<std::uint8_t> open(65536, 0);
  std::vector<std::uint8_t> safe_at_20 = open;
  safe_at_20[20 + 256 * 20] = 1;
  PkStates pk = hero_state();
  PkStates party = pk;
  party.party_names = {"Ally"};
  PkStates duel = pk;
  duel.duel = 1;
  // The opponent is recognised by name alone: the "Foe" in the table has index 305, while the duel
  // records 300.
  duel.duel_opponent_name = "Foe";
  duel.duel_opponent_index = 300;
  PkStates guarded = pk;
  guarded.monster_bar = 1;
  PkStates override_no = pk;
  override_no.foes[257] = false;
  PkStates pvp = pk;
  pvp.players_only = true;
  PkStates murderer = pk;
  murderer.levels[301] = 6;
  // The kind stays 1 as for a monster, so kind alone must not make an actor attackable.
  TargetFacts npc = monster(400, 230);
  npc.monster_flag = false;
  TargetFacts summon_700 = monster(402, 700);
  summon_700.owner_marker = true;
  TargetFacts self = other_player(303, "Hero");
  // A character drawn as a player without the owner marker: judged by its PK level.
  TargetFacts marked = other_player(301, "Vane");
  marked.owner_marker = false;

  struct Case {
    const char* what;
    TargetFacts actor;
    bool ctrl;
    const PkStates* pk;
    std::uint16_t map;
    const std::vector<std::uint8_t>* grid;
    bool want;
  };
  // Neighbouring cases differ in little, to isolate one condition. In the Arena the same player at
  // (20, 20) is free on the open grid and refused once that tile is safe, while (10, 40) is
  // refused even on the open grid.
  const std::vector<Case> cases{
      {"the hero itself", self, true, &pk, 0, &open, false},
      {"the hero itself in a duel", self, true, &duel, 0, &open, false},
      {"a party member even with ctrl", other_player(302, "Ally"), true, &party, 0, &open, false},
      {"a player without ctrl", other_player(304, "Rowan"), false, &pk, 0, &open, false},
      {"a player with ctrl", other_player(304, "Rowan"), true, &pk, 0, &open, true},
      {"a castle map frees every player", other_player(304, "Rowan"), false, &pk, 19, &open, true},
      {"the duel's opponent", other_player(305, "Foe"), false, &duel, 0, &open, true},
      {"another player in a duel, ctrl held", other_player(306, "Rowan"), true, &duel, 0, &open, false},
      {"a monster in a duel", monster(257), false, &duel, 0, &open, true},
      {"the Arena's free ground", other_player(304, "Rowan", 20, 20), false, &pk, 6, &open, true},
      {"the Arena on a safe tile", other_player(304, "Rowan", 20, 20), false, &pk, 6, &safe_at_20, false},
      {"the Arena inside a pen", other_player(304, "Rowan", 10, 40), false, &pk, 6, &open, false},
      {"a monster", monster(257), false, &pk, 0, &open, true},
      {"an NPC", npc, true, &pk, 0, &open, false},
      {"monsters protected", monster(257), true, &guarded, 0, &open, false},
      {"the override says no", monster(257), false, &override_no, 0, &open, false},
      {"a 700 with an owner counts as a monster", summon_700, false, &pk, 0, &open, true},
      {"players only: no monster", monster(257), true, &pvp, 0, &open, false},
      {"players only: a player with ctrl", other_player(304, "Rowan"), true, &pvp, 0, &open, true},
      {"a murderer by PK level", marked, false, &murderer, 0, &open, true},
      {"no PK level", marked, false, &pk, 0, &open, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(can_attack_target(c.actor, c.ctrl, *c.pk, orv::skills::TargetGround{c.map, *c.grid}, 30, 30), c.want) << c.what;
  }
}

}  // namespace
