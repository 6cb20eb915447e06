// read_packet: frame sizes, every error text, the quiet-time suffix, the mute switch.
#include "net/config.hpp"
#include "net/framing.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;

// Key set 1 matches the `--set 1` that server_wire passes, so what the tool enciphers can be
// deciphered here. The packet counter lives in the cipher, so a new Line starts counting afresh.
struct Line {
  LineCipher cipher;
  Line() {
    auto c = load_net_config();
    cipher = {sending_keys(*c, 1), receiving_keys(*c, 1)};
  }
};

// Enciphers as a server would, using the test server's tool.
Packet server_wire(const std::vector<std::string>& plain_hex) {
  // All packets go through a single tool run; the serial test relies on the second one then
  // carrying serial 1.
  std::vector<std::string> args{"encode-server", "--set", "1"};
  args.insert(args.end(), plain_hex.begin(), plain_hex.end());
  auto r = testing::run_program(testing::orvtool(args));
  // ASSERT_EQ can't be used in a function that returns a value, so a failed run is recorded and
  // execution goes on.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return hex(r.out);
}

// The cipher comes in by reference, so its counter carries over between calls. The buffer is new
// each time, and bytes left unread in it are dropped.
Expected<Packet> read_one(const Packet& wire, LineCipher& line) {
  BufferSource buffer{wire};
  return read_packet(line, buffer.source());
}

class Framing : public ::testing::Test {
 protected:
  // The packet time and the mute switch outlive a Line. A time left by an earlier test would add
  // the quiet-time suffix to error texts that are compared exactly.
  void SetUp() override {
    reset_last_packet_time_for_tests();
    clear_line_muted_for_tests();
  }
  void TearDown() override { clear_line_muted_for_tests(); }
  Line line;
};

TEST_F(Framing, ShortSizesReadAsTheHeaderAlone) {
  struct Case { const char* wire; const char* packet; };
  for (Case c : {Case{"c1 00 99", "c1 00"}, Case{"c1 01", "c1 01"}, Case{"c1 03 31", "c1 03 31"},
                 Case{"c2 00 00", "c2 00 00"}, Case{"c2 00 02", "c2 00 02"}, Case{"c2 00 04 12 34", "c2 00 04 12"}}) {
    // A size smaller than the header still yields the whole header: C1 00 leaves the 99 unread. C2
    // 00 04 takes one body byte, 12, and leaves 34.
    auto got = read_one(hex(c.wire), line.cipher);
    ASSERT_TRUE(got) << c.wire << ": " << got.error;
    EXPECT_EQ(*got, hex(c.packet)) << c.wire;
  }
  EXPECT_TRUE(last_packet_time().has_value());
}

TEST_F(Framing, ErrorTexts) {
  struct Case { const char* wire; const char* error; };
  for (Case c : {
           // These two rows end within the first two bytes, where the suffix could apply, but no
           // packet time is set yet.
           Case{"", "server closed the connection"},
           Case{"c1", "server closed the connection"},
           Case{"41 03 00", "bad packet type 0x41"},
           Case{"c5 03 00", "bad packet type 0xc5"},
           Case{"c2 00", "server closed the connection"},    // third size byte missing
           Case{"c1 05 01 02", "server closed the connection"},  // body cut short
           Case{"c3 00", "packet counter out of sync"},         // nothing after the header
           Case{"c3 02", "packet counter out of sync"},
           Case{"c3 0e 00 00 00 00 00 00 00 00 00 00 00 00", "bad encrypted packet size"},  // 12 bytes
           Case{"c4 00 0f 00 00 00 00 00 00 00 00 00 00 00 00", "bad encrypted packet size"},
       }) {
    auto got = read_one(hex(c.wire), line.cipher);
    ASSERT_FALSE(got) << c.wire;
    EXPECT_EQ(got.error, c.error) << c.wire;
  }
}

