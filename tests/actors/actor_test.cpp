/*
 * Checks small rules of the actor record: which actors count as traps, how an index is taken from
 * the wire, and when a look is present.
 */
#include "actors/actor.hpp"

#include <gtest/gtest.h>

namespace orv::actors {
namespace {

TEST(ActorRecord, TrapClassesAndTheSiegeSwitch) {
  struct Case {
    ActorKind kind;
    std::uint16_t class_number;
    bool siege_on;
    bool trap;
  };
  // Class 216 is a trap only while the siege is off, and a player numbered 100 is none, so kind
  // and number both matter.
  const Case cases[] = {
      {ActorKind::Monster, 100, false, true},  {ActorKind::Monster, 110, false, true},
      {ActorKind::Monster, 111, false, false}, {ActorKind::Monster, 99, false, false},
      {ActorKind::Monster, 204, true, true},   {ActorKind::Monster, 216, false, true},
      {ActorKind::Monster, 216, true, false},  {ActorKind::Player, 100, false, false},
  };
  for (const Case& c : cases) {
    Actor actor;
    actor.kind = c.kind;
    actor.class_number = c.class_number;
    EXPECT_EQ(is_trap_class(actor, c.siege_on), c.trap) << c.class_number << " siege " << c.siege_on;
  }
}

TEST(ActorRecord, WireIndexDropsTheNewFlagAndNoLookIsAllOnes) {
  EXPECT_EQ(index_of_wire(0x8000 | 512), 512);
  ActorLook look{};
  // A zeroed look still counts as present.
  EXPECT_TRUE(look_present(look));
  look[0].state = kNoLook;
  EXPECT_FALSE(look_present(look));
}

}  // namespace
}  // namespace orv::actors
