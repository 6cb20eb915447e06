// The chat-room line's packets.
#include "net/chat_room.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;

using testing::kTestLoginKey;

TEST(ChatRoom, PortWraps) {
  EXPECT_EQ(chat_room_port(0), 55980);
  EXPECT_EQ(chat_room_port(2), 55982);
  EXPECT_EQ(chat_room_port(1000), 56980);
  // The sum is kept to 16 bits: 55980 + 10000 = 65980, which wraps to 444.
  EXPECT_EQ(chat_room_port(10000), (55980 + 10000) - 65536);
}

TEST(ChatRoom, JoinCarriesTheScrambledTicket) {
  // Ticket 7: the digit '7' then nine zeros, each XORed with the key.
  EXPECT_EQ(chat_room_join(0x0102, 7, kTestLoginKey), hex("c1 10 00 00 02 01 26 22 33 11 22 33 11 22 33 11"));
  // The largest ticket has ten digits and fills the field with no padding. The key repeats every 3
  // bytes, so the tenth digit, at offset 9, meets 0x11 again like the first.
  Packet big = chat_room_join(1, 4294967295u, kTestLoginKey);
  EXPECT_EQ(big.size(), 16u);
  EXPECT_EQ(big[6], '4' ^ 0x11);
  EXPECT_EQ(big[15], '5' ^ 0x11);
}

TEST(ChatRoom, HostRule) {
  std::vector<std::string> official{"connect.tarnvale.test", "tarnvale.test"};
  // A host passes if it is the server's own address or on the official list, and the list is
  // matched without regard to letter case.
  EXPECT_TRUE(chat_room_host_allowed("127.0.0.1", "127.0.0.1", official));
  EXPECT_TRUE(chat_room_host_allowed("Tarnvale.test", "127.0.0.1", official));
  EXPECT_FALSE(chat_room_host_allowed("evil.test", "127.0.0.1", official));
  EXPECT_FALSE(chat_room_host_allowed("", "", official));
}

TEST(ChatRoom, Packets) {
  // Byte 3 tells a join (0) from a leave (1), and any other value tried here is refused. Byte 4 is
  // the member's number, and the name takes the last 10 bytes, so a packet one byte short is
  // refused as well.
  Packet joined = hex("c1 0f 01 00 05 41 6e 6e 00 00 00 00 00 00 00");
  EXPECT_EQ(parse_chat_room_packet(joined, kTestLoginKey), (std::optional<ChatRoomEvent>{ChatRoomJoined{5, "Ann"}}));
  Packet left = joined;
  left[3] = 1;
  EXPECT_EQ(parse_chat_room_packet(left, kTestLoginKey), (std::optional<ChatRoomEvent>{ChatRoomLeft{5, "Ann"}}));
  left[3] = 2;
  EXPECT_FALSE(parse_chat_room_packet(left, kTestLoginKey));
  EXPECT_FALSE(parse_chat_room_packet(Packet(joined.begin(), joined.end() - 1), kTestLoginKey));

  // A line's text is XORed with the key from its first byte.
  Packet line = hex("c1 07 04 03 02 00 00");
  line[5] = 'h' ^ 0x11;
  line[6] = 'i' ^ 0x22;
  EXPECT_EQ(parse_chat_room_packet(line, kTestLoginKey), (std::optional<ChatRoomEvent>{ChatRoomLine{3, "hi"}}));
  Packet overlong = line;
  // The length byte now claims 3 text bytes where only 2 follow, so the line is refused instead of
  // being read past its end.
  overlong[4] = 3;
  EXPECT_FALSE(parse_chat_room_packet(overlong, kTestLoginKey));

  // Member list: count 3, but only two whole records.
  Packet members = hex("c2 00 1e 02 00 00 03 00 01 41 00 00 00 00 00 00 00 00 00 02 42 00 00 00 00 00 00 00 00 00");
  // An 8-byte head and two records of 11 bytes make 30. A third record would need 41, so the
  // parser returns the two whole ones and does not trust the count.
  ASSERT_EQ(members.size(), 30u);
  auto list = parse_chat_room_packet(members, kTestLoginKey);
  ASSERT_TRUE(list);
  EXPECT_EQ(std::get<ChatRoomMembers>(*list).members,
            (std::vector<std::pair<std::uint8_t, std::string>>{{1, "A"}, {2, "B"}}));
  EXPECT_FALSE(parse_chat_room_packet(hex("c1 02"), kTestLoginKey));
  EXPECT_FALSE(parse_chat_room_packet(hex("c1 03 09"), kTestLoginKey));
}

TEST(ChatRoom, SaidLinesCarryTheScrambledText) {
  // 5 bytes of head and 2 of text make 7. The sender leaves its own member number at 0, and the
  // XOR undoes itself, so the parser reads back the same text.
  EXPECT_EQ(chat_room_say("hi", kTestLoginKey), (Packet{0xC1, 0x07, 0x04, 0x00, 0x02, 'h' ^ 0x11, 'i' ^ 0x22}));
  EXPECT_EQ(parse_chat_room_packet(chat_room_say("hello there", kTestLoginKey), kTestLoginKey),
            (std::optional<ChatRoomEvent>{ChatRoomLine{0, "hello there"}}));
  // 250 bytes at most: the size byte then reads 255.
  const Packet longest = chat_room_say(std::string(300, 'a'), kTestLoginKey);
  // 5 + 250 = 255, the most the single size byte can hold.
  EXPECT_EQ(longest.size(), 255u);
  EXPECT_EQ(longest[1], 255);
  EXPECT_EQ(longest[4], 250);
}

TEST(ChatRoom, PlainFraming) {
  Packet wire = hex("c1 03 05 c2 00 04 07 c5 03 09 c1 05 01");
  // The buffer keeps its position between calls, so each read starts where the last one ended. A
  // c2 head has a two-byte size, 00 04, and the final packet claims 5 bytes with only 3 left.
  BufferSource buffer{wire};
  EXPECT_EQ(*read_chat_room_packet(buffer.source()), hex("c1 03 05"));
  EXPECT_EQ(*read_chat_room_packet(buffer.source()), hex("c2 00 04 07"));
  EXPECT_EQ(*read_chat_room_packet(buffer.source()), hex("c5 03 09"));  // any head is framed
  EXPECT_FALSE(read_chat_room_packet(buffer.source()));                 // cut short
}

}  // namespace
}  // namespace orv::net