TEST_F(Framing, DamagedBlocksAndSerials) {
  Packet wire = server_wire({"c3 05 22 fe 01", "c3 05 22 fe 02"});
  // Each 5-byte packet takes 13 bytes on the wire: a 2-byte header and an 11-byte block.
  ASSERT_EQ(wire.size(), 26u);
  Packet first(wire.begin(), wire.begin() + 13), second(wire.begin() + 13, wire.end());

  Packet damaged = first;
  // One flipped bit in the block's last byte leaves type and size intact, so the read gets as far
  // as the checksum.
  damaged[12] ^= 0x40;
  auto bad = read_one(damaged, line.cipher);
  EXPECT_EQ(bad.error, "bad block checksum");

  // The second packet carries serial 1: out of order it is refused.
  Line fresh;
  auto skipped = read_one(second, fresh.cipher);
  EXPECT_EQ(skipped.error, "packet counter out of sync");

  // One cipher reads both packets, so its counter moves in step with their serials.
  Line in_order;
  EXPECT_EQ(*read_one(first, in_order.cipher), hex("c3 05 22 fe 01"));
  EXPECT_EQ(*read_one(second, in_order.cipher), hex("c3 05 22 fe 02"));
}

TEST_F(Framing, ClosedLineNamesTheQuietTime) {
  note_packet_read(Clock::now() - std::chrono::milliseconds(2300));
  auto got = read_one({}, line.cipher);
  EXPECT_EQ(got.error, "server closed the connection, nothing from it for 2.3 s");

  // A system error keeps its own text and gets the same suffix on the first two bytes only.
  std::string system_text = "Connection reset by peer";
  struct Failing {
    std::string text;
    int calls = 0;
    static ReadStatus read(void* self, std::uint8_t* into, std::size_t n, std::string& error) {
      auto& f = *static_cast<Failing*>(self);
      // The count rises on every call: the first hands out a C1 header of size 9, the second fails
      // on the body, and the third fails on the next packet's first two bytes.
      if (f.calls++ == 0 && n == 2) {
        into[0] = 0xC1;
        into[1] = 0x09;
        return ReadStatus::ok;
      }
      error = f.text;
      return ReadStatus::failed;
    }
  };
  Failing failing{system_text};
  ByteSource source{&failing, &Failing::read};
  EXPECT_EQ(read_packet(line.cipher, source).error, system_text);  // body failed: no suffix
  // Just the start is compared, because the seconds depend on how long the test has run.
  EXPECT_EQ(read_packet(line.cipher, source).error.rfind(system_text + ", nothing from it for ", 0), 0u);
}

TEST_F(Framing, MutedLineDropsEverythingItReads) {
  set_line_muted();
  Packet wire = hex("c1 03 31 c1 03 32");
  BufferSource buffer{wire};
  auto got = read_packet(line.cipher, buffer.source());
  EXPECT_EQ(got.error, "server closed the connection");  // both packets dropped, then the end
  // Dropped packets leave the time unset, which is also why the text above has no suffix.
  EXPECT_FALSE(last_packet_time().has_value());
}

TEST_F(Framing, ReadUntilSkipsOtherPackets) {
  Packet wire = hex("c1 04 f1 00 c2 00 05 f3 01 c1 05 f3 01 07");
  BufferSource buffer{wire};
  // The F1 packet is passed over. The read position stays in `buffer`, so the next call goes on
  // with the C1 packet, whose codes are at bytes 2 and 3.
  auto got = read_packet_until(line.cipher, buffer.source(), 0xF3, 0x01);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, hex("c2 00 05 f3 01"));  // C2: code and sub code at bytes 3 and 4
  got = read_packet_until(line.cipher, buffer.source(), 0xF3, 0x01);
  EXPECT_EQ(*got, hex("c1 05 f3 01 07"));
  EXPECT_EQ(read_packet_until(line.cipher, buffer.source(), 0xF3, 0x01).error.rfind("server closed the connection", 0), 0u);
}

}  // namespace
}  // namespace orv::net
