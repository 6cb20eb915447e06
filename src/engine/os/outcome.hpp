#pragma once
// A value or an error text: how the platform services report failure (no exceptions).
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The failing side of an Outcome; converts into an Outcome of any type.
struct Failure {
  std::string error;
};

inline Failure fail(std::string error) { return Failure{std::move(error)}; }

template <class T>
struct Outcome {
  std::optional<T> value;
  std::string error;  // set when value is empty

  Outcome(T v) : value(std::move(v)) {}
  Outcome(Failure f) : error(std::move(f.error)) {}

  bool ok() const { return value.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

template <>
struct Outcome<void> {
  bool succeeded = true;
  std::string error;

  Outcome() = default;
  Outcome(Failure f) : succeeded(false), error(std::move(f.error)) {}

  bool ok() const { return succeeded; }
  explicit operator bool() const { return succeeded; }
};

}  // namespace engine
