// Monsters armed with glowing weapons: which hands are armed, the Held children a newly shown
// monster gets (once), and the monsters that get none.
#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "effects/model_files.hpp"
#include "effects/monsters/monster_items.hpp"
#include "effects_core/held.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "items/item_models.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orv::effects {
namespace {

using monsters::HeldItem;
using monsters::HeldItems;

// Each case is run through monster_hands_to_arm and only the bones are compared, in order. The
// first item belongs to bone 33 and the second to bone 42, so a first hand that stays bare and a
// second that glows must give {42}, while two glowing hands must give 33 before 42.
TEST(MonsterItems, ArmsOnlyTheHandsWhoseWeaponGlows) {
  const monsters::HandBones hands{33, 42};
  struct Case {
    HeldItems items;
    std::vector<std::uint32_t> bones;
  };
  const Case cases[] = {
      {{HeldItem{0, 6, 0}, HeldItem{2, 5, 3}}, {42}},  // a sword that does not glow, a glowing mace
      {{HeldItem{0, 4, 0}, HeldItem{5, 13, 0}}, {33, 42}},
      {{HeldItem{0, 31, 0}, HeldItem{0, 32, 0}}, {33}},
      {{HeldItem{4, 22, 0}, HeldItem{4, 23, 0}}, {33}},
      {{HeldItem{1, 5, 0}, HeldItem{3, 5, 0}}, {}},    // axes and spears never
      {{HeldItem{6, 4, 0}, std::nullopt}, {}},         // shields never
      {{std::nullopt, HeldItem{2, 15, 7}}, {42}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> got;
    for (const ArmedHand& h : monster_hands_to_arm(c.items, hands)) got.push_back(h.bone);
    EXPECT_EQ(got, c.bones);
  }
  // The table checks bones alone, so this repeats its first case to check the item too: the single
  // entry must carry the second hand's {2, 5, 3}, not the {0, 6, 0} of the hand left out.
  const auto armed = monster_hands_to_arm({HeldItem{0, 6, 0}, HeldItem{2, 5, 3}}, hands);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].item, (HeldItem{2, 5, 3}));
}

// The first class of the table that passes `wanted`.
std::optional<std::uint16_t> monster_class_where(bool (*wanted)(const monsters::MonsterInfo&, const HeldItems&)) {
  // Class numbers may have gaps, so a number without info is skipped before it is dereferenced.
  // The limit itself is not tried, and an empty result means no class matched.
  for (std::uint16_t c = 0; c < monsters::kMonsterClassLimit; ++c) {
    const auto info = monsters::monster_info(c);
    if (info && wanted(*info, monsters::monster_held_items(c))) return c;
  }
  return std::nullopt;
}

// Default hand bones will do here because only the number of hands and the item are read. Exactly
// one hand lets the tests use element 0 and expect a single Held; the item must also have a model
// row, since a test dereferences it to place the file.
bool armed_monster(const monsters::MonsterInfo& info, const HeldItems& items) {
  const auto hands = monster_hands_to_arm(items, {});
  return info.model != "Player/player.bmd" && hands.size() == 1 &&
         items::item_model_file(hands[0].item.group, hands[0].item.index).has_value();
}

bool armed_player_look(const monsters::MonsterInfo& info, const HeldItems& items) {
  return info.model == "Player/player.bmd" && !monster_hands_to_arm(items, {}).empty();
}

// The folder is declared before the world, so it exists before the cache is inserted and outlives
// the world.
struct ArmWorld {
  effects_test::DataFolder data;
  engine::World world;

  ArmWorld() { world.insert_resource(assets::Cache{}); }

  engine::Entity monster(std::uint16_t class_number, actors::ActorKind kind = actors::ActorKind::Monster,
                         bool with_look = false) {
    actors::Actor actor;
    actor.kind = kind;
    actor.class_number = class_number;
    // Only an actor marked kNoLook is expected to be armed. With with_look set, the state keeps
    // its default, which gives the test a monster of the same class that must stay bare.
    if (!with_look) actor.look[0].state = actors::kNoLook;
    return world.spawn(std::move(actor), engine::Transform{});
  }
  // Finds the children through their ChildOf link and copies each Held, so the result stays valid
  // when the world changes later.
  std::vector<Held> held_of(engine::Entity monster) {
    std::vector<Held> out;
    for (auto [e, held, parent] : world.query<const Held, const engine::ChildOf>()) {
      if (parent.parent == monster) out.push_back(held);
    }
    return out;
  }
};

