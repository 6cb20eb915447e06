/*
 * Computes SipHash over a byte span: the key seeds four 64-bit words, the input is absorbed eight
 * bytes at a time, and the state is folded to 64 bits by XOR. The key-array overloads only split
 * the key and choose the round counts.
 */
#include "engine/crypto/siphash.hpp"

namespace engine::crypto {

namespace {

std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

// n must be at most 8, as a shift by 64 is undefined; bytes 01 02 give 0x0201 whatever the host's
// byte order.
std::uint64_t load_le(const std::uint8_t* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
    v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
  }
  void absorb(std::uint64_t m, int rounds) {
    v3 ^= m;
    for (int i = 0; i < rounds; ++i) round();
    v0 ^= m;
  }
};

}  // namespace

std::uint64_t siphash(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes,
                      int compression_rounds, int finalization_rounds) {
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  // Rounds down to a multiple of 8: 13 bytes give 8, leaving 5 for the tail.
  const std::size_t whole = bytes.size() & ~static_cast<std::size_t>(7);
  for (std::size_t i = 0; i < whole; i += 8) s.absorb(load_le(bytes.data() + i, 8), compression_rounds);
  // The last word: the remaining bytes, with the length's low byte on top.
  std::uint64_t tail = whole < bytes.size() ? load_le(bytes.data() + whole, bytes.size() - whole) : 0;
  // The tail fills at most 7 bytes, so the top one is free; even empty input absorbs this word.
  std::uint64_t last = tail | (static_cast<std::uint64_t>(bytes.size() & 0xFF) << 56);
  s.absorb(last, compression_rounds);
  s.v2 ^= 0xFF;
  for (int i = 0; i < finalization_rounds; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t siphash13(const SipKey& key, std::span<const std::uint8_t> bytes) {
  return siphash(load_le(key.data(), 8), load_le(key.data() + 8, 8), bytes, 1, 3);
}

std::uint64_t siphash24(const SipKey& key, std::span<const std::uint8_t> bytes) {
  return siphash(load_le(key.data(), 8), load_le(key.data() + 8, 8), bytes, 2, 4);
}

}  // namespace engine::crypto
