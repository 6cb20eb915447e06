// The Brennisk fortress monsters' strikes: when each class fires (its key frame passed once, or the
// event reaching state 4), and what a strike leaves under the striking bone.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/draws.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/wing_rig.hpp"
#include "effects/world/fortress_bubbles.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "siege_war/brennisk.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// Drives show_brennisk_monster_skills over a small world and checks when a monster strikes and
// what the strike spawns. A test builds a Fortress, adds monsters, sets a pose or the event state
// by hand, then calls frame(), which runs that one system with a chosen number of ticks due.
// Results come from two places: Fx entities in the world, and the lights, blast points and sprites
// of the Scene. The ground lies 20 above the default monster height of 100, so a point on the
// ground cannot pass for one at the bone.
constexpr float kFortressGround = 120.0f;

struct Fortress {
  engine::World world;
  explicit Fortress(std::uint16_t map_number = 34) {
    world.insert_resource(Scene{});
    world::TerrainMap map;
    map.record.map = map_number;
    // One height for each point of a 256 by 256 grid, all equal, so the expected ground height is
    // the same wherever a bone ends up.
    map.terrain.heights.assign(65536, kFortressGround);
    world.insert_resource(std::move(map));
    world.insert_resource(brennisk::Brennisk{});
    // A fixed seed gives each Fortress the same random sequence, so the range checks on random
    // values repeat from run to run.
    shared_rng_reset(0x12345678u);
  }
  // A monster of the class with a model of `bones` bones (bone b at (0, 0, 10 b)) drawn on its own
  // skeleton by one part, at `at`.
  engine::Entity monster(std::uint16_t class_number, std::size_t bones, glm::vec3 at = {5000.0f, 6000.0f, 100.0f},
                         bool with_part = true) {
    actors::Actor actor;
    actor.kind = actors::ActorKind::Monster;
    actor.class_number = class_number;
    actor.index = 77;
    assets::Animated animated;
    animated.model = wing_test::model_with_bones(bones, [](std::size_t b) { return glm::vec3(0.0f, 0.0f, 10.0f * b); });
    if (with_part) animated.parts.emplace_back();
    return world.spawn(actor, engine::Transform::from_translation(at), std::move(animated));
  }
  // Jumps straight to the pose with no frames played between. The entity must carry an Animated,
  // as those from monster() do, because the pointer is used unchecked.
  void pose(engine::Entity e, std::size_t action, float frame) {
    assets::Animated* a = world.get_mut<assets::Animated>(e);
    a->action = action;
    a->frame = frame;
  }
  // Stores the state and nothing more. The system meets it at the next frame(), so of two calls
  // without a frame between them only the last is seen.
  void event(std::uint8_t state) { world.resource_mut<brennisk::Brennisk>().state = state; }
  // One frame with `ticks` effect ticks due.
  void frame(std::uint32_t ticks = 1) {
    world.insert_resource(Clock{0.0f, ticks, 100});
    world.run_system(show_brennisk_monster_skills);
    world.flush();
  }
  // A running total: craters of earlier frames are expected to remain, so "fired once" reads as a
  // count that stays at 1.
  std::size_t craters() { return effects(FxKind::Crater).size(); }
  // Returns copies, so the list stays usable after later frames change the world.
  std::vector<Fx> effects(FxKind kind) {
    std::vector<Fx> out;
    for (auto [e, fx] : world.query<const Fx>())
      if (fx.kind() == kind) out.push_back(fx);
    return out;
  }
  const Scene& scene() { return world.resource<Scene>(); }
};

