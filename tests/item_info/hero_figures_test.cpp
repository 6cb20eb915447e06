// The hero's combat figures over a small table of test item kinds.
#include "item_info/hero_figures.hpp"

#include <gtest/gtest.h>

#include <map>

namespace orv::item_info {
namespace {

using items::Item;
using items::ItemDef;

// Fields not set here keep the defaults of ItemDef, so a weapon made this way has no magic power,
// defence or bonus stat unless a test adds them. The durability given is the base for the maximum,
// not the current state of an item.
ItemDef weapon_def(std::uint16_t dmin, std::uint16_t dmax, std::uint16_t level, std::uint16_t durability) {
  ItemDef d;
  d.damage_min = dmin;
  d.damage_max = dmax;
  d.level = level;
  d.durability = durability;
  return d;
}

// The base durability is fixed at 50, the same as the default current durability in hero_item. An
// unlevelled piece therefore starts at its full maximum. A bonus_stat of 0 leaves a piece with no
// stat for an ancient bonus to raise.
ItemDef armour_def(std::uint16_t defence, std::uint16_t level, std::uint8_t bonus_stat = 0) {
  ItemDef d;
  d.defense = defence;
  d.level = level;
  d.durability = 50;
  d.bonus_stat = bonus_stat;
  return d;
}

// The map is built on the first call and then shared by the tests as a constant, keyed by group
// and index. Many expected numbers below are worked out from these entries, so changing one entry
// moves results in several tests.
const std::map<std::pair<std::uint8_t, std::uint16_t>, ItemDef>& kinds() {
  static const auto table = [] {
    std::map<std::pair<std::uint8_t, std::uint16_t>, ItemDef> t;
    t[{0, 10}] = weapon_def(10, 20, 20, 50);
    t[{4, 1}] = weapon_def(5, 10, 10, 40);
    t[{4, 7}] = weapon_def(0, 0, 0, 100);  // arrows
    // The first durability base stays 0 and the second holds 50. For group 5 the maximum comes
    // from the second base when it is set, so the wear checks in StaffRise count from 50.
    ItemDef staff = weapon_def(8, 12, 20, 0);
    staff.magic_durability = 50;
    staff.magic_power = 30;
    t[{5, 3}] = staff;
    ItemDef shield = armour_def(10, 10);
    shield.defense_rate = 20;
    t[{6, 4}] = shield;
    for (std::uint8_t g = 7; g <= 11; ++g) t[{g, 2}] = armour_def(8, 20, 1);
    for (std::uint8_t g = 8; g <= 11; ++g) t[{g, 5}] = armour_def(8, 20);  // a set without a helm
    // The two accessories have no defence and no level, so a change in the figures when one is
    // worn comes from the special effect of its kind.
    t[{13, 20}] = armour_def(0, 0);
    t[{13, 1}] = armour_def(0, 0);
    return t;
  }();
  return table;
}

// Returns a copy, so callers can't alter the shared table. A pair that isn't listed gives nullopt,
// which MinWornLevel relies on for (3, 99) and the helmless set for (7, 5).
std::optional<ItemDef> test_def(std::uint8_t group, std::uint16_t index) {
  const auto it = kinds().find({group, index});
  if (it == kinds().end()) return std::nullopt;
  return it->second;
}

// The default durability of 50 keeps wear out of the tests that don't ask for it. Even at +12,
// where the maximum is 50 + 26 = 76, it is above the half at which the wear factor drops below 1.
Item hero_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 50) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = durability;
  return it;
}

// Both pointers are null by default, so a test without sets or harmony options still gets its
// figures. When they are passed, they point to locals of the test that outlive the call.
FigureTables tables(const items::ItemSets* sets = nullptr, const HarmonyTable* harmony = nullptr) {
  return {sets, harmony, &test_def};
}

// Agility and energy default to 0 so that their terms drop out of the formulas. The armour tests
// depend on this: with agility 0 the class adds no defence, and the whole figure comes from the
// pieces.
HeroStats hero(std::uint32_t class_kind, std::uint16_t strength, std::uint16_t agility = 0, std::uint16_t energy = 0,
               std::uint16_t level = 10) {
  HeroStats s;
  s.class_kind = class_kind;
  s.strength = strength;
  s.agility = agility;
  s.energy = energy;
  s.level = level;
  return s;
}

