/*
 * Turns a value into log text by choosing a rendering at compile time from its type. Containers,
 * optionals and tuples call debug_form again for their contents, so nested values work to any
 * depth the types allow. Strings and floats end in debug_quoted and debug_float, and types without
 * a branch of their own fall through to fmt.
 */
#pragma once
// Values rendered the way the game's log lines show them: Some(3) / None, quoted and escaped
// strings, [1, 2] lists, (a, b) tuples, floats that keep a ".0" when whole.
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

std::string debug_quoted(std::string_view text);  // "a\"b" with \n, \t, \\ and \u{..} escapes
std::string debug_float(double value, bool single_precision);

// Declared ahead of its body because debug_list calls it for each item while the body in turn
// calls debug_list.
template <class T>
std::string debug_form(const T& value);

namespace detail {
template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};
template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T> struct is_array : std::false_type {};
template <class T, std::size_t N> struct is_array<std::array<T, N>> : std::true_type {};
template <class T> struct is_tuple : std::false_type {};
template <class... T> struct is_tuple<std::tuple<T...>> : std::true_type {};
template <class A, class B> struct is_tuple<std::pair<A, B>> : std::true_type {};

template <class Range>
std::string debug_list(const Range& range) {
  std::string out = "[";
  bool first = true;
  for (const auto& item : range) {
    if (!first) out += ", ";
    first = false;
    out += debug_form(item);
  }
  return out + "]";
}
}  // namespace detail

// The order of the branches matters: bool and char are integral types too, so they must be tested
// before the integer branch or they would not get their own forms. A type that reaches the last
// branch needs an fmt formatter, otherwise the call does not compile.
template <class T>
std::string debug_form(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    return value == '\'' ? "'\\''" : fmt::format("'{}'", value);
  } else if constexpr (std::is_integral_v<T>) {
    return fmt::format("{}", value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return debug_float(static_cast<double>(value), std::is_same_v<T, float>);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return debug_quoted(std::string_view(value));
  } else if constexpr (detail::is_optional<T>::value) {
    return value ? "Some(" + debug_form(*value) + ")" : std::string("None");
  } else if constexpr (detail::is_vector<T>::value || detail::is_array<T>::value) {
    return detail::debug_list(value);
  } else if constexpr (detail::is_tuple<T>::value) {
    std::string out = "(";
    std::apply(
        [&](const auto&... items) {
          bool first = true;
          ((out += (first ? "" : ", ") + debug_form(items), first = false), ...);
        },
        value);
    return out + ")";
  } else {
    return fmt::format("{}", value);
  }
}

}  // namespace engine
