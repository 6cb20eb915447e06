// The Zozadurez's weapon on its carrier's back, from the castle state packets of a Skarvane Keep
// match, with small generated models.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/model_files.hpp"
#include "effects_core/held.hpp"
#include "events/events.hpp"
#include "events_rig.hpp"
#include "items/item_models.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using events_test::EventsRig;
using orv::events::Slung;

// The castle state of a keep match naming who carries the weapon (512: the hero) and its kind.
std::vector<std::uint8_t> carried_by(std::uint16_t index, std::uint8_t kind) {
  return {0xC1, 0x0D, 0x9B, 0x03, 0x2C, 0x01, 0xFF, 0xFF, 0x02, 0x00, static_cast<std::uint8_t>(index & 0xFF),
          static_cast<std::uint8_t>(index >> 8), kind};
}

struct SlungRig : EventsRig {
  effects_test::DataFolder data;
  SlungRig() : EventsRig(12) {
    // A player skeleton of 48 bones (the weapon hangs on the last) and the three weapons.
    orv::fixtures::FxModel player = effects_test::model_of({effects_test::square("skin.jpg", {0, 0, 0}, 10)});
    player.actions = {{2, false, {}}, {2, false, {}}, {2, false, {}}};
    orv::fixtures::FxBone bone;
    bone.keys = {{{}, {}}, {{}, {}}, {{}, {}}};
    player.bones.assign(48, bone);
    data.model("Player/player.bmd", player);
    for (auto [group, index] : {std::pair{5, 10}, std::pair{0, 19}, std::pair{4, 18}}) {
      const auto row = orv::items::item_model_file(static_cast<std::uint8_t>(group), static_cast<std::uint16_t>(index));
      if (row) data.model(std::string(row->path), effects_test::model_of({effects_test::square("blade.jpg", {0, 0, 0}, 20)}));
    }
    effects_test::init_model_stores(world());
    orv::assets::Animated pose;
    pose.action = 2;
    pose.frame = 1.5f;
    pose.speed = 7.0f;
    world().insert(hero, pose);
    enter(12);
  }
  std::vector<engine::Entity> slung() {
    std::vector<engine::Entity> out;
    for (auto [e, mark] : world().query<const Slung>()) out.push_back(e);
    return out;
  }
  engine::Entity parent_of(engine::Entity e) { return world().get<engine::ChildOf>(e)->parent; }
};

TEST(ZozadurezWeapon, HangsOnItsCarrierFollowsThePoseAndGoesWithTheMatch) {
  SlungRig t;
  ASSERT_TRUE(orv::items::item_model_file(5, 10)) << "the weapon has a model file";
  t.raw(carried_by(512, 1));
  t.frame();
  std::vector<engine::Entity> hung = t.slung();
  ASSERT_EQ(hung.size(), 1u) << "one model for the hero";
  EXPECT_EQ(t.parent_of(hung[0]), t.hero);
  const auto* model = t.world().get<orv::assets::Animated>(hung[0]);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->parts.size(), 1u);
  ASSERT_TRUE(model->parts[0].link);
  EXPECT_EQ(model->parts[0].link->bone, 47u);
  EXPECT_EQ(model->action, 2u) << "the carrier's pose";
  EXPECT_TRUE(t.world().has<orv::assets::GroundLight>(hung[0]));
  std::size_t held = 0;
  for (auto [e, h, parent] : t.world().query<const orv::effects::Held, const engine::ChildOf>())
    if (parent.parent == hung[0] && h.bone == 47 && h.group == 5 && h.index == 10) ++held;
  EXPECT_EQ(held, 1u) << "its glow knows the weapon";

  t.raw(carried_by(512, 1));
  t.frame();
  EXPECT_EQ(t.slung(), hung) << "the same carrier and kind keep the model";

  // Another player takes it, with the bow.
  orv::actors::Actor other;
  other.kind = orv::actors::ActorKind::Player;
  other.index = 40;
  orv::assets::Animated pose;
  pose.action = 1;
  const engine::Entity carrier = t.world().spawn(other, pose, engine::Transform::from_translation({3150.0f, 9050.0f, 0.0f}));
  t.world().init_resource<orv::actors::Actors>().by_index[40] = carrier;
  t.raw(carried_by(40, 3));
  t.frame();
  hung = t.slung();
  ASSERT_EQ(hung.size(), 1u) << "the hero's model went";
  EXPECT_EQ(t.parent_of(hung[0]), carrier);
  EXPECT_EQ(t.world().get<orv::assets::Animated>(hung[0])->action, 1u);

  // A carrier out of view has no model; the map switch ends the match and the weapon with it.
  t.world().resource_mut<orv::actors::Actors>().by_index.erase(40);
  t.frame();
  EXPECT_TRUE(t.slung().empty()) << "nobody in view carries it";
  t.world().resource_mut<orv::actors::Actors>().by_index[40] = carrier;
  t.frame();
  ASSERT_EQ(t.slung().size(), 1u) << "back in view";
  t.enter(0);
  t.frame();
  EXPECT_TRUE(t.slung().empty()) << "off the keep maps";
}

}  // namespace
