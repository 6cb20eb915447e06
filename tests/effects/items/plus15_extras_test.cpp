// Lights of level-15 gear: which bones a shining weapon or armour piece lights, the sprites of a
// tick with their draws, and who is never lit.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/items/plus15_extras.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/models/posing.hpp"
#include "player_core/hero_control.hpp"

#include "effects/draws.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace orv::effects {
namespace {

using effects_test::Draws;
using effects_test::expect_vec;

using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Takes the group first, as the cases below read, and reorders it into the slot's index, group,
// level. The last two fields stay 0, so the slot counts as present.
actors::GearSlot plus15_item(std::uint8_t group, std::uint16_t index, std::uint8_t level) {
  return {index, group, level, 0, 0};
}

// Each case fills the two hand slots and compares the bone pairs in order, the right hand before
// the left. The pair follows the kind of item as well as the hand: a bow held left lights 27 and
// 28, the pair of a right-hand sword, while a shield held left lights 36 and 37.
TEST(Plus15Gear, WeaponBonesByHandAndGroup) {
  struct Case {
    const char* what;
    actors::GearSlot right, left;
    Pairs want;
  };
  const actors::GearSlot none{};
  const Case cases[] = {
      {"a sword in the right hand", plus15_item(0, 5, 15), none, {{27, 28}}},
      {"a bow in the left hand", none, plus15_item(4, 3, 15), {{27, 28}}},
      {"a shield in the left hand", none, plus15_item(6, 1, 15), {{36, 37}}},
      {"both hands", plus15_item(0, 5, 15), plus15_item(0, 7, 15), {{27, 28}, {36, 37}}},
      {"level 14", plus15_item(0, 5, 14), none, {}},
      {"group 7 in the hand", plus15_item(7, 1, 15), none, {}},
  };
  for (const Case& c : cases) {
    actors::GearLook gear;
    gear[0] = c.right;
    gear[1] = c.left;
    EXPECT_EQ(weapon_bone_pairs(gear), c.want) << c.what;
  }
  actors::GearLook gear;
  gear[0] = plus15_item(7, 1, 15);
  // This test looks at the level alone, so it can pass for gear that yields no bone pair, as the
  // group 7 case above shows. It may let through a character with nothing to light, but must not
  // turn away one that has something.
  EXPECT_TRUE(wears_shining_gear(gear)) << "passes the level test with no weapon";
  // The hand slot is emptied so that the wings in slot 7 are the only level-15 item left.
  gear[0] = {};
  gear[7] = plus15_item(12, 3, 15);
  EXPECT_FALSE(wears_shining_gear(gear)) << "wings do not count";
}

// A character model of 40 bones, bone k at (k, 2k, 100 + k) and turned a little, one action.
bmd::SharedBmd plus15_body_model() {
  auto model = std::make_shared<bmd::BmdModel>();
  for (int k = 0; k < 40; ++k) {
    bmd::BmdBone bone;
    const float f = static_cast<float>(k);
    // Place and turn differ from bone to bone, so a sprite computed from the wrong bone lands
    // elsewhere: bone 28 is at (28, 56, 128), turned by 140 degrees.
    bone.keys = {{glm::vec3(f, 2.0f * f, 100.0f + f), glm::angleAxis(glm::radians(5.0f * f), glm::vec3(0, 0, 1))}};
    model->bones.emplace_back(bone);
  }
  model->actions.push_back({1, false, 0});
  return model;
}

// A body part hung on `bone`, its own bone 0 at `at`.
assets::ModelPart plus15_part(std::size_t bone, glm::vec3 at, bool shown = true) {
  auto m = std::make_shared<bmd::BmdModel>();
  bmd::BmdBone b;
  b.keys = {{at, glm::quat(1, 0, 0, 0)}};
  m->bones.emplace_back(b);
  m->actions.push_back({1, false, 0});
  assets::ModelPart part;
  part.model = m;
  // The placement lifts by 7, which sets it apart from the part's own bone position: a bone 0 at
  // (1, 2, 3) must come out at (1, 2, 10).
  part.link = assets::PartLink{bone, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 7))};
  // A part counts as shown when it has at least one displayed mesh; an empty handle is enough
  // here.
  if (shown) part.display.emplace_back(assets::MeshHandle{});
  return part;
}

