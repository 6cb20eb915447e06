// The hero's model: spawned once, built on the map from the worn items, rebuilt when the safe zone
// moves the weapons, the map refuses a mount or a ring transforms it, and left alone otherwise.
#include "actors/looks/character_model.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/transform.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_messages.hpp"
#include "items/item_models.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "player/hero_model.hpp"
#include "player_core/gm_skin.hpp"
#include "player_core/hero_control.hpp"
#include "player_fixture.hpp"

#include <gtest/gtest.h>

namespace orv::player {
namespace {

// Only the group, index and level are set here, so the item's other fields keep the defaults of
// items::Item. The rules under test pick a model or a refusal from the group and index, as with
// 13/4 for a mount.
items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  items::Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  return it;
}

// Fixture with one hero and an empty inventory but no map, so a test can check what happens before
// a map exists. The other tests call on_map() first, since safe_here() needs the TerrainMap
// resource. The entity in root serves as the map root for each map a test puts in.
class HeroModel : public test::HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    root = w.spawn();
    // The flush has to follow the spawn: hero() dereferences the single Player it finds, so the
    // entity must be in the world by then.
    spawn_hero(w);
    w.flush();
    w.init_resource<inventory::Inventory>();
  }
  // Replaces the whole TerrainMap, so attributes set through safe_here() are lost and have to be
  // set again after a change of map.
  void on_map(std::uint16_t number) { w.insert_resource(test::flat_map(number, root)); }
  // Stores a small model under the item's file path before the item goes into its slot, so the
  // next frame() can build that part. An item without a row in the model table is still worn, just
  // without a file. The slot is written directly, with no item message involved.
  void wear(std::size_t slot, items::Item it) {
    if (const auto row = items::item_model_file(it.group, it.index)) put(std::string(row->path), test::triangle_model(1));
    w.resource_mut<inventory::Inventory>().items[slot] = it;
  }
  // One frame of the hero's model: own_model() decides and builds, follow_hero_parts() then brings
  // the attached things along, and the flush applies what both queued. Tests look at the result
  // only after this.
  void frame() {
    own_model(w);
    follow_hero_parts(w);
    w.flush();
  }
  engine::Entity hero() { return std::get<0>(*w.single<const Player>()); }
  HeroLook& look() { return *w.get_mut<HeroLook>(hero()); }
  const assets::Animated* model() { return w.get<assets::Animated>(hero()); }
  // The bone the part of an item's model hangs on, if the model has that part.
  std::optional<std::size_t> bone_of(std::uint8_t group, std::uint16_t index) {
    // An empty result has three causes: no row in the table, no model built yet, or no linked part
    // with this file. The file is read through the same cache the fixture uses, so it can be
    // compared with the part's own model.
    const auto row = items::item_model_file(group, index);
    if (!row || !model()) return std::nullopt;
    const auto file = bmd::read_bmd(cache().models, std::string(row->path));
    for (const assets::ModelPart& p : model()->parts)
      if (p.model == file && p.link) return p.link->bone;
    return std::nullopt;
  }
  void safe_here(bool safe) {
    auto& attributes = w.resource_mut<world::TerrainMap>().terrain.attributes;
    // The attributes are a row-major grid 256 tiles wide, so tile (138, 124) sits at 138 + 256 *
    // 124 = 31882. That is the tile the hero is spawned on. The whole byte is overwritten, so any
    // other flag on that tile goes too.
    attributes[138 + 256 * 124] = safe ? 1 : 0;
  }
  std::size_t skins() {
    std::size_t n = 0;
    for (auto [e, skin] : w.query<const HeroSkin>()) {
      (void)e;
      (void)skin;
      ++n;
    }
    return n;
  }

  engine::Entity root;
};

TEST_F(HeroModel, SpawnedOnceAndDressedOnceTheMapIsThere) {
  // SetUp() has already spawned a hero; this second call must leave the count at one, because
  // hero() relies on there being a single Player.
  spawn_hero(w);
  w.flush();
  std::size_t heroes = 0;
  for (auto [e, p] : w.query<const Player>()) {
    (void)e;
    (void)p;
    ++heroes;
  }
  EXPECT_EQ(heroes, 1u);
  const engine::Transform start = *w.get<engine::Transform>(hero());
  // The centre of tile (138, 124) at 100 units a tile: (138 + 0.5) * 100 = 13850 and (124 + 0.5) *
  // 100 = 12450.
  EXPECT_EQ(start.translation.x, 13850.0f);
  EXPECT_EQ(start.translation.y, 12450.0f);

  frame();  // no map yet: nothing built
  EXPECT_EQ(model(), nullptr);

  on_map(0);
  frame();
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(w.get<engine::ChildOf>(hero())->parent, root);
  EXPECT_EQ(w.get<engine::Transform>(hero())->scale.x, 0.9f);
  EXPECT_EQ(model()->action, actors::kStandAction) << "a fresh model stands";
  // Copied, not referenced, because the next frame may replace the list. A rebuild would spawn
  // other entities, so an equal list shows that the model was kept.
  const std::vector<engine::Entity> first = model()->entities;
  ASSERT_FALSE(first.empty());
  frame();
  EXPECT_EQ(model()->entities, first) << "an unchanged frame keeps the model";
}

