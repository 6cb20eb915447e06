#pragma once
// The chained byte cipher of version-12 models and of the terrain map, object and attribute files.
// Each plain byte depends on its own cipher byte and the one before it, so deciphering needs no
// state beyond the previous cipher byte.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orv::bmd {

struct ChainCipher {
  std::array<std::uint8_t, 16> key{};
  std::uint8_t start = 0;   // chain byte before the first cipher byte
  std::uint8_t addend = 0;  // added to each cipher byte to give the next chain byte
};

// plain[i] = (cipher[i] ^ key[i % 16]) - chain; chain = cipher[i] + addend. In place; the key
// index counts from the first byte of the span.
void chain_decipher(std::span<std::uint8_t> bytes, const ChainCipher& cipher);
// The inverse, for fixtures and tools.
void chain_encipher(std::span<std::uint8_t> bytes, const ChainCipher& cipher);

// The values the game data was made with, from the settings "orv.chain_key", "orv.chain_start"
// and "orv.chain_addend"; nothing (logged once) when a setting is not the right number of bytes.
std::optional<ChainCipher> chain_cipher_from_settings();

// A 3-byte repeating XOR key (the scrambled data tables, the second stage of attribute files).
using XorKey = std::array<std::uint8_t, 3>;

// bytes[m] ^= key[(m + phase) % 3].
void xor3(std::span<std::uint8_t> bytes, const XorKey& key, std::size_t phase = 0);

// "orv.data_xor_key" and "orv.attribute_xor_key"; nothing (logged once) when malformed.
std::optional<XorKey> data_xor_key_from_settings();
std::optional<XorKey> attribute_xor_key_from_settings();

}  // namespace orv::bmd
