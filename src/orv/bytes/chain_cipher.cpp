/*
 * Undoes and applies two byte scrambles in place and loads their keys from hex settings. The
 * chained cipher carries a running byte made from each cipher byte, while xor3 only repeats three
 * key bytes and so is its own inverse. The settings functions all go through fixed_bytes, which
 * insists on an exact length.
 */
#include "orv/bytes/chain_cipher.hpp"

#include "engine/log/log.hpp"
#include "settings/settings.hpp"

#include <atomic>
#include <string_view>

namespace orv::bmd {

void chain_decipher(std::span<std::uint8_t> bytes, const ChainCipher& cipher) {
  std::uint8_t chain = cipher.start;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Saved before the overwrite, because the next chain byte comes from the cipher byte and not
    // the plain one. With key byte 0x0F, chain 0x05 and c 0x3C, the XOR gives 0x33 and the plain
    // byte is 0x2E.
    const std::uint8_t c = bytes[i];
    bytes[i] = static_cast<std::uint8_t>((c ^ cipher.key[i & 15]) - chain);
    chain = static_cast<std::uint8_t>(c + cipher.addend);
  }
}

void chain_encipher(std::span<std::uint8_t> bytes, const ChainCipher& cipher) {
  std::uint8_t chain = cipher.start;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t c = static_cast<std::uint8_t>((bytes[i] + chain) ^ cipher.key[i & 15]);
    bytes[i] = c;
    chain = static_cast<std::uint8_t>(c + cipher.addend);
  }
}

void xor3(std::span<std::uint8_t> bytes, const XorKey& key, std::size_t phase) {
  std::size_t k = phase % 3;
  for (std::uint8_t& b : bytes) {
    b ^= key[k];
    k = k == 2 ? 0 : k + 1;
  }
}

namespace {

// Reads a setting of exactly n bytes; logs a malformed one once per name.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> fixed_bytes(std::string_view name, std::atomic<bool>& logged) {
  auto bytes = orv::settings::hex_bytes(name);
  if (!bytes || bytes->size() != N) {
    // exchange returns the old value, so one call logs even when several threads fail together.
    if (!logged.exchange(true))
      ORV_LOG(error, "orv_client::orv", "orv: setting {} must be {} bytes of hex; files that need it are refused",
              name, N);
    return std::nullopt;
  }
  std::array<std::uint8_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = (*bytes)[i];
  return out;
}

}  // namespace

std::optional<ChainCipher> chain_cipher_from_settings() {
  static std::atomic<bool> logged_key{false}, logged_start{false}, logged_addend{false};
  // All three are read before the test, so each malformed setting gets its own log line.
  auto key = fixed_bytes<16>("orv.chain_key", logged_key);
  auto start = fixed_bytes<1>("orv.chain_start", logged_start);
  auto addend = fixed_bytes<1>("orv.chain_addend", logged_addend);
  if (!key || !start || !addend) return std::nullopt;
  return ChainCipher{*key, (*start)[0], (*addend)[0]};
}

std::optional<XorKey> data_xor_key_from_settings() {
  static std::atomic<bool> logged{false};
  return fixed_bytes<3>("orv.data_xor_key", logged);
}

std::optional<XorKey> attribute_xor_key_from_settings() {
  static std::atomic<bool> logged{false};
  return fixed_bytes<3>("orv.attribute_xor_key", logged);
}

}  // namespace orv::bmd
