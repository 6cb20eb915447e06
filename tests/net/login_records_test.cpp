// Character-list entries and news lines.
#include "net/login_records.hpp"
#include "net/packet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::net {
namespace {

// A list packet of `count` entries of `size` bytes with the name, level and class byte set.
Packet list_packet(std::size_t size, std::size_t count, std::uint8_t class_byte, const std::string& name = "Hero",
                  std::uint16_t level = 300) {
  Packet p(kCharacterListHead + size * count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kCharacterListHead + size * i;
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(name.size(), 10)),
              p.begin() + static_cast<std::ptrdiff_t>(at + 1));
    p[at + 11] = 0x7F;  // never read: a name of 10 bytes has no terminator
    p[at + 12] = static_cast<std::uint8_t>(level);
    p[at + 13] = static_cast<std::uint8_t>(level >> 8);
    if (size > 15) p[at + 15] = class_byte;
    if (size == kFullCharacterEntry) {
      for (std::size_t k = 17; k < 42; ++k) p[at + k] = 0xFF;  // empty gear
      p[at + 17] = 0x2A, p[at + 18] = 0x05, p[at + 19] = 0x18;
    }
  }
  return p;
}

TEST(CharacterRecord, ClassCodes) {
  struct Case { std::size_t size; std::uint8_t byte; std::uint32_t kind; std::uint8_t index, stage; };
  for (Case c : {Case{34, 0x48, 3, 2, 1},   // code 9: low bits 1, class 2 is neither 3 nor 4
                 Case{44, 13, 4, 3, 3},     // code 13: class 3 with low bits 1
                 Case{44, 17, 5, 4, 3},
                 Case{44, 20, 2, 5, 1},     // code 20 and above: kind 2
                 Case{44, 2, 1, 0, 2},
                 Case{44, 3, 1, 0, 3},
                 Case{34, 0xFF, 2, 7, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.size << " byte " << int(c.byte));
    auto e = read_character_entry(list_packet(c.size, 1, c.byte), c.size, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->class_kind, c.kind);
    EXPECT_EQ(e->class_index, c.index);
    EXPECT_EQ(e->stage, c.stage);
    EXPECT_EQ(e->level, 300);
  }
}

TEST(CharacterRecord, NamesAndGear) {
  auto full = read_character_entry(list_packet(44, 2, 0, "abc"), 44, 1);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->name, "abc");
  EXPECT_EQ(full->gear[0], (net::GearPiece{0x0A05, 2, 3, 0, 1}));
  EXPECT_EQ(full->gear[1].flag, 2);

  EXPECT_EQ(read_character_entry(list_packet(44, 1, 0, "TenLetters"), 44, 0)->name, "TenLetters");
  EXPECT_EQ(read_character_entry(list_packet(44, 1, 0, "ab\xff\xfe"), 44, 0)->name, "ab\uFFFD\uFFFD");

  // Short entries and other sizes carry no gear block.
  auto other = read_character_entry(list_packet(40, 1, 0x0D), 40, 0);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->gear, net::Gear{});
  EXPECT_EQ(other->class_index, 3);  // the class byte is the code itself
}

TEST(CharacterRecord, BoundsAreChecked) {
  Packet p = list_packet(44, 2, 0);
  EXPECT_TRUE(read_character_entry(p, 44, 1));
  EXPECT_FALSE(read_character_entry(p, 44, 2));
  p.resize(p.size() - 2);  // the last entry is two bytes short
  EXPECT_FALSE(read_character_entry(p, 44, 1));
  EXPECT_TRUE(read_character_entry(p, 44, 0));
  EXPECT_FALSE(read_character_entry(list_packet(15, 1, 0), 15, 0));  // size below 16
  EXPECT_TRUE(read_character_entry(list_packet(16, 1, 0), 16, 0));
  EXPECT_FALSE(read_character_entry(Packet(5, 0), 44, 0));
  EXPECT_FALSE(read_character_entry(list_packet(44, 1, 0), 44, SIZE_MAX));
  EXPECT_FALSE(read_character_entry(list_packet(44, 1, 0), SIZE_MAX, 0));
}

}  // namespace
}  // namespace orv::net
