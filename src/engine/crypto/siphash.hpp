#pragma once
// SipHash (Aumasson and Bernstein): a keyed 64-bit hash with a 128-bit key. SipHash-c-d runs c
// compression rounds per 8-byte word and d finalisation rounds.
#include <array>
#include <cstdint>
#include <span>

namespace engine::crypto {

using SipKey = std::array<std::uint8_t, 16>;  // k0 = bytes 0-7, k1 = bytes 8-15, little-endian

std::uint64_t siphash(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes,
                      int compression_rounds, int finalization_rounds);

inline std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes) {
  return siphash(k0, k1, bytes, 1, 3);
}
inline std::uint64_t siphash24(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes) {
  return siphash(k0, k1, bytes, 2, 4);
}

std::uint64_t siphash13(const SipKey& key, std::span<const std::uint8_t> bytes);
std::uint64_t siphash24(const SipKey& key, std::span<const std::uint8_t> bytes);

}  // namespace engine::crypto