TEST(BrenniskStrikes, TheMidClassFiresOnceEachTimeItsStrikePassesTheKeyFrame) {
  Fortress f;
  const engine::Entity m = f.monster(341, 28);
  struct Step {
    std::size_t action;
    float frame;
    std::size_t craters;  // after the step
  };
  // No crater at 6.0 and a second one at 6.5 put the key frame above 6.0 and no later than 6.5.
  // Frames 7.0 and 9.0 follow a strike already made and add nothing. The steps at action 0 and
  // back at frame 2.0 arm the next strike without firing.
  const Step steps[] = {{3, 6.0f, 0}, {3, 6.6f, 1}, {3, 7.0f, 1}, {0, 1.0f, 1}, {3, 2.0f, 1}, {3, 6.5f, 2}, {3, 9.0f, 2}};
  for (const Step& s : steps) {
    f.pose(m, s.action, s.frame);
    f.frame();
    EXPECT_EQ(f.craters(), s.craters) << "action " << s.action << " frame " << s.frame;
  }
}

TEST(BrenniskStrikes, TheBigClassFiresAtOnceWhenFirstSeenPastItsKeyFrame) {
  Fortress f;
  const engine::Entity m = f.monster(349, 34);
  // No earlier frame() has seen this monster before the key frame, so the strike cannot depend on
  // having watched the frame cross it.
  f.pose(m, 4, 8.0f);
  f.frame();
  EXPECT_EQ(f.craters(), 1u);
  f.frame();
  EXPECT_EQ(f.craters(), 1u);
}

TEST(BrenniskStrikes, TheSmallClassFiresAsTheEventReachesStateFourEvenWithoutATick) {
  Fortress f;
  f.monster(340, 28);
  const engine::Entity dead = f.monster(340, 28);
  // The two monsters differ in this flag alone, so a total of 1 rather than 2 shows that a dying
  // one does not strike.
  f.world.get_mut<actors::Actor>(dead)->dying = true;
  f.frame();
  EXPECT_EQ(f.craters(), 0u);
  f.event(4);
  f.frame(0);
  EXPECT_EQ(f.craters(), 1u) << "the living one, in the frame state 4 began";
  f.frame();
  f.frame();
  EXPECT_EQ(f.craters(), 1u) << "never again while the state holds";
  f.event(3);
  // This run is needed: it lets the system see state 3. Going from 4 to 3 and back to 4 between
  // two runs would look like an unbroken state 4.
  f.frame(0);
  f.event(4);
  f.frame();
  EXPECT_EQ(f.craters(), 2u) << "leaving and reaching state 4 again fires again";
}

TEST(BrenniskStrikes, NothingFiresOffTheFortressWithoutPartsOrWithAShortPose) {
  struct Case {
    const char* what;
    std::uint16_t map;
    std::uint16_t class_number;
    std::size_t bones;
    bool part;
  };
  // Each row breaks one condition and keeps the others good. Bones count from 0, so 27 bones end
  // at bone 26 and bone 27 is absent; class 342 gets 40 bones so that a short skeleton cannot be
  // the reason.
  const Case cases[] = {{"another map", 33, 341, 28, true},
                        {"no model part", 34, 341, 28, false},
                        {"27 bones for bone 27", 34, 341, 27, true},
                        {"33 bones for bone 33", 34, 349, 33, true},
                        {"another class", 34, 342, 40, true}};
  for (const Case& c : cases) {
    Fortress f(c.map);
    const engine::Entity m = f.monster(c.class_number, c.bones, {5000.0f, 6000.0f, 100.0f}, c.part);
    // Frame 9.0 of the striking action is past the key frame of either class, so timing cannot
    // explain the missing strike.
    f.pose(m, c.class_number == 349 ? 4 : 3, 9.0f);
    f.frame();
    EXPECT_EQ(f.world.count<Fx>(), 0u) << c.what;
    EXPECT_TRUE(f.scene().ground_lights.empty()) << c.what;
  }
}

