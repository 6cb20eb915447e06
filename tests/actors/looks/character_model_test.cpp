// Building characters on the base model: which part files are read, where hand items sit in the
// hands and on the back, wings and the companion, held effects, the standing action, the missing
// base model, and the attack choice of actors.
#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/character_rebuild.hpp"
#include "effects_core/held.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "net/events.hpp"
#include "items/item_models.hpp"
#include "orv/models/bmd_files.hpp"
#include "triangle_model.hpp"
#include "paths/folders.hpp"
#include "support/log_capture.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace orv::actors {
namespace {

bmd::SharedBmd tiny_model(std::size_t bones, std::uint32_t actions = 1) { return test::triangle_model(bones, actions); }

// Group comes before index here, the other way round from GearSlot's own fields.
GearSlot item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  return GearSlot{index, group, level, 0, 0};
}

class Characters : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder is pointed at a path these tests never fill, so a model is readable only if
    // put() has placed it in the cache. Leaving out a put() is how a test gets an unreadable file.
    setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_actors_no_data").c_str(), 1);
    // The base model needs 48 bones: with 47, attaching an item is refused in a later test.
    put("Player/player.bmd", tiny_model(48));
    for (const char* part : {"Helm", "Armor", "Pant", "Glove", "Boot"}) {
      put(std::string("Player/") + part + "Class01.bmd", tiny_model(1));
    }
  }
  void TearDown() override { unsetenv("ORV_DATA"); }

  // Makes the model file of a path readable.
  bmd::SharedBmd put(const std::string& path, bmd::SharedBmd model) {
    // The key has to be the full path under the data folder, since that is what a read of the
    // relative path looks up. The folder must therefore be set before the first put().
    cache.models.models[(paths::data_dir() / path).string()] = model;
    return model;
  }
  bmd::SharedBmd put_item(std::uint8_t group, std::uint16_t index) {
    const auto row = items::item_model_file(group, index);
    EXPECT_TRUE(row) << int(group) << "/" << index;
    return row ? put(std::string(row->path), tiny_model(1)) : nullptr;
  }
  bmd::SharedBmd file(const std::string& path) { return bmd::read_bmd(cache.models, path); }

  std::optional<assets::Animated> build(const GearLook& gear, bool sheathed = false, std::uint8_t stage = 1) {
    // Each build gets a new parent and leaves earlier characters in the world, so a query after a
    // second build sees both.
    parent = w.spawn();
    engine::Commands cmd = w.commands();
    auto out = spawn_player_model_parts(ctx, cmd, parent, 1, stage, gear, sheathed);
    // The spawn goes through a command buffer; flushing it here lets tests query the world as soon
    // as build() returns.
    w.flush();
    return out;
  }
  static const assets::ModelPart* part_with(const assets::Animated& a, const bmd::SharedBmd& model) {
    // Parts are matched by the identity of the shared model, and the first match wins. Where two
    // parts share a model, as a sword in each hand does, the caller has to collect them itself.
    for (const assets::ModelPart& p : a.parts)
      if (p.model == model) return &p;
    return nullptr;
  }

  engine::World w;
  engine::Entity parent;
  engine::Assets<engine::Mesh> meshes;
  engine::Assets<engine::StandardMaterial> materials;
  engine::Assets<engine::Image> images;
  engine::Assets<assets::AlphaTestMaterial> alpha_tested;
  assets::Cache cache;
  // Built from the members above and initialised in declaration order, so it must stay below them.
  assets::AssetContext ctx{meshes, materials, images, alpha_tested, cache};
};

void expect_near(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

void expect_orthonormal(const glm::mat4& m, const char* what) {
  // The columns must have unit length and stand at right angles, so scale and shear fail. The
  // tolerance leaves room for the rounded literals the placements are compared with; a mirrored
  // matrix would still pass.
  const glm::mat3 r(m);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::length(r[i]), 1.0f, 2e-3f) << what << " column " << i;
    for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(glm::dot(r[i], r[j]), 0.0f, 2e-3f) << what;
  }
}

