// The shine of full armour sets: which looks make a set and at what level, the flares in the
// set's colour dimmed with the wearer, the sparkles from +10, and the +15 pin-lights whose lasers
// follow the wearer.
#include "actors/looks/item_look.hpp"
#include "effects/gear_rig.hpp"
#include "effects/items/armour_set_glow.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orv::effects {
namespace {

// Runs the armour set glow on small hand-built worlds and checks what it leaves in the scene. One
// test feeds looks straight to full_armour_set; the others spawn wearers in a GearRig, call frame
// with glow_full_armour_sets and a number of ticks due, then read the rig's sprites and joints.
// Both lists belong to the rig's scene and gather over frames, so a test that counts again in the
// same rig either clears them first or relies on them still being empty.
constexpr std::uint16_t kSetIndex = 21;

// Pieces 0 to 4 are groups 7 to 11, helm first and boots last, and the levels are given in that
// order. The last field, presence, is 0 for a worn piece; the tests set it to 2 for a missing one.
ArmourLook set_look(std::array<std::uint8_t, 5> levels, std::int32_t class_number = 1) {
  ArmourLook look;
  look.class_number = class_number;
  for (std::size_t k = 0; k < 5; ++k) look.pieces[k] = ArmourPiece{kSetIndex, static_cast<std::uint8_t>(7 + k), levels[k], 0};
  return look;
}

// The same five groups as worn slots: slot k holds group 5 + k, so slot 2 is the helm (7) and slot
// 6 the boots (11).
player::Player hero_wearing(std::uint8_t level) {
  player::Player p;
  p.class_code = 1;
  for (std::size_t k = 2; k <= 6; ++k) p.worn[k] = player::WornSlot{kSetIndex, static_cast<std::uint8_t>(5 + k), level, 0, 0};
  return p;
}

TEST(ArmourSetGlow, FullSetAndItsLevel) {
  struct Case {
    const char* what;
    ArmourLook look;
    std::optional<std::uint8_t> level;
  };
  ArmourLook helmless = set_look({15, 12, 12, 12, 12}, 4);
  helmless.pieces[0].presence = 2;
  ArmourLook helmless_other = helmless;
  helmless_other.class_number = 2;
  ArmourLook mixed = set_look({12, 12, 12, 12, 12});
  // One differing index is enough to break the set, though all five levels would pass.
  mixed.pieces[2].index = kSetIndex + 1;
  ArmourLook empty_boots = set_look({12, 12, 12, 12, 12});
  empty_boots.pieces[4].presence = 2;
  const std::vector<Case> cases{
      {"the lowest piece sets the level", set_look({9, 12, 11, 13, 15}), 9},
      {"one piece at +14 among +15", set_look({15, 15, 14, 15, 15}), 14},
      {"levels above 15 count as 15", set_look({20, 20, 20, 20, 20}), 15},
      {"one piece below +9", set_look({15, 15, 8, 15, 15}), std::nullopt},
      {"class 4 wears no helm", helmless, 12},
      {"another class needs the helm", helmless_other, std::nullopt},
      {"pieces of another set", mixed, std::nullopt},
      {"no reference piece", empty_boots, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto set = full_armour_set(c.look);
    // Presence is compared before the values, so neither optional is read while empty. A mismatch
    // ends the whole test, because ASSERT returns from it.
    ASSERT_EQ(set.has_value(), c.level.has_value()) << c.what;
    if (set) {
      EXPECT_EQ(set->level, *c.level) << c.what;
      EXPECT_EQ(set->index, kSetIndex) << c.what;
      EXPECT_EQ(set->group, 11) << c.what << ": the boots are the reference";
    }
  }
}

TEST(ArmourSetGlow, SixBoneFlaresEveryTickInHalfTheSetColourTimesOpacity) {
  gear_test::GearRig rig;
  // 43 bones are numbered 0 to 42, just enough for bone 42, the highest one the flares use.
  const engine::Entity hero = rig.hero(hero_wearing(9), 43);
  rig.frame(glow_full_armour_sets, 3);
  const orv::Rgb a = actors::item_look(11, kSetIndex).level_colour;
  const glm::vec3 half = glm::vec3(a[0], a[1], a[2]) * 0.5f;
  // A reference, not a copy: the checks further down read this same list after it has been cleared
  // and refilled.
  const auto& sprites = rig.scene().sprites;
  ASSERT_EQ(sprites.size(), 18u) << "six flares for each of three ticks";
  std::vector<std::uint64_t> bones;
  for (const Sprite& s : sprites) {
    EXPECT_EQ(s.texture, "Effect/flare01.OZJ");
    EXPECT_EQ(s.anchor.tag, Anchor::Tag::Bone);
    EXPECT_EQ(s.anchor.entity, hero);
    EXPECT_EQ(s.life, 1);
    EXPECT_FLOAT_EQ(s.size, 1.3f);
    EXPECT_FLOAT_EQ(s.colour.r, half.r);
    EXPECT_FLOAT_EQ(s.colour.b, half.b);
    // The first six entries are the first tick's flares, and the comparison below fixes their
    // order as well.
    if (bones.size() < 6) bones.push_back(s.anchor.bone);
  }
  EXPECT_EQ(bones, (std::vector<std::uint64_t>{33, 27, 26, 42, 36, 35}));
  EXPECT_TRUE(rig.scene().joints.empty()) << "a +9 set throws no sparkles";

  rig.scene().sprites.clear();
  rig.frame(glow_full_armour_sets, 0);
  EXPECT_TRUE(rig.scene().sprites.empty()) << "no tick due, no glow";

  // The first Fade value is the opacity, and it multiplies the already halved colour: a channel of
  // 0.8 gives 0.4 at full opacity and 0.2 here.
  rig.world.insert(hero, assets::Fade{0.5f, 1.0f, 1.0f});
  rig.frame(glow_full_armour_sets, 1);
  ASSERT_EQ(sprites.size(), 6u);
  EXPECT_FLOAT_EQ(sprites[0].colour.r, 0.5f * half.r) << "half opacity, half the glow";

  rig.scene().sprites.clear();
  // 0.005 is above zero, so an empty list shows a cut-off at work and not just a colour multiplied
  // down to black.
  rig.world.insert(hero, assets::Fade{0.005f, 1.0f, 1.0f});
  rig.frame(glow_full_armour_sets, 1);
  EXPECT_TRUE(sprites.empty()) << "a wearer faded out shows nothing";
}

TEST(ArmourSetGlow, WearersThatDoNotQualify) {
  gear_test::GearRig rig;
  rig.hero(hero_wearing(12), 42);  // too few bones
  actors::Actor monster;
  // The slots below hold a full +12 set and 60 bones are plenty, so this state is what keeps the
  // monster dark.
  monster.look[0].state = actors::kNoLook;
  for (std::size_t k = 2; k <= 6; ++k) monster.look[k] = actors::LookSlot{kSetIndex, 9, 12, 0, 0};
  rig.world.spawn(monster, engine::Transform{}, gear_test::animated_of(60));
  rig.frame(glow_full_armour_sets, 2);
  EXPECT_TRUE(rig.scene().sprites.empty());

  actors::Actor player;
  player.body = 2;
  for (std::size_t k = 2; k <= 6; ++k) player.look[k] = actors::LookSlot{kSetIndex, 9, 12, 0, 0};
  player.look[0].state = 2;
  rig.other(player, 60);
  // The hero and the monster are still in the world, so exactly six flares in one tick also means
  // that those two add none.
  rig.frame(glow_full_armour_sets, 1);
  EXPECT_EQ(rig.sprites_named("Effect/flare01.OZJ"), 6u) << "a player in view with a set glows";
}

TEST(ArmourSetGlow, SparklesBreakOnlyFromPlusTen) {
  for (const std::uint8_t level : {9, 10, 11, 12, 13}) {
    gear_test::GearRig rig;
    rig.hero(hero_wearing(level), 43);
    // Sparkles come by chance, so each level gets 100 x 5 = 500 ticks, in a rig of its own so that
    // counts don't mix.
    for (int f = 0; f < 100; ++f) rig.frame(glow_full_armour_sets, 5);
    const std::size_t rings = rig.joints_named("Effect/Flare.OZJ");
    if (level == 9) {
      EXPECT_EQ(rings, 0u);
    } else {
      EXPECT_GT(rings, 0u) << "+" << int(level) << " glows now and then";
    }
    // The flat ring lights come only from +13.
    std::size_t weaves = 0;
    for (const Joint& j : rig.scene().joints) weaves += j.kind == JointKind::Weave ? 1 : 0;
    EXPECT_EQ(weaves > 0, level >= 13) << "+" << int(level);
  }
}

TEST(ArmourSetGlow, PinLightLasersFollowTheWearer) {
  gear_test::GearRig rig;
  const engine::Entity hero = rig.hero(hero_wearing(15), 43, {1000, 2000, 0});
  // Two ticks in one frame tell the two rates apart: the sprites come per frame (2), the lasers
  // per side and tick (2 x 2 = 4).
  rig.frame(glow_full_armour_sets, 2);
  EXPECT_EQ(rig.sprites_named("Effect/shiny05.OZJ"), 2u) << "once a frame, one per side";
  EXPECT_EQ(rig.sprites_named("Effect/pin_lights.OZJ"), 2u);
  std::vector<std::uint32_t> lasers;
  for (const Joint& j : rig.scene().joints) {
    if (j.texture != "Effect/JointLaser01.OZJ") continue;
    // Ids are kept in list order, so lasers[0] belongs to the first tick. Later frames add more
    // lasers, and the id is how this one is found again.
    lasers.push_back(j.id);
    // Bone 20 stands at (20, 40, 120); the pin spot is 13, 10, +-3 from it.
    EXPECT_FLOAT_EQ(j.head.x, 1000.0f + 33.0f);
    EXPECT_FLOAT_EQ(j.head.y, 2000.0f + 50.0f);
    EXPECT_NEAR(std::abs(j.head.z - 120.0f), 3.0f, 1e-4f);
  }
  ASSERT_EQ(lasers.size(), 4u) << "one laser per side and tick";

  // Each frame the wearer stands elsewhere; a laser follows its pin-light for 8 ticks from its
  // emission (tick 1 for the first), then stays where it was last moved.
  for (std::uint32_t t = 3; t <= 12; ++t) {
    // Moved before the frame runs, so the laser must reach this tick's place: at t = 9 the wearer
    // is at 1900 and the head at 1900 + 33 = 1933.
    rig.world.get_mut<engine::Transform>(hero)->translation = {1000.0f + 100.0f * static_cast<float>(t), 2000, 0};
    rig.frame(glow_full_armour_sets, 1);
    for (const Joint& j : rig.scene().joints) {
      if (j.id == lasers[0] && t <= 9) EXPECT_FLOAT_EQ(j.head.x, 1033.0f + 100.0f * static_cast<float>(t)) << t;
    }
  }
  for (const Joint& j : rig.scene().joints) {
    // By tick 12 the wearer stands at 2200, so a laser still following would be at 2233.
    if (j.id == lasers[0]) EXPECT_FLOAT_EQ(j.head.x, 1933.0f) << "left behind after tick 9";
  }
}

}  // namespace
}  // namespace orv::effects
