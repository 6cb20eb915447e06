/*
 * Checks how track_inbound_spells counts the spells on their way to each character and whether the
 * hero has a cast of its own under way. Tests spawn Pending casts and Fx flights as plain
 * entities, run the system once they are all in place, and read the Inbound resource, whose counts
 * are keyed by object number.
 */
#include "effects/buffs/buff_systems.hpp"
#include "effects/events/event_state.hpp"
#include "effects/events/packet_effects.hpp"

#include "effects/packets_fixture.hpp"

#include <gtest/gtest.h>

#include <map>

namespace orv::effects {
namespace {

using Counts = std::map<std::uint16_t, std::int32_t>;

struct InboundWorld : packet_fixture::EffectWorld {
  InboundWorld() { world.init_resource<Inbound>(); }
  void cast(engine::Entity caster, std::optional<engine::Entity> target) {
    Pending p;
    p.caster = caster;
    p.target = target;
    world.spawn(p);
  }
  // The kind goes into the first byte of the part, and the character flown at is stored as the
  // owner.
  engine::Entity flight(std::uint8_t kind, std::optional<engine::Entity> at, float vz = 0.0f) {
    Fx fx;
    fx.part.bytes[0] = kind;
    fx.owner = at;
    fx.vz = vz;
    return world.spawn(fx);
  }
  const Inbound& run() {
    world.run_system(&track_inbound_spells);
    return world.resource<Inbound>();
  }
};

TEST(TrackInboundSpells, CountsCastsAndFlightsPerTargetAndTheHerosOwnCast) {
  InboundWorld w;
  EXPECT_TRUE(w.run().counts.empty());
  const auto m = w.monster(7, 3, {2000.0f, 2000.0f, 0.0f});
  const auto other = w.monster(8, 3, {2500.0f, 2000.0f, 0.0f});
  const auto gone = w.monster(9, 3, {2600.0f, 2000.0f, 0.0f});
  const auto prop = w.world.spawn(engine::Transform{});  // neither the hero nor an actor
  w.cast(other, m);
  w.cast(other, m);
  w.flight(1, m);
  w.cast(m, w.hero);
  w.flight(33, w.hero);
  w.flight(45, other);           // a fire trail still on its way
  w.flight(45, other, 1.0f);     // one that has arrived
  w.flight(2, other);            // not a spell kind
  w.cast(m, gone);
  w.cast(m, prop);
  // Despawned after the cast was spawned, so the pending cast still names an entity that no longer
  // exists.
  w.world.despawn(gone);
  w.cast(m, std::nullopt);
  const Inbound& in = w.run();
  // Object 7 has two casts and a flight. Object 8 keeps just the fire trail whose vz is 0. The
  // hero, under 512, has a cast and a flight. The despawned target and the prop get no entry.
  EXPECT_EQ(in.counts, (Counts{{7, 3}, {8, 1}, {512, 2}}));
  EXPECT_FALSE(in.ours) << "only other casters";

  struct Case {
    const char* name;
    std::optional<bool> at_self;  // none: no target
    bool ours;
  };
  for (const Case& c : {Case{"at a monster", false, true}, Case{"with no target", std::nullopt, true},
                        Case{"at itself", true, false}}) {
    InboundWorld h;
    const auto target = h.monster(7, 3, {2000.0f, 2000.0f, 0.0f});
    h.cast(h.hero, c.at_self ? std::optional{*c.at_self ? h.hero : target} : std::nullopt);
    EXPECT_EQ(h.run().ours, c.ours) << c.name;
  }
}

TEST(TrackInboundSpells, AWhirlCountsOnlyTheCharactersItHasNotSweptYet) {
  InboundWorld w;
  const glm::vec3 c{3000.0f, 3000.0f, 0.0f};
  const auto caster = w.monster(1, 3, c);
  w.monster(2, 3, c + glm::vec3(100.0f, 0.0f, 0.0f));      // east: 90 degrees still ahead
  w.monster(3, 3, c + glm::vec3(0.0f, 100.0f, 0.0f));      // north: swept just now
  w.monster(4, 3, c + glm::vec3(-350.0f, 0.0f, 900.0f));   // west, high above: within reach
  w.monster(5, 3, c + glm::vec3(-350.0f, 0.0f, 0.0f));
  w.monster(6, 3, c + glm::vec3(0.0f, -400.0f, 0.0f));     // south, exactly at the reach
  // Object 5 stood where 4 stands on the map, so only its being gone keeps it out.
  w.world.despawn(w.world.resource<actors::Actors>().by_index.at(5));
  Fx fx;
  fx.part = KindPart::of(FxKind::TwistingSlash).set_f32(4, 0.0f).set_i32(8, 0).set_f32(12, 250.0f);
  fx.owner = caster;
  fx.age = 5;
  w.world.spawn(fx);
  fx.part.set_i32(8, 1);  // the later cuts of a whirl count nothing
  w.world.spawn(fx);
  // 2 and 4 remain: 350 is within reach and 400 is not, and the caster does not count itself. Were
  // the second whirl counted too, both would read 2.
  EXPECT_EQ(w.run().counts, (Counts{{2, 1}, {4, 1}}));
}

}  // namespace
}  // namespace orv::effects
