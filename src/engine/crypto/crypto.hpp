#pragma once
// SHA-256, ECDSA P-256 verification and system randomness (OpenSSL's libcrypto underneath).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Sha256 = std::array<std::uint8_t, 32>;

Sha256 sha256(std::span<const std::uint8_t> bytes);
Sha256 sha256(std::string_view bytes);

// Checks an ECDSA signature over SHA-256(message) with a P-256 public key.
//   public_key: 65 bytes, SEC1 uncompressed (0x04, x, y);
//   signature:  64 bytes, r then s, each 32 bytes big-endian.
// False for anything that is not a valid signature: wrong lengths, another encoding, a point
// not on the curve, r or s zero or not below the group order, or a mismatch.
bool ecdsa_p256_verify(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature);

// Bytes from the system's cryptographic random source.
void random_fill(std::span<std::uint8_t> out);
std::vector<std::uint8_t> random_bytes(std::size_t n);
std::uint64_t random_u64();

}  // namespace engine::crypto
