#pragma once
// One named entry of an event result packet: a name and three values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::effects {

struct NamedEntry {
  std::string name;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
  friend bool operator==(const NamedEntry&, const NamedEntry&) = default;
};
// Entry a of the 24-byte entries after an event result packet's 5-byte header; nothing when the
// packet is too short for it.
std::optional<NamedEntry> named_entry_at(std::span<const std::uint8_t> packet, std::size_t a);

}  // namespace orv::effects