TEST_F(Characters, ClassPartsBareHeadsUnderOpenHelmsAndStageFiles) {
  const auto helm1 = put_item(7, 1);
  const auto helm2 = put_item(7, 2);
  const auto bare_head = file("Player/HelmClass01.bmd");
  GearLook gear;
  // Helm 2 is an open one, so the head shows beneath it as an extra part; helm 1 further down
  // takes the head's place.
  gear[kHelm] = item(7, 2);
  auto open = build(gear);
  ASSERT_TRUE(open);
  EXPECT_TRUE(part_with(*open, helm2));
  EXPECT_TRUE(part_with(*open, bare_head));
  EXPECT_TRUE(part_with(*open, file("Player/ArmorClass01.bmd")));
  EXPECT_EQ(open->parts.size(), 6u);  // bare head + five body slots

  gear[kHelm] = item(7, 1);
  auto closed = build(gear);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(part_with(*closed, helm1));
  EXPECT_FALSE(part_with(*closed, bare_head));
  EXPECT_EQ(closed->parts.size(), 5u);

  // An item whose model cannot be read leaves its slot empty: no class default instead.
  gear[kArmour] = item(8, 3);
  auto bare = build(gear);
  ASSERT_TRUE(bare);
  EXPECT_FALSE(part_with(*bare, file("Player/ArmorClass01.bmd")));
  // The five parts of the closed helm's build less the armour leave four: helm, pants, gloves and
  // boots.
  EXPECT_EQ(bare->parts.size(), 4u);

  // Stage 2 asks for HelmClass201.bmd, the stage digit before the two-digit class, and falls back
  // to the plain class file while that cannot be read. The same call gives the stage file once it
  // is put in the cache.
  EXPECT_EQ(format_part_path(ctx, "Helm", 1, 2), "Player/HelmClass01.bmd");
  put("Player/HelmClass201.bmd", tiny_model(1));
  EXPECT_EQ(format_part_path(ctx, "Helm", 1, 2), "Player/HelmClass201.bmd");
  EXPECT_EQ(format_part_path(ctx, "Helm", 1, 1), "Player/HelmClass01.bmd");
  // The plain class path is returned without a check that it can be read: no file for class 12 was
  // put.
  EXPECT_EQ(format_part_path(ctx, "Boot", 12, 1), "Player/BootClass12.bmd");

  // A class without part files, wearing item kinds the model table does not know, is built
  // quietly: the body has nothing, and the unknown items draw as nothing.
  orv::test::LogCapture log;
  GearLook unknown;
  unknown[kRightHand] = item(0, 510);
  unknown[kArmour] = item(8, 510);
  parent = w.spawn();
  engine::Commands cmd = w.commands();
  const auto quiet = spawn_player_model_parts(ctx, cmd, parent, 9, 1, unknown, false);
  w.flush();
  // A body without parts is still a result, unlike a missing base model, which gives none.
  ASSERT_TRUE(quiet);
  EXPECT_TRUE(quiet->parts.empty());
  EXPECT_EQ(log.count("has no model"), 0);
  EXPECT_EQ(log.count("has no part models"), 0);
}

