// The Ostrane party skill: who casts it, the ribbons from the other party members in view, and
// the start and late flashes at the caster.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/skills/ostrane_party.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

// Bone k stands alone at (k, 0, 100).
bmd::SharedBmd ostrane_model(std::size_t bones) {
  // The bone count decides whether the hand bone exists: 34 bones end at index 33, while 33 bones
  // end at 32.
  auto model = std::make_shared<bmd::BmdModel>();
  for (std::size_t k = 0; k < bones; ++k) {
    bmd::BmdBone bone;
    bone.keys = {{glm::vec3(static_cast<float>(k), 0.0f, 100.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}};
    model->bones.emplace_back(bone);
  }
  // The action list is long enough for the highest action used in these tests, 152, to be a valid
  // index.
  model->actions.resize(200, {1, false, 0});
  return model;
}

TEST(OstraneParty, CastActionsAndThePlaneFacing) {
  // Actions 85 and 95 count whatever the class code, even with none given. Action 152 is shared,
  // so it counts only together with code 5.
  EXPECT_TRUE(casts_ostrane_party_skill(85, std::nullopt));
  EXPECT_TRUE(casts_ostrane_party_skill(95, 1u));
  EXPECT_TRUE(casts_ostrane_party_skill(152, 5u));
  EXPECT_FALSE(casts_ostrane_party_skill(152, 4u));
  EXPECT_FALSE(casts_ostrane_party_skill(152, std::nullopt));
  EXPECT_FALSE(casts_ostrane_party_skill(86, 5u));

  // An unturned body faces -y. The quarter turn about z below takes (0, -1) to (1, 0).
  EXPECT_EQ(plane_facing(engine::Transform{}), glm::vec2(0.0f, -1.0f));
  engine::Transform turned;
  turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(plane_facing(turned).x, 1.0f, 1e-5f);
  EXPECT_NEAR(plane_facing(turned).y, 0.0f, 1e-5f);
  engine::Transform upright;  // facing straight down: no facing in the plane
  // This turn takes (0, -1, 0) to (0, 0, -1). What is left in the plane has no length and cannot
  // be normalised, so the default facing is returned.
  upright.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(plane_facing(upright), glm::vec2(0.0f, -1.0f));
}

struct OstraneWorld {
  engine::World world;
  engine::Entity hero;

  // The scene, clock and party must be in place before the first tick, because the system works
  // from them. The hero is spawned without an Actor, unlike the others, so he has no name or class
  // code to look up.
  OstraneWorld() {
    world.insert_resource(Scene{});
    world.insert_resource(Clock{});
    world.insert_resource(party::Party{});
    shared_rng_reset();
    hero = world.spawn(engine::Transform::from_translation({1000.0f, 1000.0f, 0.0f}), player::Player{},
                       assets::Animated{.model = ostrane_model(34)});
  }
  engine::Entity actor(std::string name, glm::vec3 at, bool geared = true) {
    actors::Actor a;
    a.kind = actors::ActorKind::Player;
    a.name = std::move(name);
    // Clearing the first look slot is enough to make the actor count as having no gear look.
    if (!geared) a.look[0].state = actors::kNoLook;
    return world.spawn(std::move(a), engine::Transform::from_translation(at), assets::Animated{.model = ostrane_model(34)});
  }
  void cast(engine::Entity e, std::size_t action, float frame) {
    assets::Animated* m = world.get_mut<assets::Animated>(e);
    m->action = action;
    m->frame = frame;
  }
  // Runs the system once with exactly one tick due. The animation frame does not advance by
  // itself, so repeated calls see the same frame until cast() changes it.
  void tick() {
    Clock& clock = world.resource_mut<Clock>();
    clock.ticks_due = 1;
    clock.tick_count += 1;
    world.run_system(show_ostrane_party_skill);
  }
  const std::vector<Joint>& ribbons() { return world.resource<Scene>().joints; }
  // Returns copies, so a result taken earlier stays valid and unchanged when later ticks add
  // effects to the world.
  std::vector<Fx> effects(FxKind kind) {
    std::vector<Fx> out;
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.kind() == kind) out.push_back(fx);
    }
    return out;
  }
};