// With nothing worn, the class formulas stand alone. For class 1, strength 40 gives 40 / 8 = 5 and
// 40 / 4 = 10, and energy 36 gives 36 / 9 = 4 and 36 / 4 = 9. Each division is cut separately.
TEST(HeroFigures, NoEquipment) {
  const HeroFigures f = hero_combat_figures(hero(1, 40, 30, 36), Equipment{}, tables());
  EXPECT_EQ(f.damage_min, 5u);
  EXPECT_EQ(f.damage_max, 10u);
  EXPECT_EQ(f.attack_rate, 5u * 10 + 3 * 30 / 2 + 40 / 4);
  EXPECT_EQ(f.defence, 7u);        // 30 / 4 = 7.5, cut
  EXPECT_EQ(f.defence_rate, 10u);
  EXPECT_EQ(f.magic_min, 4u);
  EXPECT_EQ(f.magic_max, 9u);
  EXPECT_EQ(f.paired, 0);
  EXPECT_EQ(f.full_set, 0);

  // The class decides the base and the attack rate.
  const HeroFigures ostrane = hero_combat_figures(hero(5, 70, 30, 140, 1), Equipment{}, tables());
  // Here energy counts towards damage as well as strength: 10 + 10 = 20 at the low end and 14 + 14
  // = 28 at the high end.
  EXPECT_EQ(ostrane.damage_min, 70u / 7 + 140 / 14);
  EXPECT_EQ(ostrane.damage_max, 70u / 5 + 140 / 10);
  EXPECT_EQ(ostrane.attack_rate, 5u + 5 * 30 / 2 + 70 / 6);
}

TEST(HeroFigures, TwoWeaponsCountHalfEachCutApart) {
  Equipment worn;
  worn[slot::kRightHand] = hero_item(0, 10);
  worn[slot::kLeftHand] = hero_item(0, 10);
  // Each hand: weapon 10-20 plus the base 66/6 = 11, 66/4 = 16 -> 21 and 36.
  const HeroFigures f = hero_combat_figures(hero(2, 66), worn, tables());
  EXPECT_EQ(f.damage_min, 21u * 55 / 100 * 2);  // 22, not 42 * 55 / 100 = 23
  EXPECT_EQ(f.damage_max, 36u * 55 / 100 * 2);  // 38, not 39
  EXPECT_EQ(f.paired, 1);
  // Class 1 does not combine: the right hand's figures.
  const HeroFigures one = hero_combat_figures(hero(1, 66), worn, tables());
  EXPECT_EQ(one.damage_min, 10u + 66 / 8);
  EXPECT_EQ(one.paired, 0);
}

TEST(HeroFigures, WornOutItemsGiveNothing) {
  Equipment worn;
  Item helm = hero_item(7, 2, 0, 50);
  helm.option = 2;         // +8 defence
  helm.ancient_bonus = 2;  // +10 strength (bonus stat 1)
  worn[slot::kHelm] = helm;
  const HeroFigures good = hero_combat_figures(hero(1, 40), worn, tables());
  // The class adds nothing at agility 0. The 16 is the base 8 of the kind plus option level 2 at 4
  // a level.
  EXPECT_EQ(good.defence, 8u + 8);
  EXPECT_EQ(good.stat_bonus[0], 10u);
  // The ancient bonus has to reach strength before the class formula runs: (40 + 10) / 4 = 12,
  // where strength 40 alone would give 10.
  EXPECT_EQ(good.damage_max, 50u / 4);

  // Changing the durability alone shows that a broken piece loses its base defence, its option and
  // its ancient bonus together. Strength falls back to 40, so the maximum damage returns to 10.
  worn[slot::kHelm]->durability = 0;
  const HeroFigures worn_out = hero_combat_figures(hero(1, 40), worn, tables());
  EXPECT_EQ(worn_out.defence, 0u);
  EXPECT_EQ(worn_out.stat_bonus[0], 0u);
  EXPECT_EQ(worn_out.damage_max, 10u);
}

TEST(HeroFigures, BowNeedsItsArrows) {
  Equipment worn;
  worn[slot::kRightHand] = hero_item(4, 1);
  // The arrows are in the slot but have durability 0. The bow then uses the strength formula, 5 +
  // 3 = 8 and 10 + 7 = 17, and agility has no effect.
  worn[slot::kLeftHand] = hero_item(4, 7, 0, 0);  // arrows used up: the class formula
  const HeroStats s = hero(1, 28, 70);
  const HeroFigures no_arrows = hero_combat_figures(s, worn, tables());
  EXPECT_EQ(no_arrows.damage_min, 5u + 28 / 8);
  EXPECT_EQ(no_arrows.damage_max, 10u + 28 / 4);

  // With arrows left, agility carries most of the damage: 5 + 10 + 2 = 17 and 10 + 17 + 3 = 30.
  // Plain arrows add nothing and leave paired at 0.
  worn[slot::kLeftHand]->durability = 100;
  const HeroFigures bow = hero_combat_figures(s, worn, tables());
  EXPECT_EQ(bow.damage_min, 5u + 70 / 7 + 28 / 14);
  EXPECT_EQ(bow.damage_max, 10u + 70 / 4 + 28 / 8);
  EXPECT_EQ(bow.paired, 0);

  // Arrows of level 2: once +5 % and 1.
  worn[slot::kLeftHand]->level = 2;
  const HeroFigures ammo = hero_combat_figures(s, worn, tables());
  // Five percent of 17 is 0.85, cut to 0, so the flat 1 is the whole gain at the low end. At the
  // high end 1.5 is cut to 1, which gives 32. The ammunition bonus also sets paired.
  EXPECT_EQ(ammo.damage_min, 17u + 0 + 1);
  EXPECT_EQ(ammo.damage_max, 30u + 1 + 1);
  EXPECT_EQ(ammo.paired, 1);
  worn[slot::kLeftHand]->level = 4;  // past the three ammunition levels
  EXPECT_EQ(hero_combat_figures(s, worn, tables()).damage_max, 30u);
}