TEST_F(Characters, HandItemsInTheHandsOrOnTheBack) {
  const auto right_sword = put_item(0, 1);
  GearLook gear;
  gear[kRightHand] = item(0, 1);
  gear[kLeftHand] = item(0, 1);
  auto drawn = build(gear);
  ASSERT_TRUE(drawn);
  // Both hands hold the same item and share one model, so the parts are gathered in build order:
  // right hand first, then left.
  std::vector<const assets::ModelPart*> swords;
  for (const auto& p : drawn->parts)
    if (p.model == right_sword) swords.push_back(&p);
  ASSERT_EQ(swords.size(), 2u);
  EXPECT_EQ(swords[0]->link->bone, kRightHandBone);
  EXPECT_EQ(swords[1]->link->bone, kLeftHandBone);
  // An item drawn in the hand follows the hand's bone with no offset of its own.
  EXPECT_EQ(swords[0]->link->offset, glm::mat4(1.0f));

  // Sheathed: both on the back; the left one turned and moved once more.
  const HandPlacement right = hand_placement(item(0, 1), kRightHand, true);
  const HandPlacement left = hand_placement(item(0, 1), kLeftHand, true);
  EXPECT_EQ(right.bone, kBackBone);
  EXPECT_EQ(left.bone, kBackBone);
  expect_near(glm::vec3(right.offset[3]), {-20, 5, 40}, "right sword");
  const glm::mat3 m1 = glm::mat3_cast(glm::quat(0.57923f, 0.40558f, 0.40558f, 0.57923f));
  // glm takes these as columns. The extra turn is multiplied on the right of the shared rotation,
  // so it acts in the sword's own turned frame; swapping the factors would give another pose.
  const glm::mat3 turn(glm::vec3(0.087156f, -0.996195f, 0.0f), glm::vec3(-0.816035f, -0.071394f, 0.573576f),
                       glm::vec3(-0.571394f, -0.049990f, -0.819152f));
  const glm::mat3 m2 = m1 * turn;
  // The left sword starts from the right one's place (-20, 5, 40) and then moves by (0, 10, -30)
  // along its already turned axes, which is why that step goes through m2 instead of being added
  // directly.
  expect_near(glm::vec3(left.offset[3]), glm::vec3(-20, 5, 40) + m2 * glm::vec3(0, 10, -30), "left sword");
  expect_near(glm::mat3(left.offset)[0], m2[0], "left sword rotation");
  expect_orthonormal(right.offset, "right sword");
  expect_orthonormal(left.offset, "left sword");

  // A shield keeps its row; ammunition is on the back even when drawn.
  const HandPlacement shield = hand_placement(item(6, 2), kLeftHand, true);
  expect_near(glm::vec3(shield.offset[3]), {-10, 0, 0}, "shield");
  // Although it hangs from the left hand's slot, the shield has the plain rotation m1 and not the
  // left sword's further turn.
  expect_near(glm::mat3(shield.offset)[0], m1[0], "shield rotation");
  for (std::size_t hand : {std::size_t{kRightHand}, std::size_t{kLeftHand}}) {
    const HandPlacement arrows = hand_placement(item(4, 15), hand, false);
    EXPECT_EQ(arrows.bone, kBackBone);
  }
  expect_near(glm::vec3(hand_placement(item(4, 7), kRightHand, false).offset[3]), {-10, 5, 10}, "bolts");
  expect_near(glm::vec3(hand_placement(item(4, 20), kLeftHand, true).offset[3]), {-5, 20, 0}, "bow 20, no turn");
  expect_near(glm::vec3(hand_placement(item(6, 15), kLeftHand, true).offset[3]), {-28, 0, -25}, "shield 15");
  expect_near(glm::vec3(hand_placement(item(5, 9), kRightHand, true).offset[3]), {-10, 5, -10}, "staff 9");
}

TEST_F(Characters, RavenPetsWingsAndHeldEffects) {
  const auto raven = put_item(13, 5);
  const auto wings = put_item(12, 0);
  const auto helper = put("Player/Helper02.bmd", tiny_model(1));
  const auto glowing = put_item(0, 5);
  GearLook gear;
  // Level 9 is given so that the held effect checked below has a level to carry over.
  gear[kRightHand] = item(0, 5, 9);
  gear[kLeftHand] = item(13, 5);
  gear[kWings] = item(12, 0);
  gear[kPet] = item(13, 1);
  auto a = build(gear);
  ASSERT_TRUE(a);
  // The raven sits in the left-hand slot and its model is readable, but it must not become a part
  // of the body.
  EXPECT_FALSE(part_with(*a, raven));
  const auto* wing = part_with(*a, wings);
  ASSERT_TRUE(wing);
  EXPECT_EQ(wing->link->bone, kBackBone);
  EXPECT_TRUE(wing->own_skeleton);
  expect_near(glm::vec3(wing->link->offset[3]), {0, 0, 15}, "wings");
  const auto* pet = part_with(*a, helper);
  ASSERT_TRUE(pet);
  EXPECT_EQ(pet->link->bone, kPetBone);
  EXPECT_TRUE(pet->own_skeleton);
  expect_near(glm::vec3(pet->link->offset[3]), {20, 0, 0}, "companion");
  // Wings and the companion move with skeletons of their own, while a weapon simply follows the
  // hand.
  EXPECT_FALSE(part_with(*a, glowing)->own_skeleton);

  // The glowing sword's held effect: one child with the item and its placement, listed with the model.
  std::vector<const effects::Held*> held;
  for (auto [e, h] : w.query<const effects::Held>()) {
    // These pointers lead into the world's own components, so they are read before the next build
    // adds more entities.
    held.push_back(&h);
    // The effect has to be in the model's entity list, because a rebuild despawns the entities
    // listed there; one left out would outlive the item it belongs to.
    EXPECT_NE(std::find(a->entities.begin(), a->entities.end(), e), a->entities.end());
  }
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0]->bone, kRightHandBone);
  EXPECT_EQ(held[0]->group, 0);
  EXPECT_EQ(held[0]->index, 5);
  EXPECT_EQ(held[0]->level, 9);
  EXPECT_EQ(held[0]->item_bones.size(), 1u);

  // Any other companion adds nothing.
  gear[kPet] = item(13, 0);
  auto other = build(gear);
  ASSERT_TRUE(other);
  EXPECT_FALSE(part_with(*other, helper));

  // Built characters stand: action 1 at 7 keys a second, looping, blending from the first pose.
  EXPECT_EQ(a->action, kStandAction);
  EXPECT_EQ(a->speed, 7.0f);
  EXPECT_TRUE(a->looping);
  ASSERT_TRUE(a->blend);
  EXPECT_EQ(a->blend->from_action, 0u);
}

