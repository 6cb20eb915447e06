// The exact bytes of every outgoing packet builder.
#include "net/builders.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;

TEST(Builders, ExactBytes) {
  struct Case { const char* name; Packet got; const char* want; };
  // The second byte is the length of the whole packet, head included. Byte order differs between
  // packets: the attack sends 0x1234 as 12 34, but warp and the alive report put the low byte
  // first, so 0x01020304 goes out as 04 03 02 01. A step carries its direction in the high half of
  // the last two bytes, so direction 3 gives 31 30.
  for (const Case& c : {
           Case{"step, direction 3", step_packet(0x10, 0x20, 3), "c1 07 d4 10 20 31 30"},
           Case{"step, direction 7", step_packet(1, 2, 7), "c1 07 d4 01 02 71 70"},
           Case{"attack", attack_packet(0x1234, 5), "c1 07 11 12 34 78 05"},
           Case{"skill on a target", skill_on_target_packet(0x0102, 0x0304), "c3 07 19 01 02 03 04"},
           Case{"skill at a spot", skill_at_spot_packet(0x0102, 7, 8, 9, 0x0A0B), "c3 0d 1e 01 02 07 08 09 00 00 0a 0b 00"},
           Case{"teleport by gate", teleport_packet(0x0102, 0, 0), "c3 08 1c 00 02 01 00 00"},
           Case{"teleport skill", teleport_packet(0, 30, 40), "c3 08 1c 00 00 00 1e 28"},
           Case{"warp", warp_packet(0x0102), "c1 0a 8e 02 00 00 00 00 02 01"},
           Case{"talk", talk_packet(0x0102), "c3 05 30 01 02"},
           Case{"talk end", talk_end_packet(), "c1 03 31"},
           Case{"pick up", pick_up_packet(0x0102), "c3 05 22 01 02"},
           Case{"use item", use_item_packet(12), "c3 06 26 0c 00 00"},
           Case{"item use on another", item_use_packet(12, 13), "c3 06 26 0c 0d 00"},
           Case{"drop item", drop_item_packet(1, 2, 3), "c3 06 23 01 02 03"},
           Case{"item move", item_move_packet(0, 12, 2, 30), "c3 07 24 00 0c 02 1e"},
           Case{"shop buy", shop_buy_packet(4), "c3 04 32 04"},
           Case{"sell", sell_item_packet(5), "c3 04 33 05"},
           Case{"stat point", add_stat_point_packet(2), "c1 05 f3 06 02"},
           Case{"alive report", alive_report_packet(0x01020304, 0x0506), "c3 0c 0e 00 04 03 02 01 06 05 00 00"},
           Case{"logout", logout_packet(kLogoutSwitchCharacter), "c3 05 f1 02 01"},
       }) {
    // Compares all the bytes, so a wrong length or a missing padding byte fails just as a wrong
    // value does.
    EXPECT_EQ(c.got, hex(c.want)) << c.name;
  }
}

TEST(Builders, ChatLine) {
  // The name fills a fixed 10 bytes, padded with zeros, and the text ends in a zero: 3 + 10 + 2 +
  // 1 = 16, or 0x10.
  EXPECT_EQ(chat_line_packet("Ann", "hi"), hex("c1 10 00 41 6e 6e 00 00 00 00 00 00 00 68 69 00"));
  EXPECT_EQ(chat_line_packet("Ann", ""), hex("c1 0e 00 41 6e 6e 00 00 00 00 00 00 00 00"));
  // A 12-byte name is cut to 10; a text past 60 bytes is cut to 60.
  Packet long_line = chat_line_packet("Abcdefghijkl", std::string(70, 'x'));
  // 3 bytes of head, 10 of name, 60 of text and the closing zero make 74. The text starts at index
  // 13, so index 72 is its last byte.
  EXPECT_EQ(long_line.size(), 74u);
  EXPECT_EQ(long_line[1], 74);
  EXPECT_EQ(std::string(long_line.begin() + 3, long_line.begin() + 13), "Abcdefghij");
  EXPECT_EQ(long_line.back(), 0);
  EXPECT_EQ(long_line[72], 'x');
}

TEST(Builders, MoveCommand) {
  // The command must open the line and be followed by a space, in any letter case. Nothing needs
  // to follow that space, but "/movex" fails for lack of it.
  EXPECT_TRUE(is_move_command("/move Ebrith"));
  EXPECT_TRUE(is_move_command("/MOVE "));
  EXPECT_TRUE(is_move_command("/MoVe x"));
  EXPECT_FALSE(is_move_command("/movex"));
  EXPECT_FALSE(is_move_command("/mov"));
  EXPECT_FALSE(is_move_command(" /move x"));
}

}  // namespace
}  // namespace orv::net
