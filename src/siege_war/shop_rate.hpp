#pragma once
// The castle's tax rate on NPC shops, as the shop panels and the item prices show it.
// Least form: the castle siege stores it from the server's castle information once it joins
// this module; until then it stays 0.
#include <atomic>
#include <cstdint>

namespace orv::siege_war {

namespace detail {
inline std::atomic<std::uint8_t> g_shop_rate{0};
}  // namespace detail

inline std::uint8_t shop_rate() { return detail::g_shop_rate.load(std::memory_order_relaxed); }
inline void set_shop_rate(std::uint8_t rate) { detail::g_shop_rate.store(rate, std::memory_order_relaxed); }

}  // namespace orv::siege_war