TEST_F(Characters, NoBaseModelNoCharacter) {
  // A null entry stands for a file that could not be read, and it replaces the model put by SetUp.
  cache.models.models[(paths::data_dir() / "Player/player.bmd").string()] = nullptr;
  GearLook gear;
  gear[kRightHand] = item(0, 5);
  put_item(0, 5);
  EXPECT_FALSE(build(gear));
  std::size_t held = 0;
  for ([[maybe_unused]] auto [e, h] : w.query<const effects::Held>()) held += 1;
  // The sword is of the kind that got a held effect in the test before, so a count of zero shows
  // that nothing is left behind when the build gives up.
  EXPECT_EQ(held, 0u);
}

TEST_F(Characters, ItemsHungOnAnotherModelsBone) {
  put_item(12, 0);
  const auto carrier = tiny_model(20);
  // The item's group 12 and its index 0 stand apart in this call, with the scale 1.3 just before
  // the index. The carrier has 20 bones, 0 to 19, so 19 is the last valid one.
  const auto part = attach_item_to_bone(ctx, *carrier, 19, {0, 26, -24}, 12, 22.0f, 1.3f, 0);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->link->bone, 19u);
  // The length of a rotation column is the scale, since an unscaled rotation has columns of length
  // 1.
  EXPECT_NEAR(glm::length(glm::vec3(part->link->offset[0])), 1.3f, 1e-4f);
  EXPECT_FALSE(attach_item_to_bone(ctx, *carrier, 20, {}, 12, 0.0f, 1.0f, 0));  // not a bone of the carrier
  EXPECT_FALSE(attach_item_to_bone(ctx, *carrier, 1, {}, 12, 0.0f, 1.0f, 1));   // no model file
  put("Player/player.bmd", tiny_model(47));
  // Clearing drops every model put so far, so the wings must be put again as well; without them
  // the refusal below could come from the missing item instead of the small base model.
  cache.models.models.clear();
  put("Player/player.bmd", tiny_model(47));
  put_item(12, 0);
  EXPECT_FALSE(attach_item_to_bone(ctx, *carrier, 19, {}, 12, 0.0f, 1.0f, 0));  // base model too small
}