TEST(Plus15Gear, ArmourLightsEachBoneAtItsBodyPartsPoint) {
  actors::GearLook gear;
  // Slots 2 to 6 take groups 7 to 11, one full set of armour.
  for (std::size_t s = 2; s <= 6; ++s) gear[s] = plus15_item(static_cast<std::uint8_t>(s + 5), 1, 15);
  assets::Animated model;
  model.model = plus15_body_model();
  // The order of the four parts on bone 35 matters: the two to be passed over come first, so a
  // search that stops at the first part on the bone would return (9, 9, 16) or (8, 8, 15).
  model.parts.push_back(plus15_part(35, {9, 9, 9}, false));  // hidden: passed over
  assets::ModelPart item = plus15_part(35, {8, 8, 8});
  item.look.item = ItemKind{0, 5};  // an item part: passed over
  model.parts.push_back(std::move(item));
  model.parts.push_back(plus15_part(35, {1, 2, 3}));
  model.parts.push_back(plus15_part(35, {4, 4, 4}));  // the first one wins
  const auto blades = blade_points(model, gear);
  ASSERT_EQ(blades.size(), 9u);
  // The order is part of the check, since the sprites are later added blade by blade in this
  // sequence.
  const std::uint64_t bones[] = {20, 35, 26, 3, 10, 36, 27, 4, 11};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(blades[i].first, bones[i]);
  EXPECT_EQ(blades[1].second, glm::vec3(1, 2, 10)) << "the part's placement on its bone 0";
  EXPECT_EQ(blades[0].second, glm::vec3(0.0f)) << "no part: the bone's origin";

  gear[3].level = 14;
  gear[5] = {};
  // The pieces in slots 3 and 5 light four of the nine bones between them, and both a level of 14
  // and an empty slot take them away.
  EXPECT_EQ(blade_points(model, gear).size(), 5u);
}

// A world with just what the system reads: the scene, the clock at tick 300 and characters sharing
// one 40-bone model. Resetting the shared random sequence lets a test replay the same draws from
// kSharedRngStart.
struct Plus15Rig {
  engine::World world;
  bmd::SharedBmd model = plus15_body_model();

  Plus15Rig() {
    world.insert_resource(Scene{});
    world.insert_resource(Clock{0.0f, 1, 300});
    shared_rng_reset();
  }
  engine::Entity hero(const actors::GearLook& gear, glm::vec3 at = {5000, 6000, 0}) {
    player::Player p;
    for (std::size_t k = 0; k < 9; ++k) {
      p.worn[k] = {gear[k].index, gear[k].group, gear[k].level, gear[k].spare, gear[k].state};
    }
    assets::Animated animated;
    animated.model = model;
    engine::Transform place = engine::Transform::from_translation(at);
    // The turn and the scale of 1.2 make a world position wrong if any part of the hero's
    // transform is left out.
    place.rotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    place.scale = glm::vec3(1.2f);
    return world.spawn(std::move(p), place, std::move(animated));
  }
  engine::Entity actor(const actors::ActorLook& look) {
    actors::Actor a;
    a.look = look;
    assets::Animated animated;
    animated.model = model;
    return world.spawn(std::move(a), engine::Transform{}, std::move(animated));
  }
  void run(std::uint32_t ticks) {
    // Only the number of due ticks changes; the tick count stays at 300, so the expected pulses
    // can be worked out from that number.
    world.resource_mut<Clock>().ticks_due = ticks;
    plus15_extras(world);
  }
  std::vector<Sprite>& sprites() { return world.resource_mut<Scene>().sprites; }
};

TEST(Plus15Gear, AShiningSwordFlaresAlongItsHandBoneEveryTick) {
  Plus15Rig rig;
  actors::GearLook gear;
  gear[0] = plus15_item(0, 5, 15);
  const engine::Entity hero = rig.hero(gear);
  rig.run(0);
  EXPECT_TRUE(rig.sprites().empty()) << "no tick, nothing";

  // Starts at the beginning of the sequence although the system has run once: a frame without
  // ticks must not have drawn either.
  Draws draws(kSharedRngStart);
  rig.run(2);
  // Each tick adds six sprites: three flares along bone 27, a ground glow on bone 28, a red flare
  // and a spark. Two ticks make twelve.
  ASSERT_EQ(rig.sprites().size(), 12u);
  const std::vector<Sprite>& s = rig.sprites();
  const float t = 300.0f * 40.0f;
  // The time is 300 * 40 = 12000, so a = |sin(24)|, about 0.906, and the glow below is about
  // (0.93, 0.19, 0).
  const float a = std::abs(std::sin(0.002f * t));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s[k].texture, "Effect/flare01.OZJ");
    EXPECT_EQ(s[k].anchor.bone, 27u);
    EXPECT_EQ(s[k].anchor.entity, hero);
    EXPECT_EQ(s[k].anchor.offset, glm::vec3(10.0f * static_cast<float>(k), 0, 0));
    EXPECT_EQ(s[k].colour, glm::vec3(1.0f, 0.6f, 0.0f));
    EXPECT_EQ(s[k].life, 1);
  }
  EXPECT_EQ(s[3].texture, "Effect/Magic_Ground1.OZJ");
  EXPECT_EQ(s[3].anchor.bone, 28u);
  expect_vec(s[3].colour, {0.7f * a + 0.3f, 0.1f * a + 0.1f, 0.0f}, 1e-5f);
  // The four draws must be taken in this order, since each number has its own use; swapping two
  // would change both results.
  const float red = draws.next(), pick = draws.next(), size = draws.next(), angle = draws.next();
  EXPECT_EQ(s[4].texture, "Effect/flareRed.OZJ");
  EXPECT_FLOAT_EQ(s[4].size, 0.36f * red + 0.4f);
  const char* sparks[] = {"Effect/lighting_mega01.OZJ", "Effect/lighting_mega02.OZJ", "Effect/lighting_mega03.OZJ"};
  // The cast cuts down to a whole index: a draw of 0.5 gives 1.5, hence 1, the second texture.
  EXPECT_EQ(s[5].texture, sparks[static_cast<int>(3.0f * pick)]);
  EXPECT_FLOAT_EQ(s[5].size, 0.8f * size + 0.1f);
  EXPECT_FLOAT_EQ(s[5].angle, 360.0f * angle);
  // The spark is placed in the world and stays where it was made, while the flares name the hero's
  // bone as their anchor.
  EXPECT_EQ(s[5].anchor.tag, Anchor::Tag::World);
  EXPECT_EQ(s[5].life, 6);
  EXPECT_EQ(s[5].fade_out, 6.0f);
  const auto bones = bmd::bone_matrices(*rig.model, 0, 0.0f);
  // The expected point is 10 along bone 28's own x axis, taken through the bone's pose and then
  // the hero's transform.
  const glm::vec3 w(rig.world.get<engine::Transform>(hero)->matrix() * bones[28] * glm::vec4(10, 0, 0, 1));
  expect_vec(s[5].pos, w);
  EXPECT_EQ(s[6].texture, "Effect/flare01.OZJ") << "the second tick";
}

