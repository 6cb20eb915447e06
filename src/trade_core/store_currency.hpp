#pragma once
// Whether every personal store sells for Pelk, as the server last said (process-wide: the trade
// module writes it in every screen, the windows' price lines read it), and the currency the
// stores trade in on a map.
#include <atomic>
#include <cstdint>
#include <optional>

namespace orv::trade {

namespace detail {
inline std::atomic<bool> g_pelk_only_stores{false};
}  // namespace detail

inline bool pelk_only_stores() { return detail::g_pelk_only_stores.load(std::memory_order_relaxed); }
inline void set_pelk_only_stores(bool on) { detail::g_pelk_only_stores.store(on, std::memory_order_relaxed); }

// Currency kinds of player trading.
inline constexpr std::uint8_t kPelk = 0;
inline constexpr std::uint8_t kPhyrrin = 1;
inline constexpr std::uint8_t kWyndrel = 2;

// Map 0 trades in Jewels of Wyndrel, maps 2 and 82 in Jewels of Phyrrin, the rest in Pelk; every
// map in Pelk while the Pelk-only flag is set or the map is not known.
inline std::uint8_t store_currency(std::optional<std::uint16_t> map, bool pelk_only) {
  if (pelk_only || !map) return kPelk;
  if (*map == 0) return kWyndrel;
  if (*map == 2 || *map == 82) return kPhyrrin;
  return kPelk;
}

}  // namespace orv::trade
