// The 27-byte gear block and the character list records that carry it.
#include "net/gear.hpp"
#include "net/login.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;

GearPiece empty_piece() { return GearPiece{}; }

TEST(GearBlock, PieceReferences) {
  Packet block = hex(
      "60 00"          // class byte, not read
      "2a 05 18"       // group 2, index 0xA05, glow 3, flag 1
      "2a 05 10"       // glow 3, flag 0
      "2a 05 0f"       // glow 0, flag 1
      "1f f0 f8"       // glow 31, flag 1
      "ff ff 18"       // empty whatever the third byte
      "ff 00 00"       // a full reference FF 00 is not empty
      "00 00 00"       // group 0 index 0, present
      "ff 00"          // short reference FF 00: group 15, index 0xF00
      "4e 25");        // companion: group 4, index 0x25, extra 7
  ASSERT_EQ(block.size(), kGearBlockSize);
  Gear g = parse_gear_look(block.data());
  EXPECT_EQ(g[0], (GearPiece{0x0A05, 2, 3, 0, 1}));
  EXPECT_EQ(g[1], (GearPiece{0x0A05, 2, 3, 0, 0}));
  EXPECT_EQ(g[2], (GearPiece{0x0A05, 2, 0, 0, 1}));
  EXPECT_EQ(g[3], (GearPiece{0xFF0, 1, 31, 0, 1}));
  EXPECT_EQ(g[4].flag, 2);
  EXPECT_EQ(g[5], (GearPiece{0xF00, 15, 0, 0, 0}));
  EXPECT_EQ(g[6], (GearPiece{0, 0, 0, 0, 0}));
  EXPECT_EQ(g[7], (GearPiece{0xF00, 15, 0, 0, 0}));
  EXPECT_EQ(g[8], (GearPiece{0x25, 4, 0, 7, 0}));

  Packet empty_companion = block;
  empty_companion[25] = empty_companion[26] = 0xFF;
  EXPECT_EQ(parse_gear_look(empty_companion.data())[8], empty_piece());
}

TEST(ClassByte, CodesAndStages) {
  struct Case { std::uint8_t c; std::uint8_t cls; std::uint32_t code; std::uint8_t stage; };
  for (Case k : {Case{0x00, 0, 1, 1}, Case{0x02, 0, 1, 2}, Case{0x03, 0, 1, 3}, Case{0x01, 0, 1, 1},
                 Case{0x0D, 3, 4, 3}, Case{0x11, 4, 5, 3}, Case{0x13, 4, 5, 3}, Case{0x14, 5, 2, 1},
                 Case{0x15, 5, 2, 1}}) {
    EXPECT_EQ(class_of(k.c), k.cls) << int(k.c);
    EXPECT_EQ(class_code_of(k.c), k.code) << int(k.c);
    EXPECT_EQ(stage_of(k.c), k.stage) << int(k.c);
  }
}

Packet numbered_heroes_packet(std::size_t stride, std::size_t count, std::uint8_t class_byte) {
  Packet p(8 + stride * count, 0);
  p[0] = 0xC1;
  p[1] = static_cast<std::uint8_t>(p.size());
  p[2] = 0xF3;
  p[6] = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t r = 8 + i * stride;
    std::string name = "Hero" + std::to_string(i);
    std::copy(name.begin(), name.end(), p.begin() + static_cast<std::ptrdiff_t>(r + 1));
    p[r + 12] = 0x2C;  // level 300, little-endian
    p[r + 13] = 0x01;
    if (stride > 15) p[r + 15] = class_byte;
    if (stride == 44) {
      for (std::size_t k = 17; k < 42; ++k) p[r + k] = 0xFF;
      p[r + 17] = 0x2A, p[r + 18] = 0x05, p[r + 19] = 0x18;
    }
  }
  return p;
}

TEST(CharacterList, RecordsOfBothStrides) {
  // 44-byte records carry the gear block.
  auto list = parse_character_list(numbered_heroes_packet(44, 2, 0x0D));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->characters.size(), 2u);
  const KnownCharacter& first = list->characters[0];
  EXPECT_EQ(first.entry.name, "Hero0");
  EXPECT_EQ(first.entry.level, 300);
  EXPECT_EQ(first.class_number, 3);
  EXPECT_EQ(first.entry.class_code, 4u);
  EXPECT_EQ(first.entry.stage, 3);
  EXPECT_EQ(first.entry.gear[0], (GearPiece{0x0A05, 2, 3, 0, 1}));
  EXPECT_EQ(first.entry.gear[1].flag, 2);
  EXPECT_EQ(list->characters[1].entry.name, "Hero1");

  // 34-byte records keep the class byte in bits 3..7: 0x68 -> 0x0D.
  auto short_list = parse_character_list(numbered_heroes_packet(34, 1, 0x68));
  ASSERT_TRUE(short_list);
  ASSERT_EQ(short_list->characters.size(), 1u);
  EXPECT_EQ(short_list->characters[0].class_number, 3);
  EXPECT_EQ(short_list->characters[0].entry.stage, 3);
  EXPECT_EQ(short_list->characters[0].entry.gear[0].flag, 2);  // no gear block in other strides
}

}  // namespace
}  // namespace orv::net
