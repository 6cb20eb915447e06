#pragma once
// The raw packet and the value-or-reason result the game connection passes around.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::net {

// One whole packet with its header: C1/C3 [size] [code] ..., C2/C4 [size hi] [size lo] [code] ...
// An empty packet on the outgoing queue means "close our side of the line".
using Packet = std::vector<std::uint8_t>;

// A value, or the text that says why there is none.
template <class T>
struct Expected {
  std::optional<T> value;
  std::string error;

  static Expected fail(std::string text) {
    Expected e;
    e.error = std::move(text);
    return e;
  }
  Expected() = default;
  Expected(T v) : value(std::move(v)) {}  // NOLINT: implicit on purpose, like std::expected

  explicit operator bool() const noexcept { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

// Byte offset of the code byte: 2 for C1/C3, 3 for C2/C4 (and any other head).
inline std::size_t code_offset(std::uint8_t head) { return (head == 0xC1 || head == 0xC3) ? 2 : 3; }

// True when the packet's code and sub code are (code, sub): bytes 2..3 of a C1/C3 packet of at
// least 4 bytes, bytes 3..4 of a C2/C4 packet of at least 5 bytes.
bool has_code(const Packet& packet, std::uint8_t code, std::uint8_t sub);

// Overwrites the bytes before releasing them, so secrets do not linger in freed memory.
void wipe(Packet& bytes);
void wipe(std::string& text);

}  // namespace orv::net