TEST_F(HeroModel, WeaponsSlungInTheSafeZoneAndHeldOutsideIt) {
  on_map(0);
  wear(0, item(0, 3));
  safe_here(true);
  frame();
  EXPECT_TRUE(w.get<Player>(hero())->in_safe_zone);
  EXPECT_FALSE(look().weapons_in_hand);
  EXPECT_EQ(bone_of(0, 3), actors::kBackBone);
  ASSERT_TRUE(look().worn[0]);
  EXPECT_TRUE(look().worn[0]->is(0, 3));

  safe_here(false);  // stepping out: in the hands at once
  frame();
  EXPECT_TRUE(look().weapons_in_hand);
  EXPECT_EQ(bone_of(0, 3), actors::kRightHandBone);
}

TEST_F(HeroModel, TheServersInventoryListDressesTheHeroAndItsRules) {
  on_map(0);
  const items::Item sword = item(0, 3, 7), mount = item(13, 3);
  // wear() is bypassed here so that the items arrive by message, which means their model files
  // must be supplied by hand.
  for (const items::Item& it : {sword, mount})
    if (const auto row = items::item_model_file(it.group, it.index)) put(std::string(row->path), test::triangle_model(1));
  // Slot 0 is the right-hand weapon and slot 8 the mount. The sword's level 7 has to come through
  // into the WornItem checked below.
  inventory::apply_item_change(w.resource_mut<inventory::Inventory>(),
                               inventory::NewItemList{{{0, sword}, {8, mount}, {20, item(14, 3)}}});
  frame();
  ASSERT_TRUE(look().worn[0]);
  EXPECT_EQ(*look().worn[0], (WornItem{0, 3, 7, 0}));
  ASSERT_TRUE(look().worn[8]);
  EXPECT_TRUE(look().worn[8]->is(13, 3));
  EXPECT_TRUE(bone_of(0, 3)) << "the sword is part of the model";
  // The worn items are held twice: HeroLook has them for drawing, Player for the rules. Both must
  // follow the inventory, on putting on and on taking off.
  const Player& state = *w.get<Player>(hero());
  EXPECT_TRUE(state.worn[8].holds(13, 3)) << "the mount rules read the worn slots";
  EXPECT_TRUE(state.worn[0].holds(0, 3));
  EXPECT_TRUE(state.worn[1].empty());

  inventory::apply_item_change(w.resource_mut<inventory::Inventory>(), inventory::RemoveSlot{8});
  frame();
  EXPECT_FALSE(look().worn[8]);
  EXPECT_TRUE(w.get<Player>(hero())->worn[8].empty());
}

TEST_F(HeroModel, MountRefusedInTheCastleAndCastleOutfit) {
  on_map(0);
  wear(8, item(13, 4));
  wear(0, item(0, 3));
  frame();
  ASSERT_TRUE(look().worn[8]);
  EXPECT_FALSE(look().mount_refusal_logged);

  on_map(18);
  // The castle's staff is never in the inventory, so wear() has not supplied its model; without
  // this file there would be no part for bone_of() to find.
  put(std::string(items::item_model_file(5, 5)->path), test::triangle_model(1));
  frame();
  EXPECT_FALSE(look().worn[8]) << "mount 13/4 is not ridden in the castle";
  EXPECT_TRUE(look().mount_refusal_logged);
  EXPECT_TRUE(look().weapons_in_hand);
  EXPECT_EQ(bone_of(5, 5), actors::kRightHandBone) << "a class-1 hero wields the castle's staff";
  EXPECT_FALSE(bone_of(0, 3)) << "its own weapon is put away";

  on_map(0);
  frame();
  ASSERT_TRUE(look().worn[8]) << "leaving the castle brings the mount back";
  EXPECT_FALSE(look().mount_refusal_logged);
  EXPECT_TRUE(bone_of(0, 3));
}

