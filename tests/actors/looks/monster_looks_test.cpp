// The head-turn bone by model path, the look class of monsters and the gear of dressed monsters.
#include "actors/looks/monster_looks.hpp"

#include <gtest/gtest.h>

namespace orv::actors {
namespace {

TEST(MonsterLooks, HeadBoneByModelPath) {
  // Monster file names match in any case, with or without folder or extension, and the number is
  // parsed: "+47" and "04" are accepted, while a missing number, "-1" and "1x" give no bone. The
  // player path is matched exactly, so "Player/Player.bmd" finds nothing.
  const std::pair<std::string_view, std::optional<std::size_t>> cases[] = {
      {"Player/player.bmd", 20},         {"Data/Monster/MONSTER42.BMD", 3}, {"Monster/Monster01.bmd", 20},
      {"Monster/monster2.bmd", 5},       {"Monster/Monster+47.bmd", 7},     {"Monster/Monster04", 16},
      {"monster40.bmd", 19},             {"Monster/Monster20.bmd", 6},      {"Monster/Monster73.bmd", 20},
      {"Monster/Monster74.bmd", {}},     {"Monster/Monster0.bmd", {}},      {"Monster/Monster7.bmd", {}},
      {"Monster/Monster.bmd", {}},       {"Monster/Monster1x.bmd", {}},     {"Player/Player.bmd", {}},
      {"Monster/Monster-1.bmd", {}},     {"NPC/Smith.bmd", {}},
  };
  for (const auto& [path, bone] : cases) EXPECT_EQ(model_bone_by_path(path), bone) << path;
}

TEST(MonsterLooks, LookKindOfMonstersOnly) {
  // 255 means no look class; class 0 gets it too, so a kind of 0 must not be read as "none".
  const std::pair<std::uint16_t, std::uint8_t> cases[] = {{14, 0}, {56, 0}, {32, 1}, {706, 2}, {732, 2}, {722, 255}, {0, 255}};
  for (const auto& [cls, kind] : cases) {
    Actor monster;
    monster.kind = ActorKind::Monster;
    monster.class_number = cls;
    EXPECT_EQ(monster_look_kind(monster), kind) << cls;
  }
  // Class 32 gives kind 1 for a monster above, so 255 here shows that the actor's kind decides
  // before its number.
  Actor player;
  player.kind = ActorKind::Player;
  player.class_number = 32;
  EXPECT_EQ(monster_look_kind(player), 255);
}

TEST(MonsterLooks, OnlyTheDressedClassesWearGear) {
  // Being dressed means the optional holds a value, even though its slots from kHelm to kPet are
  // empty.
  for (std::uint16_t cls : {15, 29, 47, 52, 54, 151}) {
    const auto gear = monster_gear(cls);
    ASSERT_TRUE(gear) << cls;
    for (std::size_t k = kHelm; k <= kPet; ++k) EXPECT_FALSE((*gear)[k].present()) << cls << " slot " << k;
  }
  for (std::uint16_t cls : {0, 14, 16, 150, 236}) EXPECT_FALSE(monster_gear(cls)) << cls;
}

}  // namespace
}  // namespace orv::actors
