// Altar rings on the fortress map and the quiver glow: the colours and turns the state bytes
// give, who gets rings, and quivers lit and put out with their owner's byte 6.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/world/altar_rings.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace orv::effects {
namespace {

// Gives object `n` the state bytes (the one place that knows how Buffs keeps them).
void altar_give_bytes(Buffs& buffs, std::uint32_t n, std::initializer_list<std::uint8_t> bytes) {
  // Replaces the object's whole list, so bytes given earlier are gone and an empty list puts them
  // all out.
  buffs.by_index[n] = bytes;
}

TEST(AltarRings, StateBytesPickTheColourAndWhichRingsTurn) {
  // The rings turn 0.01 degrees a millisecond, and the expected angles are what is left after a
  // full turn: 400 - 360 = 40, and -40 for the outer ring.
  const std::uint32_t tick = 1000;  // t = 40000 ms: the rings stand at 400 and -400 degrees
  const float s = std::sin(0.002f * 40000.0f);
  // The sine of 80 radians is about -0.994, so a2 comes to about 0.361 and b2 to about 0.321. Both
  // pulses are near their low end at this tick.
  const float a2 = 2.0f * (0.1f * s + 0.28f);
  const float b2 = 2.0f * (0.04f * s + 0.2f);
  struct Case {
    std::initializer_list<std::uint8_t> bytes;
    glm::vec3 colour;
    float inner;
    float outer;
  };
  // Colour and turning are chosen separately: 22 with 23 stays red but takes the turning of 23. A
  // ring that does not turn is expected at angle 0.
  const Case cases[] = {
      {{21, 25}, {0.3f, 0.3f, a2}, 40.0f, 0.0f},  // blue wins, the inner ring turns
      {{24}, {0.3f, 0.3f, a2}, 40.0f, 0.0f},
      {{22}, {a2, 0.2f, 0.2f}, 0.0f, 0.0f},       // red stands still
      {{22, 23}, {a2, 0.2f, 0.2f}, 40.0f, -40.0f},
      {{23}, {b2, b2, 0.1f}, 40.0f, -40.0f},
  };
  for (const Case& c : cases) {
    Buffs buffs;
    altar_give_bytes(buffs, 7, c.bytes);
    const auto look = altar_ring_look(buffs, 7, tick);
    ASSERT_TRUE(look.has_value());
    EXPECT_NEAR(look->colour.r, c.colour.r, 1e-4f);
    EXPECT_NEAR(look->colour.g, c.colour.g, 1e-4f);
    EXPECT_NEAR(look->colour.b, c.colour.b, 1e-4f);
    EXPECT_NEAR(look->inner_angle, c.inner, 1e-2f);
    EXPECT_NEAR(look->outer_angle, c.outer, 1e-2f);
  }
  // 20 and 26 lie just outside the ring bytes 21 to 25, and 6 belongs to the quivers, so none of
  // them may give a look. The line after the next covers an object with no entry at all.
  Buffs other;
  altar_give_bytes(other, 7, {6, 20, 26});
  EXPECT_FALSE(altar_ring_look(other, 7, tick).has_value());
  EXPECT_FALSE(altar_ring_look(Buffs{}, 7, tick).has_value());
}

// Holds the resources the ring system works with. The scene and the clock both stand at tick 77,
// the tick each ring is expected to carry.
struct AltarWorld {
  engine::World world;

