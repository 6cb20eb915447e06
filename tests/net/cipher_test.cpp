// The session cipher against the test server's own implementation, and its rules on the edges.
#include "net/config.hpp"
#include "net/framing.hpp"
#include "net/socket_source.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <tuple>
#include <sstream>

namespace orv::net {
namespace {

using testing::hex;
using testing::to_hex;

NetConfig config() {
  auto loaded = load_net_config();
  EXPECT_TRUE(loaded) << loaded.error;
  return *loaded;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

Packet random_packet(std::mt19937& rng, std::uint8_t head, std::size_t length) {
  Packet p(length);
  for (auto& b : p) b = static_cast<std::uint8_t>(rng());
  p[0] = head;
  if (head == 0xC1 || head == 0xC3) {
    p[1] = static_cast<std::uint8_t>(length);
  } else {
    p[1] = static_cast<std::uint8_t>(length >> 8);
    p[2] = static_cast<std::uint8_t>(length);
  }
  return p;
}

std::uint32_t inverse_mod(std::uint32_t a, std::uint32_t m) {
  std::int64_t t = 0, new_t = 1, r = m, new_r = a;
  while (new_r != 0) {
    std::int64_t q = r / new_r;
    std::tie(t, new_t) = std::pair{new_t, t - q * new_t};
    std::tie(r, new_r) = std::pair{new_r, r - q * new_r};
  }
  return static_cast<std::uint32_t>(t < 0 ? t + m : t);
}

TEST(Cipher, BlocksRoundTripForEveryChunkLength) {
  NetConfig c = config();
  PacketCipher send = sending_keys(c, 0);
  PacketCipher peer = send;  // the peer deciphers with the inverse multipliers
  for (int k = 0; k < 4; ++k) peer.multipliers[k] = inverse_mod(send.multipliers[k], send.moduli[k]);
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    for (std::size_t n = 1; n <= 8; ++n) {
      std::uint8_t chunk[8] = {}, block[11], plain[8];
      for (std::size_t i = 0; i < n; ++i) chunk[i] = static_cast<std::uint8_t>(rng());
      encipher_block(send, chunk, n, block);
      ASSERT_EQ(decipher_block(peer, block, plain), static_cast<int>(n));
      ASSERT_EQ(std::memcmp(plain, chunk, 8), 0);
      block[10] ^= 0x01;  // a damaged check byte is caught
      EXPECT_EQ(decipher_block(peer, block, plain), -1);
    }
  }
}

TEST(Cipher, EncodedPacketsDecodeOnTheTestServer) {
  NetConfig c = config();
  std::mt19937 rng(20404);
  for (int set = 0; set < 2; ++set) {
    PacketCipher send = sending_keys(c, set);
    std::string wire;
    std::vector<Packet> sent;
    // Every head, short and long bodies, the C3 size limit on both sides, and > 256 packets so the
    // serial wraps.
    std::vector<std::pair<std::uint8_t, std::size_t>> shapes = {
        {0xC1, 3}, {0xC1, 4}, {0xC1, 40}, {0xC1, 255}, {0xC2, 5}, {0xC2, 600},
        {0xC3, 2}, {0xC3, 4}, {0xC3, 9}, {0xC3, 185}, {0xC4, 3}, {0xC4, 5}, {0xC4, 1000}};
    for (int round = 0; round < 22; ++round) {
      for (auto [head, length] : shapes) {
        Packet p = random_packet(rng, head, length);
        sent.push_back(p);
        wire += to_hex(encode_packet(p, send));
      }
    }
    ASSERT_GT(sent.size(), 256u);
    auto r = testing::run_program(testing::orvtool({"decode-client", "--set", std::to_string(set), wire}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto got = lines(r.out);
    ASSERT_EQ(got.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      Packet want = sent[i];
      // The peer sees a deciphered C3/C4 with its size field set to the packet's new length.
      if (want[0] == 0xC3) want[1] = static_cast<std::uint8_t>(want.size());
      if (want[0] == 0xC4) {
        want[1] = static_cast<std::uint8_t>(want.size() >> 8);
        want[2] = static_cast<std::uint8_t>(want.size());
      }
      ASSERT_EQ(got[i], to_hex(want)) << "packet " << i << " of set " << set;
    }
  }
}

TEST(Cipher, ServerPacketsReadBackThroughReadPacket) {
  NetConfig c = config();
  std::mt19937 rng(59);
  std::vector<std::string> args{"encode-server", "--set", "1"};
  std::vector<Packet> plain;
  for (int i = 0; i < 300; ++i) {  // past 255: the receiving serial wraps too
    static const std::uint8_t heads[] = {0xC1, 0xC2, 0xC3, 0xC4};
    std::uint8_t head = heads[i % 4];
    std::size_t length = (head == 0xC1 || head == 0xC3) ? 2 + rng() % 150 : 3 + rng() % 700;
    Packet p = random_packet(rng, head, length);
    plain.push_back(p);
    args.push_back(to_hex(p));
  }
  auto r = testing::run_program(testing::orvtool(args));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  Packet wire = hex(r.out);
  BufferSource buffer{wire};
  ByteSource source = buffer.source();
  LineCipher line{sending_keys(c, 1), receiving_keys(c, 1)};
  for (std::size_t i = 0; i < plain.size(); ++i) {
    auto got = read_packet(line, source);
    ASSERT_TRUE(got) << "packet " << i << ": " << got.error;
    EXPECT_EQ(to_hex(*got), to_hex(plain[i])) << "packet " << i;
  }
  EXPECT_TRUE(buffer.at_end());
  EXPECT_EQ(line.receiving.serial, 150);  // one step per C3/C4 packet
}

TEST(Cipher, EncodeShapesAndSerial) {
  NetConfig c = config();
  PacketCipher send = sending_keys(c, 1);

  // A plain C1 of 3 bytes is unchanged: nothing follows the code.
  EXPECT_EQ(encode_packet(hex("c1 03 31"), send), hex("c1 03 31"));
  EXPECT_EQ(send.serial, 0);

  // C1/C2: only the bytes after the code change, and the size stays.
  Packet c1 = encode_packet(hex("c1 05 f3 06 02"), send);
  EXPECT_EQ(c1[0], 0xC1);
  EXPECT_EQ(c1[1], 0x05);
  EXPECT_EQ(c1[2], 0xF3);
  EXPECT_EQ(c1[3], 0x06 ^ c.sending[1].chain_key[3] ^ 0xF3);
  EXPECT_EQ(c1[4], 0x02 ^ c.sending[1].chain_key[4] ^ c1[3]);

  // C3 [C3][04][code][sub]: S is 3 bytes, one block, 13 bytes on the wire.
  Packet c3 = encode_packet(hex("c3 04 0e 00"), send);
  EXPECT_EQ(c3.size(), 13u);
  EXPECT_EQ(c3[1], 13);
  EXPECT_EQ(send.serial, 1);

  // The serial wraps from 255 to 0.
  send.serial = 255;
  encode_packet(hex("c4 00 05 f3 10"), send);
  EXPECT_EQ(send.serial, 0);

  // The longest C3 still fits its size byte.
  Packet longest(kMaxPlainC3, 0x11);
  longest[0] = 0xC3;
  longest[1] = static_cast<std::uint8_t>(kMaxPlainC3);
  Packet wire = encode_packet(longest, send);
  EXPECT_EQ(wire.size(), 255u);
  EXPECT_EQ(wire[0], 0xC3);
  EXPECT_EQ(wire[1], 255);
}

TEST(Cipher, OversizedOneByteSizePacketsGoAsTwoByteSizeForms) {
  NetConfig c = config();
  PacketCipher send = sending_keys(c, 1);
  for (auto [head, wide, length] : {std::tuple{0xC3, 0xC4, kMaxPlainC3 + 1}, std::tuple{0xC1, 0xC2, 300ul}}) {
    Packet p(length, 0x22);
    p[0] = static_cast<std::uint8_t>(head);
    p[1] = static_cast<std::uint8_t>(length);  // already wrong: does not fit
    p[2] = 0x40;
    Packet wire = encode_packet(p, send);
    ASSERT_FALSE(wire.empty());
    EXPECT_EQ(wire[0], wide);
    EXPECT_EQ((wire[1] << 8) | wire[2], static_cast<int>(wire.size()));
    auto r = testing::run_program(testing::orvtool({"decode-client", "--set", "1", to_hex(wire)}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    Packet got = hex(r.out);
    ASSERT_EQ(got.size(), length + 1);
    EXPECT_EQ(got[3], 0x40);  // the code, now at byte 3
    EXPECT_EQ(Packet(got.begin() + 4, got.end()), Packet(p.begin() + 3, p.end()));
    send.serial = 0;  // the peer's reader starts at serial 0 for every call
  }
  // Packets that cannot be framed are refused, not sent corrupt.
  EXPECT_TRUE(encode_packet(hex("c3"), send).empty());
  EXPECT_TRUE(encode_packet(Packet(70000, 0xC2), send).empty());
}

// On the line: a packet encode_packet refuses is reported as not written, nothing of it goes out
// and the cipher's serial stays, so the next packet goes as if it had never been; a line that
// fails says so apart from that.
TEST(Cipher, ARefusedPacketIsNotReportedAsWritten) {
  NetConfig c = config();
  auto listener = engine::net::listen_loopback();
  ASSERT_TRUE(listener);
  auto client = engine::net::connect_resolved("127.0.0.1", listener->port, std::chrono::seconds(5));
  ASSERT_TRUE(client) << client.error;
  auto server = engine::net::accept(*listener, std::chrono::seconds(5));
  ASSERT_TRUE(server) << server.error;
  PacketCipher send = sending_keys(c, 1);
  PacketCipher expected = sending_keys(c, 1);
  for (const Packet& refused : {hex("c3"), Packet{}, Packet(70000, 0xC2)}) {
    const PacketWrite w = write_packet(send, *client, refused);
    EXPECT_EQ(w.result, PacketWrite::Result::refused) << refused.size() << " bytes";
    EXPECT_FALSE(w.written());
    EXPECT_FALSE(w.error.empty());
  }
  EXPECT_TRUE(write_packet(send, *client, hex("c3 04 0e 00")).written());
  const Packet wire = encode_packet(hex("c3 04 0e 00"), expected);
  Packet got(wire.size() + 1);
  (void)engine::net::set_read_timeout(*server, std::chrono::milliseconds(500));
  const engine::net::ReadResult read = engine::net::read_some(*server, got);
  ASSERT_EQ(read.count, wire.size()) << "the refused packets put nothing on the line";
  got.resize(read.count);
  EXPECT_EQ(to_hex(got), to_hex(wire)) << "and left the serial as it was";
  (void)engine::net::shutdown(*client, engine::net::Shutdown::write);
  const PacketWrite failed = write_packet(send, *client, hex("c1 03 31"));
  EXPECT_TRUE(failed.line_failed()) << failed.error;
}

}  // namespace
}  // namespace orv::net
