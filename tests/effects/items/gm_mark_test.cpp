// The game-master sign: who gets it, where it floats, when it hides and when it goes.
#include "assets/cache.hpp"
#include "effects/gear_rig.hpp"
#include "effects/items/gm_mark.hpp"
#include "effects/model_files.hpp"
#include "effects_core/buffs.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/visibility.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

// Drives show_gm_marks one tick at a time and checks the signs it spawns, moves, hides and
// removes. GmScene joins a data folder, a GearRig and the resources inserted below; a test spawns
// wearers, writes their states into Buffs by actor number, runs frames and reads the signs back
// through signs(). Buffs is the input that carries over between frames, so a state stays on until
// a test replaces the list.
struct GmScene {
  effects_test::DataFolder data;
  gear_test::GearRig rig;

  explicit GmScene(bool with_model = true) {
    rig.world.insert_resource(engine::Assets<engine::Mesh>{});
    rig.world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    rig.world.insert_resource(engine::Assets<engine::Image>{});
    rig.world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    rig.world.insert_resource(assets::Cache{});
    rig.world.insert_resource(Buffs{});
    if (with_model) {
      data.model("Skill/orvsign.bmd", effects_test::model_of({effects_test::square("sign.jpg", {0, 0, 0}, 20)}));
      data.texture("Skill/sign.OZJ", 255, 220, 0);
    }
  }
  Buffs& buffs() { return rig.world.resource_mut<Buffs>(); }
  void frame() { rig.frame(show_gm_marks, 1); }
  // (sign, owner) of every sign.
  std::vector<std::pair<engine::Entity, engine::Entity>> signs() {
    std::vector<std::pair<engine::Entity, engine::Entity>> out;
    for (auto [e, mark] : rig.world.query<const GmMark>()) out.emplace_back(e, mark.owner);
    return out;
  }
};

// The index is the key under which a test puts this actor's states in Buffs, and the name is what
// the log line shows. A look state of 2 makes it a player; the monster case overwrites that field.
actors::Actor gm_player(std::uint16_t index) {
  actors::Actor a;
  a.index = index;
  a.name = "Oskar";
  a.look[0].state = 2;
  return a;
}

TEST(GmMark, TheHeroGetsOneSignOverBoneTwenty) {
  GmScene s;
  const engine::Entity hero = s.rig.hero(player::Player{}, 43);
  // The hero's states are filed under kHeroNumber, not under an actor index. The other entry, 3,
  // shows that the state is found anywhere in the list and that 3 alone earns no sign.
  s.buffs().by_index[kHeroNumber] = {3, kGameMasterBuff};
  test::LogCapture log;
  s.frame();
  EXPECT_EQ(log.count(fmt::format("effects: gm mark on {} (us)", hero)), 1);
  auto signs = s.signs();
  ASSERT_EQ(signs.size(), 1u);
  const engine::Entity sign = signs[0].first;
  EXPECT_EQ(signs[0].second, hero);
  // As a child of the wearer, the sign has a translation measured from the wearer, so the expected
  // points hold no world position.
  EXPECT_EQ(s.rig.world.get<engine::ChildOf>(sign)->parent, hero);
  const auto* model = s.rig.world.get<assets::Animated>(sign);
  ASSERT_NE(model, nullptr);
  EXPECT_FLOAT_EQ(model->speed, 12.5f);
  EXPECT_EQ(s.rig.world.get<engine::Transform>(sign)->translation, glm::vec3(0, 0, 200)) << "where it starts";

  for (int f = 0; f < 3; ++f) s.frame();
  ASSERT_EQ(s.signs().size(), 1u) << "never a second sign";
  // Bone 20 stands at (20, 40, 120); the sign 70 along it and 5 back.
  EXPECT_EQ(s.rig.world.get<engine::Transform>(sign)->translation, glm::vec3(90, 35, 120));

  s.buffs().by_index[kHeroNumber] = {3};
  s.frame();
  EXPECT_TRUE(s.signs().empty()) << "gone with the state, in the same frame";
  EXPECT_EQ(log.count(fmt::format("effects: gm mark off {}", hero)), 1);
  // Counted without an entity, so a sign made for anyone in any of the five frames would show up
  // here.
  EXPECT_EQ(log.count("effects: gm mark on "), 1) << "never a second sign";
}

TEST(GmMark, OnlyPlayersWithTheStateAreMarked) {
  GmScene s;
  actors::Actor monster = gm_player(7);
  monster.look[0].state = actors::kNoLook;
  s.rig.world.spawn(monster, engine::Transform{}, gear_test::animated_of(43));
  // Ten bones mean there is no bone 20, yet the player still has to be marked.
  const engine::Entity marked = s.rig.other(gm_player(8), 10);
  s.rig.other(gm_player(9), 43);
  s.buffs().by_index[7] = {kGameMasterBuff};
  s.buffs().by_index[8] = {kGameMasterBuff};
  s.buffs().by_index[kHeroNumber] = {kGameMasterBuff};  // no hero in view
  test::LogCapture log;
  s.frame();
  // A sign starts at height 200 in its first frame anyway; only a second frame shows that it stays
  // there when bone 20 is missing.
  s.frame();
  EXPECT_EQ(log.count(fmt::format("effects: gm mark on {} (Oskar)", marked)), 1);
  const auto signs = s.signs();
  ASSERT_EQ(signs.size(), 1u) << "a monster with the state in its list gets none";
  EXPECT_EQ(signs[0].second, marked);
  EXPECT_EQ(s.rig.world.get<engine::Transform>(signs[0].first)->translation, glm::vec3(0, 0, 200))
      << "fewer than 21 bones: at the fixed height";

  // The state for index 8 is still set, so the sign has to go because its owner no longer exists.
  s.rig.world.despawn(marked);
  s.frame();
  EXPECT_TRUE(s.signs().empty()) << "the sign leaves with its wearer";
  EXPECT_EQ(log.count(fmt::format("effects: gm mark off {}", marked)), 1) << "and its going is logged";
}

TEST(GmMark, HiddenWhileTheWearerIsFadedOut) {
  GmScene s;
  const engine::Entity hero = s.rig.hero(player::Player{}, 43);
  s.buffs().by_index[kHeroNumber] = {kGameMasterBuff};
  s.frame();
  // at() throws on an empty list, so a missing sign fails the test here instead of reading past
  // the end.
  const engine::Entity sign = s.signs().at(0).first;
  s.rig.world.insert(hero, assets::Fade{0.005f, 1.0f, 1.0f});
  s.frame();
  // Read from the same entity as before: fading hides the sign but does not remove it, so it can
  // come back below.
  EXPECT_EQ(*s.rig.world.get<engine::Visibility>(sign), engine::Visibility::Hidden);
  s.rig.world.insert(hero, assets::Fade{1.0f, 1.0f, 1.0f});
  s.frame();
  EXPECT_EQ(*s.rig.world.get<engine::Visibility>(sign), engine::Visibility::Inherited);
}

TEST(GmMark, NoSignWithoutItsModel) {
  GmScene s(false);
  s.rig.hero(player::Player{}, 43);
  s.buffs().by_index[kHeroNumber] = {kGameMasterBuff};
  s.frame();
  // A second frame shows that trying again with the state still set makes no sign either.
  s.frame();
  EXPECT_TRUE(s.signs().empty());
}

}  // namespace
}  // namespace orv::effects