  explicit AltarWorld(std::uint16_t map_number) {
    Scene scene;
    scene.current_tick = 77;
    world.insert_resource(std::move(scene));
    world.insert_resource(Clock{0.0f, 1, 77});
    world.insert_resource(Buffs{});
    world::TerrainMap map;
    map.record.map = map_number;
    world.insert_resource(std::move(map));
  }
  // The number is used twice, as the actor's index and as the key of its state bytes; that match
  // is how the system finds the bytes of an actor.
  void actor(std::uint16_t number, std::uint16_t class_number, actors::ActorKind kind, glm::vec3 at,
             std::initializer_list<std::uint8_t> bytes) {
    actors::Actor a;
    a.kind = kind;
    a.class_number = class_number;
    a.index = number;
    world.spawn(std::move(a), engine::Transform::from_translation(at));
    altar_give_bytes(world.resource_mut<Buffs>(), number, bytes);
  }
  const std::vector<GroundRing>& rings() { return world.resource<Scene>().rings; }
};

TEST(AltarRings, TwoRingsUnderEachRingedAltarOnTheFortressMapInTickFrames) {
  // Only actor 10 meets every condition; each of the others fails a single one, so two rings in
  // all means one ringed altar.
  AltarWorld w(34);
  w.actor(10, 207, actors::ActorKind::Monster, {100.0f, 200.0f, 5.0f}, {23});
  w.actor(11, 210, actors::ActorKind::Monster, {0.0f, 0.0f, 0.0f}, {23});  // not an altar
  w.actor(12, 205, actors::ActorKind::Player, {0.0f, 0.0f, 0.0f}, {23});   // not a monster
  w.actor(13, 209, actors::ActorKind::Monster, {0.0f, 0.0f, 0.0f}, {});    // no ring bytes
  w.world.run_system(ring_altars);
  ASSERT_EQ(w.rings().size(), 2u);
  for (const GroundRing& r : w.rings()) {
    EXPECT_EQ(r.texture, "Effect/mhoujin_R.OZJ");
    EXPECT_EQ(r.tick, 77u);
    EXPECT_EQ(r.centre, glm::vec3(100.0f, 200.0f, 5.0f));
  }
  EXPECT_EQ(w.rings()[0].size, 280.0f);
  EXPECT_EQ(w.rings()[1].size, 360.0f);
  // Tick 77 is 3080 ms, so the inner ring stands at 30.8 degrees and the outer at -30.8. The
  // smaller inner ring comes first in the list.
  EXPECT_GT(w.rings()[0].angle, 0.0f);
  EXPECT_LT(w.rings()[1].angle, 0.0f);

  // With no tick due the system neither adds rings nor clears those already there.
  w.world.resource_mut<Clock>().ticks_due = 0;
  w.world.run_system(ring_altars);
  EXPECT_EQ(w.rings().size(), 2u);

  // The same altar with the same byte on another map number gets nothing, so the map decides here.
  AltarWorld elsewhere(33);
  elsewhere.actor(10, 207, actors::ActorKind::Monster, {}, {23});
  elsewhere.world.run_system(ring_altars);
  EXPECT_TRUE(elsewhere.rings().empty());
}

// Group and index make up the item, and the glow starts as given, so a test can begin with a part
// that is already partly lit.
assets::ModelPart quiver_part(std::uint8_t group, std::uint16_t index, bool on, float strength) {
  assets::ModelPart part;
  part.look.item = ItemKind{group, index};
  part.glow.on = on;
  part.glow.strength = strength;
  return part;
}

TEST(QuiverGlow, QuiversFollowTheirOwnersByteSix) {
  engine::World world;
  world.insert_resource(Buffs{});
  assets::Animated archer;
  // The sword shares index 7 with the first quiver, so the group must be what tells them apart.
  // The last quiver starts switched on at 0.99, just short of the lit strength of 1.
  archer.parts = {quiver_part(4, 7, false, 0.0f), quiver_part(0, 7, false, 0.0f), quiver_part(4, 15, true, 0.99f)};
  actors::Actor actor;
  actor.index = 40;
  const engine::Entity actor_model = world.spawn(archer, std::move(actor));
  // This copy has no Actor component, so it goes by the hero's number instead of an index of its
  // own.
  const engine::Entity hero_model = world.spawn(archer);

  altar_give_bytes(world.resource_mut<Buffs>(), 40, {6});
  world.run_system(glow_quivers);
  const auto& lit = world.get<assets::Animated>(actor_model)->parts;
  for (std::size_t p : {0u, 2u}) {
    EXPECT_TRUE(lit[p].glow.on);
    EXPECT_EQ(lit[p].glow.strength, 1.0f);
    ASSERT_EQ(lit[p].glow.layers.size(), 1u);
    EXPECT_EQ(lit[p].glow.layers[0].mode, 0u);
    EXPECT_EQ(lit[p].glow.layers[0].colour, glm::vec3(1.0f, 0.8f, 0.2f));
  }
  EXPECT_FALSE(lit[1].glow.on);  // a sword is no quiver
  // The hero's model follows 512, which has no byte 6: its 0.99 quiver counts as plain already.
  const auto& plain = world.get<assets::Animated>(hero_model)->parts;
  EXPECT_EQ(plain[2].glow.strength, 0.99f);
  EXPECT_TRUE(plain[2].glow.layers.empty());

  // The bytes swap owners, so one run must put out the actor's quivers and light the hero's.
  altar_give_bytes(world.resource_mut<Buffs>(), 40, {});
  altar_give_bytes(world.resource_mut<Buffs>(), kHeroNumber, {6});
  world.run_system(glow_quivers);
  EXPECT_EQ(world.get<assets::Animated>(actor_model)->parts[0].glow.strength, 0.0f);
  EXPECT_TRUE(world.get<assets::Animated>(actor_model)->parts[0].glow.layers.empty());
  EXPECT_EQ(world.get<assets::Animated>(hero_model)->parts[0].glow.strength, 1.0f);
  EXPECT_EQ(world.get<assets::Animated>(hero_model)->parts[2].glow.strength, 1.0f);  // 0.99 was not lit
}

// The result tells whether the model was changed. A quiver that is on at strength 0 already counts
// as plain, so the first call has nothing to do; lighting it writes once, and asking again does
// not.
TEST(QuiverGlow, AModelAlreadyShowingItsStateIsNotWritten) {
  assets::Animated model;
  model.parts = {quiver_part(4, 7, true, 0.0f), quiver_part(4, 15, true, 0.0f)};
  EXPECT_FALSE(set_quiver_glow(model, false));
  EXPECT_TRUE(set_quiver_glow(model, true));
  EXPECT_FALSE(set_quiver_glow(model, true));
  // A model without parts has no quiver to light, so it reports no change.
  assets::Animated none;
  EXPECT_FALSE(set_quiver_glow(none, true));
}

}  // namespace
}  // namespace orv::effects