TEST(BrenniskStrikes, AStrikeLeavesItsCraterWavesLightExplosionAndRocksUnderTheBone) {
  struct Case {
    std::uint16_t class_number;
    std::size_t bones;
    std::size_t action;
    float bone_height;  // of the striking bone, 10 units a bone
    glm::vec3 light;    // red, green, blue of waves and light; none for the explosion
    std::size_t waves, rocks, blasts;
  };
  // Heights follow from the striking bone: bone 27 gives 270, bone 33 gives 330. Class 340 strikes
  // on the event, so its action 0 plays no part. The zero light of 349 is never compared, since
  // that class has no waves.
  const Case cases[] = {{340, 28, 0, 270.0f, {1.0f, 0.2f, 0.2f}, 5, 0, 0},
                        {341, 28, 3, 270.0f, {1.0f, 0.6f, 0.4f}, 5, 8, 0},
                        {349, 34, 4, 330.0f, glm::vec3(0.0f), 0, 12, 1}};
  for (const Case& c : cases) {
    Fortress f;
    const engine::Transform placed{{5000.0f, 6000.0f, 100.0f},
                                   glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)), glm::vec3(2.0f)};
    const engine::Entity m = f.monster(c.class_number, c.bones, placed.translation);
    *f.world.get_mut<engine::Transform>(m) = placed;
    f.pose(m, c.action, 9.0f);
    if (c.class_number == 340) f.event(4);
    f.frame();

    // The bone's point, scaled by 2 and turned a quarter about x: (0, 0, h) becomes (0, -2h, 0).
    const glm::vec3 p = placed.translation + glm::vec3(0.0f, -2.0f * c.bone_height, 0.0f);
    // For class 341 the bone is at (5000, 6000 - 540, 100), or (5000, 5460, 100), and the ground
    // point is (5000, 5460, 120). Leaving out the scale or the turn would move y away from 5460.
    const glm::vec3 ground{p.x, p.y, kFortressGround};
    const auto craters = f.effects(FxKind::Crater);
    // Fatal, because the lines below index the first crater. The rock count further down can be a
    // plain EXPECT, as its loop copes with any number.
    ASSERT_EQ(craters.size(), 1u) << c.class_number;
    expect_vec(craters[0].pos, ground);
    EXPECT_EQ(craters[0].life, 40);
    EXPECT_FALSE(craters[0].owner);
    EXPECT_FALSE(craters[0].second);

    const auto waves = f.effects(FxKind::Shockwave);
    ASSERT_EQ(waves.size(), c.waves) << c.class_number;
    for (const Fx& w : waves) {
      expect_vec(w.pos, ground);
      EXPECT_EQ(w.life, 10);
      // The value varies from wave to wave, so only its half-open range from 2.0 to 3.8 is
      // checked.
      EXPECT_GE(w.part.f32(4), 2.0f);
      EXPECT_LT(w.part.f32(4), 3.8f);
      expect_vec(w.part.vec3(8), c.light);
    }
    ASSERT_EQ(f.scene().ground_lights.size(), c.waves > 0 ? 1u : 0u) << c.class_number;
    if (c.waves > 0) {
      EXPECT_EQ(f.scene().ground_lights[0].range, 3.0f);
      expect_vec(f.scene().ground_lights[0].colour, c.light);
    }

    const auto rocks = f.effects(FxKind::Particle);
    EXPECT_EQ(rocks.size(), c.rocks) << c.class_number;
    for (const Fx& r : rocks) {
      expect_vec(r.pos, ground);
      EXPECT_EQ(r.part.sub(), 0) << "thrown rocks fall";
    }
    ASSERT_EQ(f.scene().blast_points.size(), c.blasts) << c.class_number;
    if (c.blasts > 0) {
      expect_vec(f.scene().blast_points[0], p);
      ASSERT_EQ(f.scene().sprites.size(), 1u);
      expect_vec(f.scene().sprites[0].pos, p);  // at the bone, not on the ground
      EXPECT_EQ(f.scene().sprites[0].texture, "Effect/Explotion01.OZJ");
    }
  }
}

}  // namespace
}  // namespace orv::effects
