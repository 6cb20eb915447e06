// Clearing every effect at once: the entities, the records, the tints effects laid on models,
// the state bytes and the vanishing fades.
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/machinery/clear.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

// Runs a clearing function as a system over a bare world that holds only the Scene and Buffs
// resources. One test seeds saved tints, buff lists and a vanishing actor, then checks that a full
// clear restores the models and empties the records. The other seeds ribbons, blast points and an
// effect with a child, then checks what survives the clear that keeps the hero's buffs.
struct ClearWorld {
  engine::World world;
  ClearWorld() {
    world.insert_resource(Scene{});
    world.insert_resource(Buffs{});
  }
  void run(void (*fn)(engine::World&)) { world.run_system(fn); }
};

TEST(ClearEffects, PutsBackTheTintsModelsHadAndEndsTheVanishingFades) {
  ClearWorld w;
  const engine::Entity had_tint = w.world.spawn(assets::Tint{{0.1f, 0.2f, 0.3f}});
  // The record saved for this entity is nullopt, so the clear has to remove the Tint, not restore
  // a colour.
  const engine::Entity had_none = w.world.spawn(assets::Tint{{0.9f, 0.9f, 0.9f}});
  const engine::Entity vanishing = w.world.spawn(Vanish{}, assets::Fade{0.3f, 0.0f, 1.0f});
  // The effect tinted both; the records keep what each wore before.
  w.world.get_mut<assets::Tint>(had_tint)->colour = {2.0f, 2.0f, 2.0f};
  Buffs& buffs = w.world.resource_mut<Buffs>();
  buffs.tints[had_tint] = assets::Tint{{0.1f, 0.2f, 0.3f}};
  buffs.tints[had_none] = std::nullopt;
  // Key 512 goes here along with key 7, while the clear in the next test must keep it.
  buffs.by_index = {{512, {55}}, {7, {56}}};

  w.run(&clear_effects);
  ASSERT_NE(w.world.get<assets::Tint>(had_tint), nullptr);
  EXPECT_EQ(w.world.get<assets::Tint>(had_tint)->colour, (Rgb{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(w.world.get<assets::Tint>(had_none), nullptr);
  EXPECT_FALSE(w.world.has<Vanish>(vanishing));
  EXPECT_FALSE(w.world.has<assets::Fade>(vanishing));
  EXPECT_TRUE(w.world.alive(vanishing)) << "the actor itself stays";
  EXPECT_TRUE(w.world.resource<Buffs>().tints.empty());
  EXPECT_TRUE(w.world.resource<Buffs>().by_index.empty());
}

TEST(ClearEffects, KeepsTheHerosStateBytesWhenAskedAndEveryRibbonIdStaysUnique) {
  ClearWorld w;
  Scene& scene = w.world.resource_mut<Scene>();
  // New ribbons take their ids from this counter, so it has to stay at 41 when the ribbons go.
  // Restarting it could give a new ribbon an id already used.
  scene.next_joint_id = 41;
  scene.joints.resize(2);
  scene.blast_points = {{1, 2, 3}};
  scene.pose_table[5] = {};
  Fx fx;
  const engine::Entity effect = w.world.spawn(fx);
  const engine::Entity child = w.world.spawn(engine::ChildOf{effect});
  w.world.resource_mut<Buffs>().by_index = {{512, {55}}, {7, {56}}};

  // The unary plus turns the captureless lambda into the plain function pointer that run takes.
  w.run(+[](engine::World& world) { clear_effects_keep_hero_buffs(world); });
  EXPECT_FALSE(w.world.alive(effect));
  EXPECT_FALSE(w.world.alive(child));
  const Buffs& buffs = w.world.resource<Buffs>();
  EXPECT_TRUE(buffs.has(512, 55));
  EXPECT_FALSE(buffs.by_index.contains(7));
  const Scene& after = w.world.resource<Scene>();
  EXPECT_TRUE(after.joints.empty());
  EXPECT_EQ(after.next_joint_id, 41u);
  EXPECT_EQ(after.blast_points.size(), 1u) << "the explosion sounds still come";
  EXPECT_EQ(after.pose_table.size(), 1u);
}

}  // namespace
}  // namespace orv::effects