TEST(Plus15Gear, FiveShiningArmourPiecesLightNineBladesAndMonstersNone) {
  Plus15Rig rig;
  actors::GearLook gear;
  for (std::size_t s = 2; s <= 6; ++s) gear[s] = plus15_item(static_cast<std::uint8_t>(s + 5), 1, 15);
  rig.hero(gear);
  actors::ActorLook monster{};
  // This state in slot 0 marks an actor that wears no gear look. The loop below starts at slot 1
  // so as not to overwrite it, and the level-15 pieces must still add nothing.
  monster[0].state = actors::kNoLook;
  for (std::size_t s = 1; s <= 6; ++s) monster[s] = {1, static_cast<std::uint8_t>(s + 5), 15, 0, 0};
  rig.actor(monster);
  const std::uint32_t before = shared_rng_state();
  rig.run(1);
  // Nine blades with three sprites each; all of them belong to the hero.
  ASSERT_EQ(rig.sprites().size(), 27u);
  EXPECT_EQ(shared_rng_state(), before) << "armour draws nothing";
  // The sine of 120 is about 0.58, so the first colour is about (0.12, 0.23, 0.58).
  const float b = std::abs(std::sin(0.01f * 300.0f * 40.0f));
  const Sprite& first = rig.sprites()[0];
  EXPECT_EQ(first.anchor.bone, 20u);
  expect_vec(first.colour, {0.2f * b, 0.4f * b, b}, 1e-5f);
  EXPECT_EQ(rig.sprites()[2].texture, "Effect/pin_lights.OZJ");
  EXPECT_EQ(rig.sprites()[2].angle, 90.0f);
}

TEST(Plus15Gear, AFadedCharacterIsNotLitAndDrawsNothing) {
  Plus15Rig rig;
  actors::ActorLook look{};
  look[0] = {5, 0, 15, 0, 0};
  const engine::Entity e = rig.actor(look);
  rig.world.insert(e, assets::Fade{0.005f, 0.0f, 1.0f});
  const std::uint32_t before = shared_rng_state();
  rig.run(1);
  EXPECT_TRUE(rig.sprites().empty());
  // A character that is passed over must leave the shared sequence alone.
  EXPECT_EQ(shared_rng_state(), before);

  rig.world.get_mut<assets::Fade>(e)->current = 0.5f;
  rig.run(1);
  ASSERT_EQ(rig.sprites().size(), 6u);
  EXPECT_EQ(rig.sprites()[0].colour, glm::vec3(0.5f, 0.3f, 0.0f)) << "colours times the opacity";
}

TEST(Plus15Gear, AFullListTakesOnlyWhatFitsButDrawsAllTheSame) {
  Plus15Rig rig;
  actors::GearLook gear;
  gear[0] = plus15_item(0, 5, 15);
  rig.hero(gear);
  // Leaves room for one sprite, so only the first of the sword's six fits.
  rig.sprites().assign(kMostSprites - 1, Sprite{});
  Draws draws(kSharedRngStart);
  draws.skip(4);
  rig.run(1);
  ASSERT_EQ(rig.sprites().size(), kMostSprites);
  EXPECT_EQ(rig.sprites().back().texture, "Effect/flare01.OZJ");
  // The sequence is shared, so the numbers that later users get must not depend on how full the
  // list was.
  EXPECT_EQ(shared_rng_state(), draws.state) << "four draws despite the full list";
}

}  // namespace
}  // namespace orv::effects
