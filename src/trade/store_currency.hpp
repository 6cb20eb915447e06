#pragma once
// Whether every personal store sells for pelk, as the server last said. Least form: the trade
// module sets it from the server's store messages once it reads them; until then it stays 0.
#include <atomic>
#include <cstdint>

namespace orv::trade {

namespace detail {
inline std::atomic<std::uint8_t> g_stores_sell_for_pelk{0};
}  // namespace detail

inline std::uint8_t stores_sell_for_pelk() { return detail::g_stores_sell_for_pelk.load(std::memory_order_relaxed); }
inline void set_stores_sell_for_pelk(std::uint8_t on) { detail::g_stores_sell_for_pelk.store(on, std::memory_order_relaxed); }

}  // namespace orv::trade
