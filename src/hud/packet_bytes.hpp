#pragma once
// Little readers of the raw packet copies the HUD picks its numbers from. Callers check the
// length first.
#include <cstdint>
#include <span>

namespace orv::hud {

inline std::uint16_t packet_le16(std::span<const std::uint8_t> p, std::size_t at) {
  return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}
inline std::uint32_t packet_le32(std::span<const std::uint8_t> p, std::size_t at) {
  return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
         (static_cast<std::uint32_t>(p[at + 2]) << 16) | (static_cast<std::uint32_t>(p[at + 3]) << 24);
}
// An object index written little-endian, its top bit cleared.
inline std::uint16_t packet_le_index(std::span<const std::uint8_t> p, std::size_t at) {
  return static_cast<std::uint16_t>(p[at] | ((p[at + 1] & 0x7F) << 8));
}
// An object index written big-endian, its top bit cleared.
inline std::uint16_t packet_be_index(std::span<const std::uint8_t> p, std::size_t at) {
  return static_cast<std::uint16_t>(((p[at] & 0x7F) << 8) | p[at + 1]);
}

}  // namespace orv::hud