TEST(MonsterItems, NewMonstersGetOneHeldPerArmedHandOnce) {
  const auto armed = monster_class_where(armed_monster);
  ASSERT_TRUE(armed.has_value());
  const auto info = monsters::monster_info(*armed);
  // The real bones of the model are needed this time, because the bone of the spawned Held is
  // compared with this one. Element 0 exists since armed_monster accepts only classes with one
  // armed hand.
  const ArmedHand hand = monster_hands_to_arm(monsters::monster_held_items(*armed),
                                              monsters::monster_hand_bones(info->model))[0];

  ArmWorld w;
  // An item model of three bones.
  fixtures::FxModel item = effects_test::model_of({effects_test::square("a.jpg", glm::vec3(0.0f), 1.0f)});
  // Copies the first bone until there are three, a count that must come back as the size of
  // item_bones below.
  item.bones.resize(3, item.bones[0]);
  w.data.model(std::string(items::item_model_file(hand.item.group, hand.item.index)->path), item);

  const engine::Entity a = w.monster(*armed);
  const engine::Entity b = w.monster(*armed);
  const engine::Entity with_look = w.monster(*armed, actors::ActorKind::Monster, true);
  const engine::Entity other_kind = w.monster(*armed, static_cast<actors::ActorKind>(2));
  w.world.run_system(arm_monster_items);

  for (const engine::Entity m : {a, b}) {
    const auto held = w.held_of(m);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].bone, hand.bone);
    EXPECT_EQ(held[0].group, hand.item.group);
    EXPECT_EQ(held[0].index, hand.item.index);
    EXPECT_EQ(held[0].level, hand.item.level);
    EXPECT_EQ(held[0].placement, glm::mat4(1.0f));
    EXPECT_EQ(held[0].item_bones.size(), 3u);
  }
  EXPECT_TRUE(w.held_of(with_look).empty());
  EXPECT_TRUE(w.held_of(other_kind).empty());

  // Later runs leave the armed monsters alone; a monster shown with a Held of its own is not armed.
  const engine::Entity pre_armed = w.monster(*armed);
  // The child is attached before the system first sees this monster. Its class arms one hand, so
  // arming it anyway would leave two Held children instead of one.
  w.world.spawn(Held{}, engine::ChildOf{pre_armed});
  w.world.run_system(arm_monster_items);
  EXPECT_EQ(w.held_of(a).size(), 1u);
  EXPECT_EQ(w.held_of(pre_armed).size(), 1u);
}

TEST(MonsterItems, NoHeldWithoutTheItemModelOrForMonstersDrawnAsPlayers) {
  ArmWorld w;  // an empty game-data folder: no item model can be read
  // The same search as in the test above, so this class does get a Held when its model file is
  // present; here the absent file is what prevents it.
  const auto armed = monster_class_where(armed_monster);
  ASSERT_TRUE(armed.has_value());
  const engine::Entity a = w.monster(*armed);
  w.world.run_system(arm_monster_items);
  EXPECT_TRUE(w.held_of(a).empty());

  // Runs only if the tables hold such a class. The inner world hides the outer one and starts with
  // its own folder and cache, so nothing carries over from the run without models.
  if (const auto player_look = monster_class_where(armed_player_look)) {
    ArmWorld w;  // its item models present
    const auto hands = monster_hands_to_arm(monsters::monster_held_items(*player_look), {});
    fixtures::FxModel item = effects_test::model_of({effects_test::square("a.jpg", glm::vec3(0.0f), 1.0f)});
    for (const ArmedHand& h : hands) {
      if (const auto row = items::item_model_file(h.item.group, h.item.index)) w.data.model(std::string(row->path), item);
    }
    const engine::Entity p = w.monster(*player_look);
    w.world.run_system(arm_monster_items);
    EXPECT_TRUE(w.held_of(p).empty());
  }
}

}  // namespace
}  // namespace orv::effects
