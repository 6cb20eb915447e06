// The decoder of the server's trade, store and duel packets, row by row at the edges of each
// row's length, and the price texts the windows share.
#include "trade_core/answers.hpp"
#include "trade_core/prices.hpp"
#include "trade_core/store_currency.hpp"
#include "trade_rig.hpp"

#include <gtest/gtest.h>

namespace trade_test {
namespace {

using namespace orv::trade;

TEST(TradeDecode, EachRowNeedsItsLength) {
  struct Case {
    Bytes bytes;
    bool decodes;
  };
  const Case cases[] = {
      {cat({{0xC1, 0x0F, 0x37, 0x01}, name10("Ivo")}), false},                // 15 bytes: short
      {cat({{0xC1, 0x10, 0x37, 0x01}, name10("Ivo"), {0x00, 0x78}}), true},  // 16
      {{0xC3, 0x0C, 0x36, 'I', 'v', 'o', 0, 0, 0, 0, 0, 0}, false},           // 12
      {{0xC1, 0x07, 0x3B, 0x00, 0x01, 0x02, 0x03}, false},
      {{0xC1, 0x08, 0x3B, 0x00, 0x01, 0x02, 0x03, 0x04}, true},
      {{0xC1, 0x04, 0x3E, 0x00}, false},  // not a trade answer
      {{0xC3, 0x05, 0x3F, 0x01, 0x01}, false},
      {{0xC3, 0x06, 0x3F, 0x01, 0x01, 0x00}, true},
      {{0xC1, 0x06, 0x3F, 0x09, 0x00, 0x00}, false},  // a sub code not known
      {{0xC1, 0x04, 0xAA, 0x0C}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_trade_packet(c.bytes).has_value(), c.decodes) << testing::PrintToString(c.bytes);
}

TEST(TradeDecode, FieldsComeFromTheirOffsets) {
  const auto open = decode_trade_packet(cat({{0xC1, 0x10, 0x37, 0x01}, name10("Ivo"), {0x01, 0x2C}}));
  const auto& o = std::get<answer::OpenAnswer>(*open);
  EXPECT_EQ(o.name, "Ivo");
  EXPECT_EQ(o.level, 300);
  const auto pelk = decode_trade_packet(Bytes{0xC1, 0x08, 0x3B, 0x00, 0x40, 0x42, 0x0F, 0x00});
  EXPECT_EQ(std::get<answer::TheirPelk>(*pelk).amount, 1'000'000u);
  // The duel challenger's index comes low byte first; the top bit of the high byte is dropped.
  const auto duel = decode_trade_packet(cat({{0xC1, 0x10, 0xAA, 0x02, 0x34, 0x92}, name10("Ardo")}));
  EXPECT_EQ(std::get<answer::DuelChallenge>(*duel).index, 0x1234);
  const auto closed = decode_trade_packet(Bytes{0xC1, 0x07, 0x3F, 0x03, 0x00, 0x82, 0x00});
  EXPECT_EQ(std::get<answer::StoreClosed>(*closed).index, 512);
}

TEST(TradeDecode, ListsKeepTheirWholeEntriesAndSkipWhatDoesNotDecode) {
  // Three titles announced, two present in full: the cut one is left out.
  Bytes titles{0xC2, 0x00, 0x00, 0x3F, 0x00, 0x03};
  for (std::uint16_t index : {7, 512}) {
    Bytes e{static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    Bytes t(36, 0);
    t[0] = 'A';
    titles.insert(titles.end(), e.begin(), e.end());
    titles.insert(titles.end(), t.begin(), t.end());
  }
  titles.insert(titles.end(), {0x00, 0x09, 'B'});
  const auto list = std::get<answer::TitleList>(*decode_trade_packet(titles)).titles;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].first, 512);
  EXPECT_EQ(list[0].second, "A");

  // A store view of two entries: the second's item record is cut by the packet's end, so the
  // reading stops after the first.
  Bytes view = cat({{0xC2, 0x00, 0x00, 0x3F, 0x05, 0x01, 0x00, 0x07}, name10("Ivo"), Bytes(36, 0), {0x02}});
  view = cat({view, {0xF4, 0x01, 0, 0, 0, 0, 0, 0, 204}, item_bytes(1, 2), {0x0A, 0, 0, 0, 0, 0, 0, 0, 205}, {0x00, 0x03, 0, 10}});
  const auto v = std::get<answer::StoreView>(*decode_trade_packet(view));
  ASSERT_EQ(v.entries.size(), 1u);
  EXPECT_EQ(v.entries[0].price, 500u);
  EXPECT_EQ(v.entries[0].wire_slot, 204);
  EXPECT_FALSE(v.update);
  // [5] must be 1.
  view[5] = 0;
  EXPECT_FALSE(decode_trade_packet(view));
}

TEST(TradePrices, AmountsAndCurrencies) {
  EXPECT_EQ(format_thousands(0), "0");
  EXPECT_EQ(format_thousands(1234567), "1,234,567");
  EXPECT_EQ(format_thousands(18446744073709551615ull), "18,446,744,073,709,551,615");
  EXPECT_EQ(price_text(1, 1), "1 Jewel of Phyrrin");
  EXPECT_EQ(price_text(2, 0), "0 Jewels of Wyndrel");
  EXPECT_EQ(currency_name(0), "pelk");
  EXPECT_EQ(store_currency(0, false), kWyndrel);
  EXPECT_EQ(store_currency(82, false), kPhyrrin);
  EXPECT_EQ(store_currency(82, true), kPelk);
  EXPECT_EQ(store_currency(std::nullopt, false), kPelk);
}

}  // namespace
}  // namespace trade_test
