// read_packet over arbitrary bytes, then the parser over every packet it hands on. The first byte
// picks the mode: raw bytes as they come from a server, or plain packets that are first enciphered
// by a peer holding the matching keys, so that the deciphering paths past the check bytes are
// reached too.
#include "net/config.hpp"
#include "net/framing.hpp"
#include "net/parse.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace orv::net;

std::uint32_t inverse_mod(std::uint32_t a, std::uint32_t m) {
  std::int64_t t = 0, new_t = 1, r = m, new_r = a;
  while (new_r != 0) {
    std::int64_t q = r / new_r, tt = t - q * new_t, rr = r - q * new_r;
    t = new_t, new_t = tt, r = new_r, new_r = rr;
  }
  return static_cast<std::uint32_t>(t < 0 ? t + m : t);
}

struct Keys {
  PacketCipher peer_sending;
  PacketCipher receiving;
};

const Keys& keys() {
  static const Keys k = [] {
    NetConfig config = *load_net_config();
    Keys k;
    k.peer_sending = sending_keys(config, 1);
    k.receiving = k.peer_sending;
    for (int i = 0; i < 4; ++i) {
      k.receiving.multipliers[i] = inverse_mod(k.peer_sending.multipliers[i], k.peer_sending.moduli[i]);
    }
    return k;
  }();
  return k;
}

void read_all(const std::uint8_t* data, std::size_t size) {
  LineCipher line{keys().peer_sending, keys().receiving};
  BufferSource buffer{std::span<const std::uint8_t>(data, size)};
  ByteSource source = buffer.source();
  for (int n = 0; n < 4096; ++n) {
    Expected<Packet> packet = read_packet(line, source);
    if (!packet) return;
    (void)parse_server_packet(*packet);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 1) == 0) {
    read_all(data + 1, size - 1);
    return 0;
  }
  // Enciphered mode: cut the rest into plain packets by their own heads and sizes.
  PacketCipher sender = keys().peer_sending;
  Packet wire;
  std::size_t at = 1;
  while (at + 2 <= size) {
    std::uint8_t head = static_cast<std::uint8_t>(0xC1 + (data[at] & 3));
    std::size_t h = (head == 0xC1 || head == 0xC3) ? 2 : 3;
    std::size_t length = std::min<std::size_t>(h + data[at + 1], size - at);
    if (length < h) break;
    Packet plain(data + at, data + at + length);
    plain[0] = head;
    Packet encoded = encode_packet(plain, sender);
    wire.insert(wire.end(), encoded.begin(), encoded.end());
    at += length;
  }
  read_all(wire.data(), wire.size());
  return 0;
}