TEST(AttackChoice, MonstersAlternateUnlessDressedAndCharactersSwingByGear) {
  Actor monster;
  monster.kind = ActorKind::Monster;
  monster.class_number = 3;
  monster.attack = {3, 9.0f, 0};
  const assets::Animated model;
  std::vector<std::uint64_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(next_attack_action(monster, model, nullptr).first);
  // The attack count picks the action: 3 when it is a multiple of three, the following action 4
  // for the two counts after that.
  EXPECT_EQ(got, (std::vector<std::uint64_t>{3, 4, 4, 3, 4, 4}));
  EXPECT_EQ(monster.attack_count, 6u);
  monster.player_look = true;
  EXPECT_EQ(next_attack_action(monster, model, nullptr).first, 3u);
  EXPECT_EQ(next_attack_action(monster, model, nullptr).second, 9.0f);

  Actor player;
  player.kind = ActorKind::Player;
  player.body = 1;
  // Both hands hold one-handed swords, group 0 with index 1 and 2, so the swings follow the same
  // 39, 41, 40, 42 rotation as the gear rule.
  player.look[0] = LookSlot{1, 0, 0, 0, 0};
  player.look[1] = LookSlot{2, 0, 0, 0, 0};
  player.attack_speed = 600;
  // A player's stored pair is not used for the swing: action and speed come from the gear and the
  // attack speed of 600, so neither 0 nor 5.0 may turn up.
  player.attack = {0, 5.0f, 0};
  std::vector<std::uint64_t> swings;
  for (int i = 0; i < 4; ++i) {
    const auto [action, speed] = next_attack_action(player, model, nullptr);
    swings.push_back(action);
    EXPECT_FLOAT_EQ(speed, *action_speed(action, 600, 0));
  }
  EXPECT_EQ(swings, (std::vector<std::uint64_t>{39, 41, 40, 42}));

  Actors actors;
  const engine::Entity hero = engine::Entity{7, 0};
  actors.by_index[3] = engine::Entity{9, 0};
  // 512 has no entry in the table and is answered with the hero, while 4, just as absent, gives
  // nothing.
  EXPECT_EQ(actor_entity_by_index(hero, actors, 512), hero);
  EXPECT_EQ(actor_entity_by_index(hero, actors, 3), (engine::Entity{9, 0}));
  EXPECT_FALSE(actor_entity_by_index(hero, actors, 4));
}

}  // namespace
}  // namespace orv::actors

