// Throughput of the session cipher (goal: at least 200 MB/s deciphering) and of the server-message
// parser over a mixed world stream (goal: at least 1,000,000 packets a second).
#include "net/config.hpp"
#include "net/framing.hpp"
#include "net/parse.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace orv::net;

// Extended Euclid: r and new_r shrink to the greatest common divisor while t follows the factor of
// a. The result is an inverse only if a and m share no factor. For a = 3, m = 7 the quotients are
// 2 and 3, t ends at -2 and 5 is returned, since 3 * 5 = 15 leaves 1.
std::uint32_t inverse_mod(std::uint32_t a, std::uint32_t m) {
  std::int64_t t = 0, new_t = 1, r = m, new_r = a;
  while (new_r != 0) {
    // All three values come from the old pairs, so they are computed before the next line shifts
    // the pairs along.
    std::int64_t q = r / new_r, tt = t - q * new_t, rr = r - q * new_r;
    t = new_t, new_t = tt, r = new_r, new_r = rr;
  }
  // t can end below zero but stays smaller than m in size, so adding m once brings it into range.
  return static_cast<std::uint32_t>(t < 0 ? t + m : t);
}

// A sender and the receiver that deciphers what it sends (the receiving multipliers are the
// sender's inverses, as between the client and a server).
struct Pair {
  PacketCipher sender;
  PacketCipher receiver;
};

Pair pair() {
  NetConfig config = *load_net_config();
  Pair p{sending_keys(config, 1), sending_keys(config, 1)};
  // Both ciphers start from the same keys, so the moduli already agree and only the four
  // multipliers need inverting.
  for (int k = 0; k < 4; ++k) p.receiver.multipliers[k] = inverse_mod(p.sender.multipliers[k], p.sender.moduli[k]);
  return p;
}

Packet packet_of(std::uint8_t head, std::size_t length) {
  // Seeding with the length makes the filler bytes the same on each run; the header is written
  // over them afterwards, so length must be at least 3.
  std::mt19937 rng(static_cast<unsigned>(length));
  Packet p(length);
  for (auto& b : p) b = static_cast<std::uint8_t>(rng());
  p[0] = head;
  // A 0xC3 packet has one length byte, so its length must stay below 256. Other heads get two,
  // high byte first: 1024 is written as 4, 0.
  if (head == 0xC3) {
    p[1] = static_cast<std::uint8_t>(length);
  } else {
    p[1] = static_cast<std::uint8_t>(length >> 8);
    p[2] = static_cast<std::uint8_t>(length);
  }
  return p;
}

void BM_Encode(benchmark::State& state) {
  auto head = static_cast<std::uint8_t>(state.range(0));
  auto length = static_cast<std::size_t>(state.range(1));
  Packet plain = packet_of(head, length);
  PacketCipher cipher = pair().sender;
  for (auto _ : state) {
    Packet wire = encode_packet(plain, cipher);
    benchmark::DoNotOptimize(wire.data());
  }
  // Counts the plain bytes that went in, not the size of the enciphered result.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}
BENCHMARK(BM_Encode)->Args({0xC3, 64})->Args({0xC3, 185})->Args({0xC4, 1024})->Args({0xC4, 8192});

// read_packet over a stream of 256 enciphered packets (one full serial cycle).
void BM_Decode(benchmark::State& state) {
  auto head = static_cast<std::uint8_t>(state.range(0));
  auto length = static_cast<std::size_t>(state.range(1));
  Pair keys = pair();
  Packet wire;
  for (int i = 0; i < 256; ++i) {
    Packet encoded = encode_packet(packet_of(head, length), keys.sender);
    wire.insert(wire.end(), encoded.begin(), encoded.end());
  }
  for (auto _ : state) {
    LineCipher line{keys.sender, keys.receiver};
    // Each pass reads the stream from its first packet again, so the receiving serial has to go
    // back to 0 with it.
    line.receiving.serial = 0;
    BufferSource buffer{wire};
    ByteSource source = buffer.source();
    for (int i = 0; i < 256; ++i) {
      Expected<Packet> p = read_packet(line, source);
      benchmark::DoNotOptimize(p.value->data());
    }
  }
  // Deciphered plain bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 256 * length));
}
BENCHMARK(BM_Decode)->Args({0xC3, 64})->Args({0xC3, 185})->Args({0xC4, 1024})->Args({0xC4, 8192});

std::vector<Packet> world_stream() {
  auto hex = [](std::initializer_list<int> bytes) {
    Packet p;
    for (int b : bytes) p.push_back(static_cast<std::uint8_t>(b));
    return p;
  };
  std::vector<Packet> s;
  s.push_back(hex({0xC1, 0x09, 0xD4, 0x00, 0x12, 0x01, 0x02, 0x03, 0x04}));                     // walk
  s.push_back(hex({0xC1, 0x10, 0x11, 0x05, 0x05, 0x00, 0x09, 0, 10, 0, 0, 0, 2, 0, 0, 0}));     // hit
  s.push_back(hex({0xC1, 0x09, 0x18, 0x00, 0x01, 0x00, 0x78, 0x02, 0x00}));                     // swing
  Packet vitals(24, 0);
  vitals[0] = 0xC1, vitals[1] = 24, vitals[2] = 0x26, vitals[3] = 0xFF;
  s.push_back(vitals);
  Packet monsters(5 + 10 * 4, 0);
  // Only the low length byte is set; the high one stays 0, which holds while the size is below
  // 256. Here it is 5 + 10 * 4 = 45, and the 4 in the last header byte matches the four blocks of
  // ten.
  monsters[0] = 0xC2, monsters[2] = static_cast<std::uint8_t>(monsters.size()), monsters[3] = 0x13, monsters[4] = 4;
  s.push_back(monsters);
  Packet player(53, 0xFF);
  player[0] = 0xC2, player[1] = 0, player[2] = 53, player[3] = 0x12, player[4] = 7, player[5] = 0;
  for (int i = 16; i < 26; ++i) player[i] = 'a';
  s.push_back(player);
  Packet chat(30, 'x');
  chat[0] = 0xC1, chat[1] = 30, chat[2] = 0x00, chat[29] = 0;
  s.push_back(chat);
  s.push_back(hex({0xC1, 0x07, 0x15, 0x00, 0x21, 0x0A, 0x0B}));                                 // placed
  s.push_back(hex({0xC1, 0x09, 0x14, 0x03, 0x00, 0x07, 0x00, 0x08, 0x00}));                     // out of view
  s.push_back(hex({0xC3, 0x08, 0x16, 0x00, 0x10, 0x27, 0x00, 0x00}));                           // experience
  s.push_back(hex({0xC1, 0x04, 0x30, 0x00}));                                                   // not listed
  return s;
}

void BM_ParseWorldStream(benchmark::State& state) {
  std::vector<Packet> stream = world_stream();
  std::size_t events = 0;
  for (auto _ : state) {
    for (const Packet& p : stream) {
      auto parsed = parse_server_packet(p);
      // A packet that yields no result adds no events, but it still counts as an item below: the
      // rate is in packets, eleven per pass.
      if (parsed) events += parsed->size();
      benchmark::DoNotOptimize(parsed);
    }
  }
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ParseWorldStream);

}  // namespace
