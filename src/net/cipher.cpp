/*
 * Enciphers outgoing packets and deciphers incoming C3/C4 ones. encode_packet settles the head,
 * runs the chained XOR and, for C3/C4, cuts the serial and body into chunks for encipher_block;
 * decipher_packet reverses only the block stage. The PacketCipher carries the serial from packet
 * to packet, so the packets of one direction must pass through the same cipher in wire order.
 */
#include "net/cipher.hpp"

#include "engine/log/log.hpp"

#include <cstring>

namespace orv::net {
namespace {

// Lemire's remainder by a fixed divisor: exact for every 32-bit numerator and divisor >= 1.
inline std::uint64_t reducer_for(std::uint32_t d) { return ~std::uint64_t{0} / d + 1; }
inline std::uint32_t fast_mod(std::uint32_t a, std::uint64_t reducer, std::uint32_t d) {
  // The low 64 bits hold the fraction of a / d, and multiplying by d brings the remainder into the
  // upper half. For a = 5, d = 3 the reducer is 0x5555555555555556, low is 0xAAAAAAAAAAAAAAAE, and
  // the result is 2.
  std::uint64_t low = reducer * a;
  return static_cast<std::uint32_t>((static_cast<unsigned __int128>(low) * d) >> 64);
}

// Value f's 18 bits in stream order: bits 7..0, 15..8, 17, 16.
inline std::uint32_t to_stream(std::uint32_t f) {
  return ((f & 0xFF) << 10) | (((f >> 8) & 0xFF) << 2) | (((f >> 17) & 1) << 1) | ((f >> 16) & 1);
}
inline std::uint32_t from_stream(std::uint32_t r) {
  return ((r >> 10) & 0xFF) | (((r >> 2) & 0xFF) << 8) | (((r >> 1) & 1) << 17) | ((r & 1) << 16);
}

void write_size(Packet& packet, std::size_t header) {
  if (header == 2) {
    packet[1] = static_cast<std::uint8_t>(packet.size());
  } else {
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
  }
}

// Rewrites a one-byte-size packet as its two-byte-size form (C1 -> C2, C3 -> C4).
Packet widen(const Packet& packet) {
  Packet wide;
  wide.reserve(packet.size() + 1);
  wide.push_back(static_cast<std::uint8_t>(packet[0] + 1));
  wide.push_back(0);
  wide.push_back(0);
  wide.insert(wide.end(), packet.begin() + 2, packet.end());
  write_size(wide, 3);
  return wide;
}

}  // namespace

PacketCipher make_cipher(const KeySet& keys, CheckBytes check) {
  PacketCipher c;
  c.chain_key = keys.chain_key;
  c.moduli = keys.moduli;
  c.multipliers = keys.multipliers;
  c.masks = keys.masks;
  // A zero modulus takes the reducer of 1 so that this division cannot fail; the modulus itself is
  // stored as given.
  for (int k = 0; k < 4; ++k) c.reducers[k] = reducer_for(keys.moduli[k] ? keys.moduli[k] : 1);
  c.check = check;
  return c;
}

void encipher_block(const PacketCipher& c, const std::uint8_t* chunk, std::size_t n,
                    std::uint8_t* block) {
  std::uint8_t plain[8];
  if (n == 8) {
    std::memcpy(plain, chunk, 8);
  } else {
    std::memset(plain, 0, 8);
    // A short chunk is padded with zeros, and n travels in the check bytes so that the receiver
    // can drop the padding.
    std::memcpy(plain, chunk, n);
  }
  std::uint32_t w[4];
  for (int k = 0; k < 4; ++k) w[k] = static_cast<std::uint32_t>(plain[2 * k] | (plain[2 * k + 1] << 8));
  std::uint32_t e[4];
  e[0] = fast_mod((w[0] ^ c.masks[0]) * c.multipliers[0], c.reducers[0], c.moduli[0]);
  // Each word takes in the low 16 bits of the enciphered word before it, so the words must be
  // worked in ascending order.
  for (int k = 1; k < 4; ++k) {
    e[k] = fast_mod((w[k] ^ c.masks[k] ^ (e[k - 1] & 0xFFFF)) * c.multipliers[k], c.reducers[k],
                    c.moduli[k]);
  }
  std::uint32_t f[4];
  // This second pass mixes in the next word as it was before this pass, hence the separate array;
  // decipher_block has to undo it from the last word back.
  for (int k = 0; k < 3; ++k) f[k] = e[k] ^ c.masks[k] ^ (e[k + 1] & 0xFFFF);
  f[3] = e[3];
  unsigned __int128 acc = 0;
  for (int k = 0; k < 4; ++k) acc = (acc << 18) | (to_stream(f[k]) & 0x3FFFF);
  // The four 18-bit values fill 72 bits, so the nine bytes come out at shifts 64, 56 and so on
  // down to 0.
  for (int i = 0; i < 9; ++i) block[i] = static_cast<std::uint8_t>(acc >> (64 - 8 * i));
  std::uint8_t sum = 0;
  for (std::uint8_t b : plain) sum ^= b;
  std::uint8_t check = sum ^ c.check.f;
  block[10] = check;
  block[9] = static_cast<std::uint8_t>(n ^ check ^ c.check.g);
}

int decipher_block(const PacketCipher& c, const std::uint8_t* block, std::uint8_t* plain) {
  unsigned __int128 acc = 0;
  for (int i = 0; i < 9; ++i) acc = (acc << 8) | block[i];
  std::uint32_t d[4];
  for (int k = 0; k < 4; ++k) d[k] = from_stream(static_cast<std::uint32_t>(acc >> (54 - 18 * k)) & 0x3FFFF);
  // d[3] was sent unmixed, so the unmixing starts there: d[1] needs the restored d[2], and d[0]
  // the restored d[1].
  d[2] ^= c.masks[2] ^ (d[3] & 0xFFFF);
  d[1] ^= c.masks[1] ^ (d[2] & 0xFFFF);
  d[0] ^= c.masks[0] ^ (d[1] & 0xFFFF);
  std::uint32_t w[4];
  w[0] = fast_mod(d[0] * c.multipliers[0], c.reducers[0], c.moduli[0]) ^ c.masks[0];
  for (int k = 1; k < 4; ++k) {
    // The mask and the previous word come off after the multiplication, the reverse of
    // encipher_block. d[k - 1] is still the enciphered word, as it was when sending.
    w[k] = fast_mod(d[k] * c.multipliers[k], c.reducers[k], c.moduli[k]) ^ c.masks[k] ^ (d[k - 1] & 0xFFFF);
  }
  std::uint8_t sum = 0;
  for (int k = 0; k < 4; ++k) {
    plain[2 * k] = static_cast<std::uint8_t>(w[k]);
    plain[2 * k + 1] = static_cast<std::uint8_t>(w[k] >> 8);
    sum ^= plain[2 * k] ^ plain[2 * k + 1];
  }
  std::uint8_t n = block[9] ^ block[10] ^ c.check.g;
  // The sum covers all eight bytes, padding included. Refusing n above 8 lets decipher_packet copy
  // n bytes out of its eight-byte buffer.
  if (n > 8 || (sum ^ block[10]) != c.check.f) return -1;
  return n;
}

Packet encode_packet(Packet packet, PacketCipher& cipher, bool wipe_plain) {
  if (packet.empty()) return packet;
  std::uint8_t head = packet[0];
  bool one_byte_size = head == 0xC1 || head == 0xC3;
  std::size_t h = one_byte_size ? 2 : 3;
  if (packet.size() < h) {
    ORV_LOG(error, "orv_client::net", "net: a {}-byte packet is shorter than its header, not sent",
            packet.size());
    return {};
  }
  if (head == 0xC1 && packet.size() > 255) {
    ORV_LOG(warn, "orv_client::net", "net: C1 packet of {} bytes (code {:#04x}) sent as C2",
            packet.size(), packet.size() > 2 ? packet[2] : 0);
    packet = widen(packet);
    head = 0xC2, h = 3;
  } else if (head == 0xC3 && packet.size() > kMaxPlainC3) {
    Packet wide = widen(packet);
    // widen copies, so the old buffer still holds the plain bytes and is wiped before the
    // assignment lets it go.
    if (wipe_plain) wipe(packet);
    packet = std::move(wide);
    head = 0xC4, h = 3;
  }
  if (head == 0xC2 && packet.size() > 0xFFFF) {
    ORV_LOG(error, "orv_client::net", "net: C2 packet of {} bytes is too long, not sent", packet.size());
    return {};
  }

  // Chained XOR from the first byte after the code; the code byte itself stays plain.
  std::size_t s = h + 1;
  // Ascending order matters, since each byte takes in the already changed byte before it. The key
  // index counts from the packet's start, header included, so any widening must come first.
  for (std::size_t i = s; i < packet.size(); ++i) {
    packet[i] ^= cipher.chain_key[i % 32] ^ packet[i - 1];
  }
  if (head != 0xC3 && head != 0xC4) return packet;

  // S = serial + the bytes from the code on, in blocks of 8 -> 11.
  std::size_t body = packet.size() - h;  // bytes of S after the serial
  std::size_t s_len = body + 1;
  // Rounds up to whole blocks: a 12-byte C3 has a body of 10 and s_len 11, which makes 2 blocks
  // and a total of 24.
  std::size_t blocks = (s_len + 7) / 8;
  std::size_t total = h + blocks * 11;
  if (head == 0xC4 && total > 0xFFFF) {
    ORV_LOG(error, "orv_client::net", "net: C4 packet of {} bytes is too long, not sent", packet.size());
    return {};
  }
  Packet out(total);
  std::memcpy(out.data(), packet.data(), h);
  // S is laid out in place: the serial over the last size byte, then the bytes from the code on.
  packet[h - 1] = cipher.serial;
  const std::uint8_t* s_bytes = packet.data() + h - 1;
  for (std::size_t b = 0; b < blocks; ++b) {
    std::size_t taken = b * 8;
    std::size_t n = std::min<std::size_t>(8, s_len - taken);
    encipher_block(cipher, s_bytes + taken, n, out.data() + h + b * 11);
  }
  // Advanced only once the packet is certain to be returned; a refused one leaves the serial in
  // step with the peer.
  ++cipher.serial;
  write_size(out, h);
  if (wipe_plain) wipe(packet);
  return out;
}

// The packet must already hold its full header. On failure the serial stays as it was, but the
// packet may be partly overwritten and is of no further use.
std::string decipher_packet(Packet& packet, PacketCipher& cipher) {
  std::size_t h = packet[0] == 0xC3 ? 2 : 3;
  std::size_t enciphered = packet.size() - h;
  if (enciphered % 11 != 0) return "bad encrypted packet size";
  std::size_t out = h;
  std::uint8_t plain[8];
  for (std::size_t at = h; at < packet.size(); at += 11) {
    int n = decipher_block(cipher, packet.data() + at, plain);
    if (n < 0) return "bad block checksum";
    // Writing never overtakes reading: block k lands at or before h + 8k < h + 11k.
    std::memcpy(packet.data() + out, plain, static_cast<std::size_t>(n));
    out += static_cast<std::size_t>(n);
  }
  // out still at h means the blocks carried no bytes, so there is no serial to compare.
  if (out == h || packet[h] != cipher.serial) return "packet counter out of sync";
  ++cipher.serial;
  packet.erase(packet.begin() + static_cast<std::ptrdiff_t>(h));
  // out counted the serial that was just erased, hence one less; this also cuts off the leftover
  // enciphered bytes.
  packet.resize(out - 1);
  write_size(packet, h);
  return {};
}

}  // namespace orv::net