namespace orv::actors {
namespace {

terrain::Terrain flat_terrain(float height) {
  terrain::Terrain t;
  // One height and one attribute per tile of a 256 x 256 map; attribute 0 leaves the whole map
  // without a safe tile.
  t.heights.assign(256 * 256, height);
  t.attributes.assign(256 * 256, 0);
  return t;
}

TEST(StopWalk, SnapsGlidesOrJumpsToTheWalksEnd) {
  const terrain::Terrain ground = flat_terrain(40.0f);
  {  // standing on its tile already: only the ground position snaps
    Actor a;
    a.tile = {10, 20};
    // A tile's centre is tile x 100 + 50, so (10, 20) is (1050, 2050). The offsets 0.4 and 0.3
    // give a distance of 0.5, here in world units.
    engine::Transform tf{{1050.4f, 2050.3f, 7.0f}};
    const auto [moved, d] = stop_walk_here(a, tf, ground, false);
    EXPECT_FALSE(moved);
    EXPECT_NEAR(d, 0.5f, 1e-3f);
    // The height stays at 7 although the ground is at 40: a snap moves x and y only.
    EXPECT_EQ(tf.translation, glm::vec3(1050.0f, 2050.0f, 7.0f));
  }
  {  // a short way left: glides to the last tile of its path
    Actor a;
    a.tile = {10, 20};
    a.path = {{11, 20}, {12, 20}};
    engine::Transform tf{{1050.0f, 2050.0f, 7.0f}};
    const auto [moved, d] = stop_walk_here(a, tf, ground, false);
    EXPECT_TRUE(moved);
    // From x 1050 to the centre of tile 12 at 1250 is 200 units, reported as 2.0 tiles.
    EXPECT_NEAR(d, 2.0f, 1e-4f);
    EXPECT_EQ(a.tile, (Tile{12, 20}));
    EXPECT_TRUE(a.path.empty());
    EXPECT_EQ(a.glide, 0.6f);
    // The tile changes at once but the transform does not; the way that is left is handed to the
    // glide.
    EXPECT_EQ(tf.translation.x, 1050.0f);
  }
  {  // 6 tiles or more, or a trap: put there at the ground's height
    Actor a;
    a.tile = {10, 20};
    // Tile 16 is 6 tiles from tile 10, the shortest way that jumps instead of gliding.
    a.path = {{16, 20}};
    engine::Transform tf{{1050.0f, 2050.0f, 7.0f}};
    EXPECT_TRUE(stop_walk_here(a, tf, ground, false).first);
    EXPECT_EQ(tf.translation, glm::vec3(1650.0f, 2050.0f, 40.0f));
    EXPECT_EQ(a.glide, 0.0f);
    Actor trap;
    trap.class_number = 100;
    trap.tile = {3, 3};
    // The trap is only 50 units off its centre on each axis, far less than 6 tiles, yet it jumps
    // to (350, 350) and takes the ground's height.
    engine::Transform at{{300.0f, 300.0f, 0.0f}};
    EXPECT_TRUE(stop_walk_here(trap, at, ground, false).first);
    EXPECT_EQ(at.translation, glm::vec3(350.0f, 350.0f, 40.0f));
  }
}

TEST(Volley, ThreeArrowsOrFourForTheBowsThatShootFour) {
  GearLook gear;
  auto angles = [&](glm::vec3 to) {
    std::vector<float> out;
    // Directions are turned into degrees from the +x axis, and the differing heights of the two
    // points do not count.
    for (glm::vec2 d : volley_directions(gear, {0, 0, 5}, to)) out.push_back(glm::degrees(std::atan2(d.y, d.x)));
    return out;
  };
  const std::vector<float> three = angles({100, 0, 50});
  ASSERT_EQ(three.size(), 3u);
  EXPECT_NEAR(three[0], -15.0f, 1e-3f);
  EXPECT_NEAR(three[1], 0.0f, 1e-3f);
  EXPECT_NEAR(three[2], 15.0f, 1e-3f);
  gear[kLeftHand] = GearSlot{22, 4, 0, 0, 0};
  // Two points with the same x and y have no direction between them, so a fixed one must take
  // over; normalising a zero vector would give values that are not numbers.
  const std::vector<float> four = angles({0, 0, 5});  // the same point: toward +y
  ASSERT_EQ(four.size(), 4u);
  // The four run downwards, from 95 to 75 degrees, while the three above run upwards from -15 to
  // 15.
  EXPECT_NEAR(four[0], 95.0f, 1e-3f);
  EXPECT_NEAR(four[3], 75.0f, 1e-3f);
}

TEST_F(Characters, RebuildingAfterALookChangeKeepsTheActionAndTakesTheMapsSet) {
  put_item(0, 1);
  put_item(4, 19);
  terrain::Terrain ground = flat_terrain(0.0f);
  // Tiles are stored row by row, x + 256 x y, so this is the tile (5, 6) the actor stands on.
  ground.attributes[5 + 256 * 6] = 1;  // a safe tile
  Actor actor;
  actor.kind = ActorKind::Player;
  actor.body = 3;
  actor.tile = {5, 6};
  actor.look[kRightHand] = LookSlot{1, 0, 0, 0, 0};
  actor.look[kWings] = LookSlot{0, 12, 0, 0, 0};
  parent = w.spawn();
  assets::Animated model;
  {
    engine::Commands cmd = w.commands();
    model = *spawn_player_model_parts(ctx, cmd, parent, 3, 1, gear_of(actor.look), false);
  }
  w.flush();
  // The list is copied first, because the rebuild replaces it with the new entities.
  const std::vector<engine::Entity> old = model.entities;
  // A freshly built character stands with action 1, so these values can only be found afterwards
  // if the rebuild carries them over.
  model.action = 15;
  model.frame = 3.5f;
  model.speed = 8.25f;
  {
    engine::Commands cmd = w.commands();
    rebuild_player_parts(ctx, cmd, ground, 0, parent, actor, model, false);
  }
  w.flush();
  for (engine::Entity e : old) EXPECT_FALSE(w.alive(e));
  EXPECT_TRUE(actor.on_safe_tile);
  EXPECT_TRUE(actor.weapons_on_back);
  EXPECT_EQ(model.action, 15u);
  EXPECT_EQ(model.frame, 3.5f);
  // No model was put for the wings, so the sword is the only part with a link.
  const auto sword = std::find_if(model.parts.begin(), model.parts.end(), [](const auto& p) { return p.link.has_value(); });
  ASSERT_NE(sword, model.parts.end());
  EXPECT_EQ(sword->link->bone, kBackBone);
  // Peaceful on a safe tile: the foot set of class 3 (plain), the die pair.
  EXPECT_EQ(actor.idle.action, 2u);
  EXPECT_EQ(actor.die.action, 231u);
  EXPECT_EQ(actor.die.speed, 11.25f);

  // On a castle map the costume's weapon replaces the sword, in the hand.
  {
    engine::Commands cmd = w.commands();
    // The tile is still safe, but on map 18 the weapon stays in the hand, so the map outweighs the
    // tile.
    rebuild_player_parts(ctx, cmd, ground, 18, parent, actor, model, false);
  }
  w.flush();
  EXPECT_FALSE(actor.weapons_on_back);
  std::size_t linked = 0;
  for (const auto& p : model.parts) {
    // Body parts have no link, so what is counted here hangs from a bone.
    if (!p.link) continue;
    ++linked;
    EXPECT_EQ(p.link->bone, kRightHandBone);
    EXPECT_EQ(p.model, file(std::string(items::item_model_file(4, 19)->path)));
  }
  EXPECT_EQ(linked, 1u);

  // An actor drawn as a monster is left alone.
  actor.look[0].state = kNoLook;
  // A rebuild would fill the idle pair again, so finding it still zero shows that the actor was
  // left untouched.
  actor.idle = {};
  {
    engine::Commands cmd = w.commands();
    rebuild_player_parts(ctx, cmd, ground, 0, parent, actor, model, false);
  }
  EXPECT_EQ(actor.idle.action, 0u);
}

}  // namespace
}  // namespace orv::actors

