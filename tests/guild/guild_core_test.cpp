// The guild's mark, the creation checks and packet, and the order of the member list.
#include "guild/guild_core.hpp"
#include "guild_core/guild.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace orv::guild;

TEST(GuildCore, TheMarkPacksFirstCellHighAndComesBack) {
  std::array<std::uint8_t, 64> cells{};
  const std::array<std::uint8_t, 8> row{11, 11, 14, 3, 3, 14, 11, 11};
  std::copy(row.begin(), row.end(), cells.begin());
  const auto packet = create_guild_packet("Rune", cells);
  // Four head bytes, eight of zero-padded name and 32 of mark make 44, which is the 0x2C in the
  // length byte.
  ASSERT_EQ(packet.size(), 44u);
  EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.begin() + 12),
            (std::vector<std::uint8_t>{0xC1, 0x2C, 0x55, 0x00, 'R', 'u', 'n', 'e', 0, 0, 0, 0}));
  // Two cells share a byte, the first in the high nibble: 14 then 3 gives 0xE3, 3 then 14 gives
  // 0x3E. Swapped nibbles would exchange these two bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(packet.begin() + 12, packet.begin() + 16),
            (std::vector<std::uint8_t>{0xBB, 0xE3, 0x3E, 0xBB}));
  EXPECT_EQ(unpack_mark(std::span(packet).subspan(12, 32)), std::vector<std::uint8_t>(cells.begin(), cells.end()));
  const auto pixels = mark_pixels(cells);
  EXPECT_EQ(pixels.pixels[4 * 2 + 0], 255);  // colour 14: magenta
  EXPECT_EQ(pixels.pixels[4 * 2 + 1], 0);
  // Four bytes a pixel, alpha last; cell 8 starts the second row, which stayed 0.
  EXPECT_EQ(pixels.pixels[4 * 8 + 3], 0) << "colour 0 is clear";
  EXPECT_EQ(pixels.pixels[3], 255);
}

TEST(GuildCore, ANewGuildsNameIsCheckedBeforeItsLengthAndTheMarkLast) {
  std::array<std::uint8_t, 64> empty{}, one{};
  // A single coloured cell is enough for the mark to pass.
  one[5] = 4;
  EXPECT_EQ(creation_refusal("Ab c", one), 391u);
  EXPECT_EQ(creation_refusal("ab", one), 390u);
  // The accented letter is two bytes outside ASCII, so the name is refused for its characters, not
  // its length.
  EXPECT_EQ(creation_refusal("R\xC3\xA9na", one), 391u);
  EXPECT_EQ(creation_refusal("Rune", empty), 426u);
  EXPECT_EQ(creation_refusal("Abc1", one), 0u);
}

TEST(GuildCore, MembersComeInRankOrderKeepingTheServersOrderWithinARank) {
  // The last number is the rank: 128 comes first, then 64, 32 and 0. "a" and "e" tie at 0, so an
  // unstable sort could swap them.
  std::vector<RosterMember> list{{"a", false, 0, 0}, {"b", false, 0, 128}, {"c", false, 0, 32},
                                 {"d", false, 0, 64}, {"e", false, 0, 0}};
  rank_order(list);
  std::string order;
  for (const auto& m : list) order += m.name;
  EXPECT_EQ(order, "bdcae");
  EXPECT_EQ(guild_info_request(0x01020304), (std::vector<std::uint8_t>{0xC1, 0x08, 0x66, 0x00, 4, 3, 2, 1}));
}

}  // namespace