TEST(HeroFigures, FullArmourSet) {
  Equipment worn;
  // The group follows the slot: the helm slot takes group 7, and each later slot up to the boots
  // takes the next one. All five share index 2, which is what makes them one set.
  for (std::size_t s = slot::kHelm; s <= slot::kBoots; ++s)
    worn[s] = hero_item(static_cast<std::uint8_t>(7 + s - slot::kHelm), 2, 12);
  // Each piece at +12: 8 + 36 + 3 = 47 and the growth of level 12: (3 * 4) / 2 = 6 -> 50.
  HeroFigures f = hero_combat_figures(hero(1, 40), worn, tables());
  EXPECT_EQ(f.full_set, 1);
  // The five pieces give 250 together and the 15 percent is taken on that sum: 287.5, cut to 287.
  EXPECT_EQ(f.defence, 250u * 115 / 100);

  // A mixed set still counts as full, so full_set and the defence bonus have to be checked apart.
  // The helm now gives 8 + 27 = 35, and 200 + 35 stays without the 15 percent.
  worn[slot::kHelm]->level = 9;  // the lowest piece decides: +9 gives no bonus
  f = hero_combat_figures(hero(1, 40), worn, tables());
  EXPECT_EQ(f.full_set, 1);
  EXPECT_EQ(f.defence, 4u * 50 + 8 + 27);

  worn[slot::kHelm].reset();
  f = hero_combat_figures(hero(1, 40), worn, tables());
  EXPECT_EQ(f.full_set, 0);
  EXPECT_EQ(f.defence, 200u);

  // Class 4 wears no helm: slots 3 to 6 make the set, unless a helm of that index exists.
  Equipment no_helm;
  // The loop starts at the armour slot but still subtracts the helm slot, so the armour gets group
  // 8 and not 7.
  for (std::size_t s = slot::kArmour; s <= slot::kBoots; ++s)
    no_helm[s] = hero_item(static_cast<std::uint8_t>(7 + s - slot::kHelm), 5, 12);
  EXPECT_EQ(hero_combat_figures(hero(4, 40), no_helm, tables()).full_set, 1);
  EXPECT_EQ(hero_combat_figures(hero(1, 40), no_helm, tables()).full_set, 0);
  // These pieces have index 2, and the table does hold a helm (7, 2). The missing helm therefore
  // breaks the set even for class 4.
  EXPECT_EQ(hero_combat_figures(hero(4, 40), worn, tables()).full_set, 0);
}

TEST(HeroFigures, RingOfLevelZeroAddsATenth) {
  Equipment worn;
  worn[slot::kRing2] = hero_item(13, 20, 0);
  HeroFigures f = hero_combat_figures(hero(1, 80, 0, 90), worn, tables());
  EXPECT_EQ(f.damage_min, 11u);
  EXPECT_EQ(f.damage_max, 22u);
  EXPECT_EQ(f.magic_min, 11u);
  worn[slot::kRing2]->level = 1;
  f = hero_combat_figures(hero(1, 80, 0, 90), worn, tables());
  EXPECT_EQ(f.damage_min, 10u);
  EXPECT_EQ(f.magic_min, 10u);
  // The level goes back to 0 first, so the lost bonus in the next check comes from the durability
  // alone.
  worn[slot::kRing2]->level = 0;
  worn[slot::kRing2]->durability = 0;
  EXPECT_EQ(hero_combat_figures(hero(1, 80, 0, 90), worn, tables()).damage_max, 20u);
}

// The 30 percent is cut for each figure on its own: 22 x 30 / 100 = 6.6 adds 6 to the magic
// maximum.
TEST(HeroFigures, PetAddsThirtyPercent) {
  Equipment worn;
  worn[slot::kPet] = hero_item(13, 1);
  const HeroFigures f = hero_combat_figures(hero(1, 80, 0, 90), worn, tables());
  EXPECT_EQ(f.damage_min, 10u + 3);
  EXPECT_EQ(f.damage_max, 20u + 6);
  EXPECT_EQ(f.magic_max, 22u + 6);
}

