#pragma once
// Least form of the potion gate: whether a healing or mana potion in a bag slot may be drunk now,
// so that a drink is not sent again before the last one shows. The inventory's use flow joins it.
#include "inventory/inventory.hpp"

#include <cstdint>
#include <optional>

namespace orv::inventory {

// One kind of drink: the value it was drunk at while it is pending, and when it was drunk.
struct PotionDrink {
  std::optional<std::uint32_t> pending_at;  // life or mana when the drink went out
  std::optional<double> drunk_at;
};

struct PotionState {
  PotionDrink healing;  // items (14, 0..3)
  PotionDrink mana;     // items (14, 4..6)
};

// Life and mana with their maximums.
struct PotionVitals {
  std::uint32_t life = 0, max_life = 0, mana = 0, max_mana = 0;
};

// For a healing or mana potion in the slot: false while a drink of that kind is pending, when
// that value is full (at least its maximum - 1), within 0.5 s of the last drink of the other kind
// or within `min_interval` of the last drink of this kind; otherwise the drink is recorded as
// pending and the answer is true. Any other item, or an empty slot, is false.
bool try_drink_potion(PotionState& state, const Inventory& inventory, std::uint8_t slot, const PotionVitals& vitals,
                      double now, double min_interval);

// A new life or mana value arrived: a pending drink of that kind whose value changed is done.
void note_potion_vitals(PotionState& state, const PotionVitals& vitals);

}  // namespace orv::inventory
