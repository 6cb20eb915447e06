#pragma once
// The nine worn slots a character model is built from, and the actor's look as one.
#include "actors/actor.hpp"
#include "net/events.hpp"

#include <array>
#include <cstdint>

namespace orv::actors {

// 0 right hand, 1 left hand, 2 helm, 3 armour, 4 pants, 5 gloves, 6 boots, 7 wings, 8 pet.
enum GearSlotNumber : std::size_t {
  kRightHand = 0,
  kLeftHand = 1,
  kHelm = 2,
  kArmour = 3,
  kPants = 4,
  kGloves = 5,
  kBoots = 6,
  kWings = 7,
  kPet = 8,
};

struct GearSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t spare = 0;  // the pet's option bits in the pet slot, else 0
  std::uint8_t state = 2;  // 0 or 1: an item (1 highlighted), 2: empty
  bool present() const { return state != 2; }
  bool is(std::uint8_t g, std::uint16_t i) const { return present() && group == g && index == i; }
  friend bool operator==(const GearSlot&, const GearSlot&) = default;
};

struct GearLook {
  std::array<GearSlot, 9> slots{};
  const GearSlot& operator[](std::size_t k) const { return slots[k]; }
  GearSlot& operator[](std::size_t k) { return slots[k]; }
  friend bool operator==(const GearLook&, const GearLook&) = default;
};

// The actor's worn look as gear (the option grade is not part of a model's look).
GearLook gear_of(const ActorLook& look);
// A character record's gear block: the glow level 2 x level + 1 gives the level back.
GearLook gear_of(const net::Gear& pieces);

}  // namespace orv::actors