TEST(HeroFigures, SetOptionsAndHarmony) {
  items::ItemSets sets;
  sets.types.assign(items::kSetTypeRecords, {0, 0});
  sets.sets.resize(items::kSetRecords);
  // Both kinds name set 4 in their first entry, which ancient_set 1 picks. Two worn pieces out of
  // four are enough for the first tier of options.
  sets.types[items::item_kind_key(7, 2)] = {4, 0};
  sets.types[items::item_kind_key(8, 2)] = {4, 0};
  sets.sets[4].pieces = 4;
  sets.sets[4].tiers[0] = {{0, 12}, {5, 7}};  // strength +12, minimum damage +7
  Equipment worn;
  worn[slot::kHelm] = hero_item(7, 2);
  worn[slot::kArmour] = hero_item(8, 2);
  worn[slot::kHelm]->ancient_set = worn[slot::kArmour]->ancient_set = 1;
  const HeroFigures f = hero_combat_figures(hero(1, 40), worn, tables(&sets));
  EXPECT_EQ(f.stat_bonus[0], 12u);
  // The set's strength goes in before the division and its minimum damage after it: (40 + 12) / 8
  // = 6, then + 7 = 13. The maximum gets just the strength, 52 / 4 = 13.
  EXPECT_EQ(f.damage_min, 52u / 8 + 7);
  EXPECT_EQ(f.damage_max, 52u / 4);

  // Harmony kind 1 of the weapons' section raises the minimum once the level is reached.
  HarmonyTable harmony;
  HarmonyOption o;
  // Each harmony level gets its own value, 10 times the level, so the 30 in the result shows that
  // level 3 was read.
  for (std::size_t v = 0; v < kHarmonyValues; ++v) o.values[v] = static_cast<std::int32_t>(10 * v);
  harmony[0] = o;
  Equipment armed;
  armed[slot::kRightHand] = hero_item(0, 10, 5);
  armed[slot::kRightHand]->harmony_kind = 1;
  armed[slot::kRightHand]->harmony_level = 3;
  const auto w = weapon_damage(armed, slot::kRightHand, tables(nullptr, &harmony));
  // The assertion ends the test here if there is no result, because reading an empty optional on
  // the next line would be undefined.
  ASSERT_TRUE(w);
  EXPECT_EQ(*w, (WeaponDamage{10 + 15 + 30, 0, 20 + 15}));
  armed[slot::kRightHand]->level = 2;  // below its harmony level: nothing
  EXPECT_EQ(weapon_damage(armed, slot::kRightHand, tables(nullptr, &harmony))->min, 10u + 6);
  EXPECT_FALSE(weapon_damage(armed, slot::kLeftHand, tables()));
}

TEST(HeroFigures, StaffRise) {
  const auto staff_def = test_def(5, 3);
  EXPECT_EQ(staff_magic_rise(hero_item(5, 3, 0), staff_def), 15u);
  // Half of the raised power plus 2 a level: 39 / 2 = 19, then + 6 = 25.
  EXPECT_EQ(staff_magic_rise(hero_item(5, 3, 3), staff_def), (9u + 30) / 2 + 6);
  // The maximum at +3 is 53, so 5 points left fall under a fifth and halve the rise: 12.5, cut to
  // 12.
  Item worn_staff = hero_item(5, 3, 3, 5);  // a tenth of its durability: half
  EXPECT_EQ(staff_magic_rise(worn_staff, staff_def), 12u);
  EXPECT_EQ(staff_magic_rise(hero_item(0, 10), test_def(0, 10)), 0u);  // no magic power

  Equipment worn;
  worn[slot::kRightHand] = hero_item(5, 3, 3);
  const HeroFigures f = hero_combat_figures(hero(1, 20, 0, 90), worn, tables());
  EXPECT_EQ(f.staff_rise, 25u);
  EXPECT_EQ(f.staff_extra, f.magic_max * 25 / 100);
}

// The arguments are the first slot, the last slot, which is included, and the starting value that
// worn levels can lower. The item of level 1 would win if it counted, but its kind is unknown, so
// 4 remains. Where the range holds no worn item, the starting value comes back.
TEST(HeroFigures, MinWornLevel) {
  Equipment worn;
  worn[2] = hero_item(7, 2, 9);
  worn[3] = hero_item(8, 2, 4);
  worn[4] = hero_item(3, 99, 1);  // no definition: not counted
  EXPECT_EQ(min_worn_level(worn, 2, 6, 15, tables()), 4);
  EXPECT_EQ(min_worn_level(worn, 2, 2, 15, tables()), 9);
  EXPECT_EQ(min_worn_level(worn, 5, 40, 3, tables()), 3);
}

}  // namespace
}  // namespace orv::item_info
