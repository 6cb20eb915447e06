#pragma once
// The worn-item look of a showcase figure (and of any character built from a look): nine slots,
// and the random but plausible look of a class drawn from the built-in item definitions.
#include <array>
#include <cstdint>

namespace orv::showcase {

struct LookSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;      // 0..13 here
  std::uint8_t reserved = 0;
  std::uint8_t excellent = 2;  // 1 glowing, 0 plain, 2 empty slot
  bool empty() const { return excellent == 2; }
  friend bool operator==(const LookSlot&, const LookSlot&) = default;
};

// 0 right hand, 1 left hand, 2 helm, 3 armour, 4 pants, 5 gloves, 6 boots, 7 wings, 8 unused.
struct GearLook {
  std::array<LookSlot, 9> slots{};
  friend bool operator==(const GearLook&, const GearLook&) = default;
};

// The showcase's own generator: one xorshift step, r = (x mod 10000) / 10000 in [0, 1).
float draw(std::uint32_t& state);

// Whether item (group, index) may be worn by class c (1..7): it has a model, its content tier is
// enabled, it has a definition and the class byte is set.
using CandidateRule = bool (*)(std::uint8_t group, std::uint16_t index, std::uint8_t class_number);
bool item_candidate(std::uint8_t group, std::uint16_t index, std::uint8_t class_number);

// A random look for the class, every draw taken from `state`.
GearLook showcase_pose(std::uint8_t class_number, std::uint32_t& state, CandidateRule candidate = item_candidate);

// Whether the item's definition marks it two-handed (false without one).
bool two_handed(std::uint8_t group, std::uint16_t index);

}  // namespace orv::showcase