TEST_F(HeroModel, ShapeshiftRingShowsTheMonsterAndFollowsTheHero) {
  on_map(0);
  const auto info = monsters::monster_info(2);
  ASSERT_TRUE(info);
  put(std::string(info->model), test::triangle_model(2, 7));
  wear(7, item(12, 0));
  // Slot 11 holds a ring. Its level picks the monster: level 0 gives monster 2 here, while level 5
  // gives 41 in RefusalLoggedOncePerStay.
  w.resource_mut<inventory::Inventory>().items[11] = item(13, 10, 0);
  frame();
  EXPECT_EQ(look().monster, 2);
  EXPECT_FALSE(look().worn[7]) << "a transformation empties the wings";
  EXPECT_EQ(skins(), 1u);
  frame();  // the skin plays the counterpart of the hero's standing action
  for (auto [e, skin, body] : w.query<const HeroSkin, const assets::Animated>()) {
    (void)e;
    EXPECT_EQ(skin.monster, 2);
    EXPECT_EQ(body.action, 0u) << "a looping stand is slot 0";
    EXPECT_FLOAT_EQ(body.speed, 25.0f * monsters::monster_action_speeds(info->model)[0]);
  }

  // Only the ring leaves the inventory. The wings stayed in slot 7 all along and were merely
  // masked, so they return without being put on again.
  w.resource_mut<inventory::Inventory>().items.erase(11);
  frame();
  EXPECT_FALSE(look().monster);
  EXPECT_EQ(skins(), 0u);
  EXPECT_TRUE(look().worn[7]);
}

TEST_F(HeroModel, AGameMastersSkinDrawsTheHeroAsThatMonsterUntilItIsCleared) {
  on_map(0);
  const auto info = monsters::monster_info(2);
  ASSERT_TRUE(info);
  put(std::string(info->model), test::triangle_model(2, 7));
  w.insert_resource(gm::Skin{2});
  frame();
  EXPECT_EQ(look().monster, 2) << "no ring: the skin alone transforms the hero";
  EXPECT_EQ(skins(), 1u);

  // The resource stays in the world with no monster in it, and that alone must end the
  // transformation.
  w.resource_mut<gm::Skin>().monster.reset();
  frame();
  EXPECT_FALSE(look().monster);
  EXPECT_EQ(skins(), 0u);
}

// The flag is passed in and out of decide_worn(): a refusal on map 7 sets it, a second refusal
// leaves it set, and a map that allows the mount clears it, so that the next stay can log anew.
TEST(HeroWornRules, RefusalLoggedOncePerStay) {
  Worn worn{};
  worn[kWornMount] = WornItem{13, 2};
  bool logged = false;
  EXPECT_FALSE(decide_worn(worn, std::nullopt, std::nullopt, std::nullopt, 7, logged).worn[kWornMount]);
  EXPECT_TRUE(logged);
  EXPECT_FALSE(decide_worn(worn, std::nullopt, std::nullopt, std::nullopt, 7, logged).worn[kWornMount]);
  EXPECT_TRUE(decide_worn(worn, std::nullopt, std::nullopt, std::nullopt, 0, logged).worn[kWornMount]);
  EXPECT_FALSE(logged);
  // On map 0 the mount itself is allowed, so here it is the transformation that empties the slot.
  const auto ringed = decide_worn(worn, std::nullopt, WornItem{13, 10, 5}, std::nullopt, 0, logged);
  EXPECT_EQ(ringed.monster, 41);
  EXPECT_FALSE(ringed.worn[kWornMount]);
}

TEST(HeroPartHeights, BoneAndPlacementCarryThePart) {
  auto carrier = test::triangle_model(3);
  std::vector<glm::mat4> bones(3, glm::mat4(1.0f));
  // glm matrices are stored by column, so index 3 is the translation.
  bones[2][3] = glm::vec4(0.0f, 0.0f, 100.0f, 1.0f);  // bone 2 sits 100 up
  assets::ModelPart part;
  part.model = test::triangle_model(1, 1, 50.0f);
  glm::mat4 place(1.0f);
  place[3] = glm::vec4(0.0f, 0.0f, 10.0f, 1.0f);
  part.link = assets::PartLink{2, place};
  const auto h = part_height_range(bones, 0.5f, part);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->bone, 2u);
  // The bone's 100 and the placement's 10 add up before the scale is applied: (100 + 10 + 0) * 0.5
  // = 55 for the lowest point and (100 + 10 + 50) * 0.5 = 80 for the highest.
  EXPECT_FLOAT_EQ(h->lowest, 55.0f);
  EXPECT_FLOAT_EQ(h->highest, 80.0f);
  // With three bones the valid indices are 0 to 2, so 3 is the first one out of range and must
  // yield nothing instead of reading past the end.
  part.link->bone = 3;
  EXPECT_FALSE(part_height_range(bones, 1.0f, part)) << "a bone the carrier lacks";
  part.link.reset();
  EXPECT_FALSE(part_height_range(bones, 1.0f, part));
  (void)carrier;
}

}  // namespace
}  // namespace orv::player
