/*
 * Checks the rules a skill cast passes through, as plain function calls without a world: which
 * skill a request stands for, whether it is refused, how far it reaches and what happens beyond
 * that, and which direction, landing tile and target go into the packet. Most tests are tables
 * whose rows sit right at a limit, so a changed comparison or order of checks shows up as one
 * named row. The last part covers the wait for the server's echo and the potions drunk for mana,
 * where the drink test alone carries state from step to step and depends on its order.
 */
#include "skills/casting/cast_rules.hpp"

#include "helper_core/mana_potion.hpp"
#include "inventory/potions.hpp"
#include "items/item.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace cast_rules_test {
namespace {

using namespace orv::skills;
using orv::player::UseKind;

// These helpers fill in the fields a kind of aim doesn't use with zeros, so that two aims of the
// same kind compare equal whenever the parts that matter do.
CastAim at_monster(std::uint16_t i) { return {AimKind::Monster, i, 0, 0}; }
CastAim at_ground(std::int32_t x, std::int32_t y) { return {AimKind::Ground, 0, x, y}; }
CastAim at_me() { return {AimKind::Me, 0, 0, 0}; }

// A pending skill is taken only if its aim agrees with the request. Ground (5, 7) doesn't match
// the pending (5, 6), so the current skill 9 is cast, or nothing if there is none. Without a
// request there is no cast, whatever is pending. For an aim at us the other fields are ignored.
TEST(CastChoice, PendingSkillOnlyForItsOwnAim) {
  const PendingCast pending{40, at_ground(5, 6)};
  struct Case {
    std::optional<CastAim> request;
    std::optional<PendingCast> pending;
    std::optional<std::uint16_t> current;
    std::optional<std::uint16_t> skill;
    bool from_pending;
  } cases[] = {
      {at_ground(5, 6), pending, 9, 40, true},
      {at_ground(5, 7), pending, 9, 9, false},
      {at_monster(3), PendingCast{11, at_monster(3)}, 9, 11, true},
      {at_monster(3), PendingCast{11, at_monster(4)}, 9, 9, false},
      {at_me(), PendingCast{11, CastAim{AimKind::Me, 7, 1, 1}}, std::nullopt, 11, true},  // Me always agrees
      {at_ground(5, 7), pending, std::nullopt, std::nullopt, false},
      {std::nullopt, pending, 9, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto choice = choose_cast(c.request, c.pending, c.current);
    ASSERT_EQ(choice.has_value(), c.skill.has_value());
    if (choice) {
      EXPECT_EQ(choice->skill, *c.skill);
      EXPECT_EQ(choice->from_pending, c.from_pending);
    }
  }
}

TEST(CastRequirements, RefusalsAndTheAutomaticAttack) {
  SkillRecord rec;
  rec.mana = 30;
  rec.ability = 10;
  rec.command = 20;
  // Skill 16 is cooling until 12.0; skills without an entry are free.
  const std::map<std::uint16_t, double> cooldowns{{16, 12.0}};
  // Starts from facts that cover every cost, so a row that changes one value is refused for that
  // reason alone. The result points at the local record and cooldown map, which must outlive it.
  const auto facts = [&](std::uint16_t skill) {
    CastFacts f;
    f.skill = skill;
    f.record = &rec;
    f.mana = 100;
    f.max_mana = 100;
    f.ability = 50;
    f.command = 20;
    f.now = 10.0;
    f.cooldowns = &cooldowns;
    return f;
  };
  struct Case {
    const char* what;
    CastFacts f;
    // Tells shortages that pass from those that don't: mana, gauge and cooldown recover, so the
    // automatic attack goes on, while too little command, death or a forbidden tile ends it.
    bool refused, keeps_auto;
  };
  std::vector<Case> cases;
  cases.push_back({"all covered", facts(1), false, true});
  auto f = facts(1);
  f.mana = 10;
  cases.push_back({"mana short", f, true, true});
  f = facts(1);
  // The cost of 30 is above the maximum of 20, so waiting can't help and the automatic attack
  // ends, unlike the row before where 10 of 100 mana can still grow.
  f.max_mana = 20;
  f.mana = 10;
  cases.push_back({"cost beyond the maximum", f, true, false});
  f = facts(1);
  f.ability = 9;
  cases.push_back({"gauge short", f, true, true});
  f = facts(16);
  cases.push_back({"cooling until 12.0 at 10.0", f, true, true});
  f.now = 12.0;
  cases.push_back({"cooled at 12.0", f, false, true});
  f = facts(1);
  f.command = 19;
  cases.push_back({"command short", f, true, false});
  f = facts(1);
  f.dead = true;
  cases.push_back({"dead", f, true, false});
  f = facts(16);
  // Past the cooldown at 12.0, so the safe tile is the one reason left to refuse.
  f.now = 20.0;
  f.on_safe_tile = true;
  cases.push_back({"buff on a safe tile of map 0", f, true, false});
  f.map = 11;
  cases.push_back({"buff on a safe tile of map 11", f, false, true});
  // Still the facts of the row above, on the safe tile of map 11: the map opens safe tiles for the
  // buff but not for an attack.
  f.skill = 1;
  cases.push_back({"attack on a safe tile of map 11", f, true, false});
  for (const Case& c : cases) {
    const Requirements q = check_requirements(c.f);
    EXPECT_EQ(q.refused, c.refused) << c.what;
    // The flag has a meaning only for a refused cast, so it isn't compared for the others.
    if (c.refused) {
      EXPECT_EQ(q.keeps_auto_attack, c.keeps_auto) << c.what;
    }
  }
  // No record: nothing is needed.
  CastFacts bare;
  bare.skill = 300;
  EXPECT_FALSE(check_requirements(bare).refused);
}

TEST(CastRange, RecordsTierAndTheLongerReach) {
  EXPECT_FLOAT_EQ(skill_range(9, 6, false), 4.0f);
  EXPECT_FLOAT_EQ(skill_range(9, 6, true), 6.0f);
  EXPECT_FLOAT_EQ(skill_range(1, 0, true), 1.0f);
  // Skill 19 reaches further than its record, 3.6 for 3, and skill 78 does the same with 6 for 5.
  // Skill 44 keeps its 5, and a record of 0 still gives a range of 1.
  EXPECT_FLOAT_EQ(skill_range(19, 3, true), 3.6f);
  EXPECT_FLOAT_EQ(skill_range(78, 5, true), 6.0f);
  EXPECT_FLOAT_EQ(skill_range(44, 5, true), 5.0f);

  struct Case {
    UseKind kind;
    bool actor_aim;
    std::uint32_t distance;
    std::uint16_t skill;
    bool pending;
    OutOfRange out;
  } cases[] = {
      {UseKind::Target, true, 0, 1, false, OutOfRange::Walk},
      {UseKind::Target, false, 3, 1, false, OutOfRange::CastHere},
      {UseKind::Buff, true, 0, 16, false, OutOfRange::CastHere},
      {UseKind::Buff, true, 4, 16, false, OutOfRange::Walk},
      {UseKind::AroundUs, true, 0, 10, true, OutOfRange::Walk},
      {UseKind::AroundUs, true, 0, 10, false, OutOfRange::CastHere},
      {UseKind::AtSpot, false, 5, 5, false, OutOfRange::Stop},
      {UseKind::AtSpot, true, 5, 5, false, OutOfRange::Walk},
      {UseKind::Teleport, true, 8, 6, false, OutOfRange::Stop},
  };
  // Beyond its range a skill walks closer, is cast from where we stand or is given up. An attack
  // walks if it has an actor to walk to, a buff walks if its record has a distance, and an area
  // around us walks if it was pending. A spot skill without an actor stops, and a teleport stops
  // even with one.
  for (const Case& c : cases) {
    EXPECT_EQ(out_of_range(c.kind, c.actor_aim, c.distance, c.skill, c.pending), c.out)
        << static_cast<int>(c.kind) << " " << c.skill;
  }
  EXPECT_FALSE(has_range_rule(UseKind::Own));
  EXPECT_FALSE(has_range_rule(UseKind::Ally));
  EXPECT_FALSE(has_range_rule(UseKind::Nova));
}

TEST(CastDirection, BytesOfTheCompass) {
  // The circle is scaled to 255 and cut off, not rounded: 90 degrees give 63.75 and so 63, 180
  // give 127.5 and so 127. A full 360 wraps to 0 instead of becoming 255.
  EXPECT_EQ(direction_byte(aim_angle(0, -1)), 0);   // north
  EXPECT_EQ(direction_byte(aim_angle(1, 0)), 63);   // east
  EXPECT_EQ(direction_byte(aim_angle(0, 1)), 127);  // south
  EXPECT_EQ(direction_byte(aim_angle(-1, 0)), 191);  // west
  EXPECT_EQ(direction_byte(359.9f), 254);
  EXPECT_EQ(direction_byte(360.0f), 0);
}

TEST(CastLanding, NearestFreeNeighbourOfTheTarget) {
  const auto all = [](TilePair) { return true; };
  // The hero west of the target: (-1, 0) is nearest.
  EXPECT_EQ(nearest_landing({50, 50}, {40, 50}, all), (TilePair{49, 50}));
  // Equal distance (hero straight north): (-1,-1), (0,-1), (+1,-1) -> (0,-1) nearest.
  EXPECT_EQ(nearest_landing({50, 50}, {50, 40}, all), (TilePair{50, 49}));
  // Hero far on the diagonal line x = y: (-1,0) and (0,-1) tie behind (-1,-1); with that one
  // closed, (0,-1) comes first in order.
  EXPECT_EQ(nearest_landing({50, 50}, {40, 40}, [](TilePair t) { return t != TilePair{49, 49}; }), (TilePair{50, 49}));
  // With all neighbours closed the result is the hero's own tile, so the caller gets a valid tile
  // in that case too.
  EXPECT_EQ(nearest_landing({50, 50}, {40, 40}, [](TilePair) { return false; }), (TilePair{40, 40}));
}

TEST(CastAlly, CandidatesAndTheDraw) {
  std::vector<std::uint8_t> grid(65536, 0);
  grid[1 + 256 * 0] = 2;  // (1, 0) closed
  grid[0 + 256 * 1] = 1;  // (0, 1) a safe tile stays open
  // The corner (0, 0) has three neighbours inside the grid. (1, 0) is closed, which leaves two,
  // and their order matters because the draw picks by position.
  EXPECT_EQ(ally_candidates({0, 0}, grid), (std::vector<TilePair>{{1, 1}, {0, 1}}));
  EXPECT_EQ(ally_candidates({255, 255}, grid).size(), 3u);
  // The draw scales a number from 0 to 1 by the count: 0.9999 of 3 gives index 2. Exactly 1.0
  // would give 3, past the end, and yields 0 instead.
  EXPECT_EQ(draw_candidate(3, 0.0f), 0u);
  EXPECT_EQ(draw_candidate(3, 0.9999f), 2u);
  EXPECT_EQ(draw_candidate(3, 1.0f), 0u);
  // The index goes out low byte first here, 0x77 before 0x01, while the skill packets carry the
  // target high byte first.
  EXPECT_EQ(ally_move_packet(0x0177, 9, 10), (orv::net::Packet{0xC3, 0x07, 0xB0, 0x77, 0x01, 9, 10}));
}

TEST(CastPacket, TargetField) {
  struct Case {
    UseKind kind;
    CastAim aim;
    std::uint16_t field;
  } cases[] = {
      {UseKind::Target, at_monster(0x0123), 0x0123}, {UseKind::Buff, at_me(), 512},
      {UseKind::Own, at_monster(9), 512},            {UseKind::AroundUs, at_monster(9), 9},
      {UseKind::AroundUs, at_me(), 0xFFFF},          {UseKind::AtSpot, at_ground(3, 4), 0xFFFF},
      {UseKind::AtSpot, at_monster(0), 0xFFFF},      {UseKind::AtSpot, at_monster(512), 0xFFFF},
  };
  // 512 names us for a buff or an own skill, and 0xFFFF means no target. An own skill ignores the
  // monster it was aimed at. For a spot skill the indices 0 and 512 don't count as a monster and
  // also give 0xFFFF.
  for (const Case& c : cases) EXPECT_EQ(packet_target(c.kind, c.aim), c.field) << aim_text(c.aim);
}

TEST(EchoWait, ClampedPercentileOrTheDefault) {
  EXPECT_FLOAT_EQ(echo_wait_for(std::nullopt), 1.5f);
  // The second figure sets the wait: 1000 gives 1.3 s, while 100 is raised to the lower limit of
  // 0.6 and 9000 is cut to 3.0. Without any measurements the wait is 1.5 s.
  EXPECT_FLOAT_EQ(echo_wait_for(orv::player::EchoSummary{50, 100, 0}), 0.6f);
  EXPECT_FLOAT_EQ(echo_wait_for(orv::player::EchoSummary{500, 1000, 0}), 1.3f);
  EXPECT_FLOAT_EQ(echo_wait_for(orv::player::EchoSummary{500, 9000, 0}), 3.0f);
}

TEST(ManaPotion, SmallestThatCoversElseTheLargest) {
  std::map<std::pair<int, int>, std::uint8_t> bag{{{14, 4}, 20}, {{14, 5}, 21}, {{14, 6}, 22}};
  // Kept apart from the slot map so that a potion can be taken out of the bag without losing its
  // slot number.
  std::set<std::pair<int, int>> present{{14, 4}, {14, 5}, {14, 6}};
  const orv::helper::BagFind find = [&](std::uint8_t g, std::uint16_t i) -> std::optional<std::uint8_t> {
    if (!present.count({g, i})) return std::nullopt;
    return bag.at({g, i});
  };
  // Level 50, max mana 200: small covers 20 + 50 = 70, medium 40 + 100 = 140, large 60 + 150 = 210.
  const orv::helper::ManaFigures fig{10, 200, 50};
  // What is missing is the cost less the 10 mana at hand. A cost of 80 lacks 70, which the small
  // potion covers exactly; 81 lacks 71 and needs the medium one.
  EXPECT_EQ(orv::helper::pick_mana_potion(find, 80, fig), 20);   // missing 70
  EXPECT_EQ(orv::helper::pick_mana_potion(find, 81, fig), 21);   // missing 71
  EXPECT_EQ(orv::helper::pick_mana_potion(find, 200, fig), 22);  // missing 190
  EXPECT_EQ(orv::helper::pick_mana_potion(find, 900, fig), 22);  // none covers: the largest in the bag
  present.erase({14, 4});
  EXPECT_EQ(orv::helper::pick_mana_potion(find, 80, fig), 21);
  present.clear();
  EXPECT_FALSE(orv::helper::pick_mana_potion(find, 80, fig));
}

TEST(PotionGate, TheSkillsPotionKeyKeepsOneAndAHalfSeconds) {
  orv::inventory::Inventory inv;
  orv::items::Item mana_potion, heal_potion, other;
  mana_potion.group = heal_potion.group = 14;
  mana_potion.index = 5;
  heal_potion.index = 1;
  other.group = 14;
  other.index = 9;
  inv.items[12] = mana_potion;
  inv.items[13] = heal_potion;
  inv.items[14] = other;
  orv::inventory::Drinks d;
  // Both kinds were last drunk long ago, so no waiting time stands in the way of the first drink.
  d.heal_age = d.mana_age = 10.0f;
  orv::canvas::Stats v;
  v.life = 50, v.max_life = 100, v.mana = 10, v.max_mana = 100;
  using orv::inventory::try_drink_potion;
  EXPECT_TRUE(try_drink_potion(d, inv, 14, v, 1.5f));  // not a healing or mana potion: never held back
  // Slot 30 is empty. Like an unrelated item it isn't held back, and as the next line shows it
  // leaves no drink pending.
  EXPECT_TRUE(try_drink_potion(d, inv, 30, v, 1.5f));
  EXPECT_FALSE(d.heal_pending || d.mana_pending);
  EXPECT_TRUE(try_drink_potion(d, inv, 12, v, 1.5f));
  EXPECT_FALSE(try_drink_potion(d, inv, 12, v, 1.5f));  // still pending
  orv::inventory::tick_drinks(d, 0.4f, v);
  EXPECT_FALSE(try_drink_potion(d, inv, 13, v, 1.5f));  // 0.4 s after the other kind
  // Now 0.5 s have passed since the mana potion, enough for the other kind.
  orv::inventory::tick_drinks(d, 0.1f, v);
  EXPECT_TRUE(try_drink_potion(d, inv, 13, v, 1.5f));
  v.mana = 40;
  orv::inventory::tick_drinks(d, 0.9f, v);  // the mana arrived
  EXPECT_FALSE(d.mana_pending);
  // The mana potion was drunk 0.4 + 0.1 + 0.9 = 1.4 s ago, just short of the 1.5 s for the same
  // kind. The next step of 0.2 s brings it to 1.6.
  EXPECT_FALSE(try_drink_potion(d, inv, 12, v, 1.5f));  // within 1.5 s of the last
  orv::inventory::tick_drinks(d, 0.2f, v);
  EXPECT_TRUE(try_drink_potion(d, inv, 12, v, 1.5f));
  orv::inventory::Drinks fresh;
  fresh.heal_age = fresh.mana_age = 10.0f;
  // Mana is at its maximum, so the drink is refused although no waiting time is running.
  v.mana = 100;
  EXPECT_FALSE(try_drink_potion(fresh, inv, 12, v, 1.5f));  // full
}

}  // namespace
}  // namespace cast_rules_test
