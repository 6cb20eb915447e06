#pragma once
// The outcome of a reader: a value, or the reason it was refused (for the caller's log line).
#include <optional>
#include <string>
#include <utility>

namespace orv {

template <class T>
struct Read {
  std::optional<T> value;
  std::string refusal;  // empty when value is present

  explicit operator bool() const { return value.has_value(); }
  static Read refuse(std::string why) { return Read{std::nullopt, std::move(why)}; }
};

}  // namespace orv