namespace orv::actors {
namespace {

TEST(GearBlocks, CharacterRecordsGiveLevelsSlotsAndCompanionBits) {
  net::Gear pieces{};
  // The record holds the level in coded form, 31 for level 15 and 3 for level 1, so it must be
  // converted before it is compared with a gear level. The index keeps its full 16 bits.
  pieces[0] = net::GearPiece{0x0A05, 2, 31, 0, 1};  // level 15, highlighted
  pieces[2] = net::GearPiece{3, 7, 3, 0, 0};        // level 1
  pieces[8] = net::GearPiece{0x25, 4, 0, 7, 0};     // the companion's bits
  const GearLook gear = gear_of(pieces);
  EXPECT_EQ(gear[kRightHand], (GearSlot{0x0A05, 2, 15, 0, 1}));
  EXPECT_EQ(gear[kHelm], (GearSlot{3, 7, 1, 0, 0}));
  // The fourth field passes through unchanged, as the companion's bits are needed later just as
  // they came.
  EXPECT_EQ(gear[kPet], (GearSlot{0x25, 4, 0, 7, 0}));
  EXPECT_FALSE(gear[kLeftHand].present());
}

// Every caller names one of the nine slots: a tenth is a broken caller, and the program ends.
TEST(GearSlotLookDeathTest, ASlotBeyondTheNineEndsTheProgram) {
  GearLook worn;
  for (GearSlot& slot : worn.slots) slot = GearSlot{1, 0, 9, 0, 1};
  // Slots count from 0, so 8 is the last of the nine.
  EXPECT_TRUE(gear_slot_look(worn, 8).item);
  // The failing call runs in a child process and its error output is matched against this text, so
  // the message in the code and the one here must change together.
  EXPECT_DEATH(gear_slot_look(worn, 9), "gear slot 9 does not exist");
}

TEST_F(Characters, TheRightHandItemHidesAndShowsAlone) {
  const auto sword = put_item(0, 1);
  const auto shield = put_item(6, 1);
  GearLook gear;
  gear[kRightHand] = item(0, 1);
  gear[kLeftHand] = item(6, 1);
  auto model = build(gear);
  ASSERT_TRUE(model);
  auto visibility_of = [&](const bmd::SharedBmd& part_model) {
    const assets::ModelPart* p = part_with(*model, part_model);
    EXPECT_TRUE(p && p->display[0]);
    // The entity is found by the mesh handle it draws, so this relies on sword and shield having a
    // handle each.
    for (auto [e, mesh, vis] : w.query<const engine::Mesh3d, const engine::Visibility>())
      if (p && p->display[0] && mesh.mesh == *p->display[0]) return vis;
    ADD_FAILURE() << "no entity draws the part";
    return engine::Visibility::Inherited;
  };
  show_right_hand_item(w, *model, false);
  EXPECT_EQ(visibility_of(sword), engine::Visibility::Hidden);
  EXPECT_EQ(visibility_of(shield), engine::Visibility::Inherited);
  show_right_hand_item(w, *model, true);
  // Showing the item puts it back to Inherited and does not force it visible, so it still
  // disappears along with a hidden parent.
  EXPECT_EQ(visibility_of(sword), engine::Visibility::Inherited);
}

}  // namespace
}  // namespace orv::actors
