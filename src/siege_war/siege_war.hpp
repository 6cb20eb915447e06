#pragma once
// The siege war's process-wide flags, written only by the siege war's packet reader and its reset
// and read by other subsystems without locking:
// - siege_battle: the battle runs (the music follows it);
// - siege_on_field: the battle runs and the hero stands on the siege field (map 30); while it is
//   set the siege frame owns Tab and the map pane stays shut;
// - crown_open: the crown's protection is down on the field; the crown (class 216) then stops
//   counting as an NPC for the actor, combat, skill, effect, chat and touch code.
#include <atomic>

namespace orv::siege_war {

namespace detail {
inline std::atomic<bool> g_battle{false};
inline std::atomic<bool> g_on_field{false};
inline std::atomic<bool> g_crown_open{false};
}  // namespace detail

inline bool siege_battle() { return detail::g_battle.load(std::memory_order_relaxed); }
inline bool siege_on_field() { return detail::g_on_field.load(std::memory_order_relaxed); }
inline bool crown_open() { return detail::g_crown_open.load(std::memory_order_relaxed); }

inline void set_siege_battle(bool on) { detail::g_battle.store(on, std::memory_order_relaxed); }
// Swapped, so that exactly one caller sees the change: returns the old value.
inline bool swap_siege_on_field(bool on) { return detail::g_on_field.exchange(on); }
inline void set_crown_open(bool on) { detail::g_crown_open.store(on, std::memory_order_relaxed); }

}  // namespace orv::siege_war
