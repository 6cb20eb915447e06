#pragma once
// Identity and readable names of types, without RTTI.
#include <atomic>
#include <cstdint>
#include <string_view>

namespace engine {

using TypeKey = const void*;

template <class T>
TypeKey type_key() {
  static const char key = 0;
  return &key;
}

// "orv::hud::HudPlugin" for orv::hud::HudPlugin.
template <class T>
constexpr std::string_view type_name_of() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  auto start = pretty.find("T = ");
  if (start == std::string_view::npos) return pretty;
  start += 4;
  auto end = pretty.find_first_of(";]", start);
  return pretty.substr(start, end - start);
}

// Worked out at compile time.
template <class T>
inline constexpr std::string_view type_name_v = type_name_of<T>();
template <class T>
constexpr std::string_view type_name() {
  return type_name_v<T>;
}

namespace detail {
inline std::atomic<std::uint32_t>& next_dense_id(int family) {
  static std::atomic<std::uint32_t> counters[4];
  return counters[family];
}
}  // namespace detail

// Small dense ids per family (0 components, 1 resources, 2 messages), for vector-indexed lookups.
template <class T, int Family>
std::uint32_t dense_id() {
  static const std::uint32_t id = detail::next_dense_id(Family).fetch_add(1);
  return id;
}

}  // namespace engine
