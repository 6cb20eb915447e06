/*
 * Decides whether a potion in a bag slot may be drunk and keeps a pending mark until its effect
 * shows. try_drink_potion records the current value and time, and note_potion_vitals lifts the
 * mark once that value differs.
 */
#include "inventory/potion_gate.hpp"

namespace orv::inventory {

bool try_drink_potion(PotionState& state, const Inventory& inventory, std::uint8_t slot, const PotionVitals& vitals,
                      double now, double min_interval) {
  const auto it = inventory.bag.find(slot);
  if (it == inventory.bag.end() || it->second.group != 14 || it->second.index > 6) return false;
  const bool mana = it->second.index >= 4;
  PotionDrink& kind = mana ? state.mana : state.healing;
  const PotionDrink& other = mana ? state.healing : state.mana;
  const std::uint32_t value = mana ? vitals.mana : vitals.life;
  const std::uint32_t maximum = mana ? vitals.max_mana : vitals.max_life;
  if (kind.pending_at) return false;
  // Widened to 64 bits so that adding 1 cannot wrap. With a maximum of 100, 99 is refused and 98
  // passes; a maximum of 0 is refused too.
  if (static_cast<std::uint64_t>(value) + 1 >= maximum) return false;
  if (other.drunk_at && now - *other.drunk_at < 0.5) return false;
  if (kind.drunk_at && now - *kind.drunk_at < min_interval) return false;
  kind.pending_at = value;
  kind.drunk_at = now;
  return true;
}

void note_potion_vitals(PotionState& state, const PotionVitals& vitals) {
  if (state.healing.pending_at && *state.healing.pending_at != vitals.life) state.healing.pending_at.reset();
  if (state.mana.pending_at && *state.mana.pending_at != vitals.mana) state.mana.pending_at.reset();
}

}  // namespace orv::inventory