TEST(OstraneParty, RibbonsDiveFromEveryOtherMemberInView) {
  OstraneWorld w;
  // Only Ayla and Bren pass all the conditions. Two ribbons from each of them per tick, over two
  // ticks at frame 0.5, make the 8 expected below.
  w.world.resource_mut<party::Party>().members = {{"Ayla"}, {"Bren"}, {"Cato"}, {"Dorn"}};
  w.actor("Ayla", {1200.0f, 1000.0f, 10.0f});
  w.actor("Bren", {800.0f, 1000.0f, 20.0f});
  w.actor("Cato", {900.0f, 900.0f, 0.0f}, false);  // a name of the party, but no gear look
  w.actor("Esk", {900.0f, 900.0f, 0.0f});          // not in the party; Dorn is out of view
  w.cast(w.hero, 85, 0.5f);
  w.tick();
  w.tick();
  ASSERT_EQ(w.ribbons().size(), 8u);
  for (const Joint& j : w.ribbons()) {
    EXPECT_EQ(j.kind, JointKind::Dive);
    EXPECT_EQ(j.target, w.hero);
    EXPECT_EQ(j.texture, "Effect/JointLaser01.OZJ");
    EXPECT_EQ(j.life, 120);
    EXPECT_EQ(j.width, 20.0f);
    EXPECT_EQ(j.max_points, 8u);
    EXPECT_TRUE(j.params[3] == 1.0f || j.params[3] == -1.0f);
    EXPECT_NEAR(glm::length(j.direction), 1.0f, 1e-5f);
    EXPECT_EQ(j.direction.x, 0.0f);
    // With x at zero and unit length, the direction can only lean along y. The bound sits just
    // under cos 45 degrees, about 0.707, to leave room for rounding.
    EXPECT_GT(j.direction.z, 0.7f);  // within 45 degrees of straight up
  }
  // Each head starts 150 above its member: Ayla at z 10 gives 160 and Bren at z 20 gives 170.
  // Ribbons 0 and 1 are Ayla's, and Bren's begin at index 2.
  EXPECT_EQ(w.ribbons()[0].head, glm::vec3(1200.0f, 1000.0f, 160.0f));
  EXPECT_EQ(w.ribbons()[2].head, glm::vec3(800.0f, 1000.0f, 170.0f));
  EXPECT_LT(w.ribbons()[0].id, w.ribbons()[1].id);
  // Frame 0.5 is too early for the start flash, although ribbons are already being thrown.
  EXPECT_TRUE(w.effects(FxKind::HandThunder).empty());

  w.cast(w.hero, 85, 2.0f);  // from frame 2 on no more ribbons
  w.tick();
  EXPECT_EQ(w.ribbons().size(), 8u);
}

TEST(OstraneParty, FlashesWithoutAPartyAndNothingForOtherCasters) {
  OstraneWorld w;  // no party: no ribbons, but the flashes all the same
  w.cast(w.hero, 95, 1.3f);
  w.tick();
  EXPECT_TRUE(w.ribbons().empty());
  const auto start = w.effects(FxKind::HandThunder);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].owner, w.hero);
  EXPECT_EQ(start[0].life, 20);
  EXPECT_EQ(start[0].pos, glm::vec3(1000.0f, 1000.0f, 0.0f));
  // The direction is the facing in the plane with z set to 0; the hero is unturned, so it points
  // along -y.
  EXPECT_EQ(start[0].dir, glm::vec3(0.0f, -1.0f, 0.0f));

  w.cast(w.hero, 95, 7.0f);
  w.tick();
  const auto late = w.effects(FxKind::SideGrowModel);
  ASSERT_EQ(late.size(), 2u);
  for (const Fx& fx : late) {
    EXPECT_EQ(fx.life, 12);
    // Unlike the start flash, the late ones have no owner and simply stand at the point where they
    // were made.
    EXPECT_FALSE(fx.owner.has_value());
    EXPECT_EQ(fx.part.f32(4), 0.0f);
    EXPECT_EQ(fx.part.f32(8), 0.4f);
    // The hero's position (1000, 1000, 0) plus bone 33 at (33, 0, 100).
    EXPECT_EQ(fx.pos, glm::vec3(1033.0f, 1000.0f, 100.0f));  // bone 33 of the caster's model
  }

  // Too few bones: the late flash stands at the caster's feet. Action 152 of class code 4: nothing.
  OstraneWorld small;
  small.world.insert(small.hero, assets::Animated{.action = 85, .model = ostrane_model(33), .frame = 7.5f});
  small.tick();
  for (const Fx& fx : small.effects(FxKind::SideGrowModel)) EXPECT_EQ(fx.pos, glm::vec3(1000.0f, 1000.0f, 0.0f));
  EXPECT_EQ(small.effects(FxKind::SideGrowModel).size(), 2u);
  const engine::Entity other = small.actor("Ayla", {0.0f, 0.0f, 0.0f});
  small.world.get_mut<actors::Actor>(other)->body = 4;
  // The hero has to stop casting first. At action 85 and frame 7.5 he would add two more flashes
  // on the next tick, and the count could no longer show that the other actor adds none.
  small.cast(small.hero, 0, 0.0f);
  small.cast(other, 152, 7.5f);
  small.tick();
  // Still the two from the hero's earlier tick, since effects stay in this world once they are
  // spawned.
  EXPECT_EQ(small.effects(FxKind::SideGrowModel).size(), 2u);
}

}  // namespace
}  // namespace orv::effects
