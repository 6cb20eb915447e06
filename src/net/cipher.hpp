#pragma once
// The session cipher of the game lines: a chained XOR over outgoing bodies, and for C3/C4 packets
// a block stage that turns every 8 bytes (after a serial byte) into an 11-byte block.
#include "net/packet.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace orv::net {

// One key set as configured: the chain key (sending direction only), four moduli below 2^18,
// four multipliers (the receiving direction holds the inverses of the peer's) and four masks.
struct KeySet {
  std::array<std::uint8_t, 32> chain_key{};
  std::array<std::uint32_t, 4> moduli{};
  std::array<std::uint32_t, 4> multipliers{};
  std::array<std::uint32_t, 4> masks{};
};

// The two fixed bytes that enter every block's check bytes.
struct CheckBytes {
  std::uint8_t f = 0;
  std::uint8_t g = 0;
};

// The state of one direction of one line.
struct PacketCipher {
  std::array<std::uint8_t, 32> chain_key{};
  std::array<std::uint32_t, 4> moduli{};
  std::array<std::uint32_t, 4> multipliers{};
  std::array<std::uint32_t, 4> masks{};
  std::array<std::uint64_t, 4> reducers{};  // fast remainder constants, one per modulus
  CheckBytes check{};
  std::uint8_t serial = 0;  // counts this direction's C3/C4 packets, wraps 255 -> 0
};

struct LineCipher {
  PacketCipher sending;
  PacketCipher receiving;
};

// A fresh cipher (serial 0). The moduli must be in 1..2^18-1 (load_net_config checks this).
PacketCipher make_cipher(const KeySet& keys, CheckBytes check);

// Largest plain C3 packet whose enciphered form still fits a one-byte size.
inline constexpr std::size_t kMaxPlainC3 = 185;

// The bytes to put on the wire for one outgoing packet; advances the serial for C3/C4.
// Packets whose size cannot be written in their own head are mended: a C1 longer than 255 bytes
// goes as C2 and a C3 longer than 185 bytes as C4 (logged). A packet shorter than its header, or a
// C2/C4 that cannot fit 65535 bytes, is refused: the result is empty (logged).
// `wipe_plain` overwrites the plain bytes once enciphered (packets that carry a password).
Packet encode_packet(Packet packet, PacketCipher& cipher, bool wipe_plain = false);

// The block stage on its own (benchmarks, tests): one chunk of 1..8 bytes into 11 bytes, and back.
void encipher_block(const PacketCipher& cipher, const std::uint8_t* chunk, std::size_t n,
                    std::uint8_t* block);
// Deciphers one 11-byte block into 8 plain bytes; returns the count of bytes it carries (0..8),
// or -1 when its check bytes are wrong.
int decipher_block(const PacketCipher& cipher, const std::uint8_t* block, std::uint8_t* plain);

// Deciphers a whole C3/C4 packet in place (header kept, serial dropped, size field rewritten).
// Returns an empty text on success, else the reason.
std::string decipher_packet(Packet& packet, PacketCipher& cipher);

}  // namespace orv::net
