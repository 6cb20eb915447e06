// The market protocol: the requests' bytes, the answers' fields, and malformed answers refused
// whole with a log line while the window stays usable.
#include "market/protocol.hpp"
#include "market_rig.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <mutex>

namespace market_test {
namespace {

using namespace orv::market;
using orv::net::Packet;

TEST(MarketProtocol, RequestsByteByByte) {
  MarketRig rig;
  const auto& server = rig.world().resource<orv::net::Server>();
  request_kind_page(server, 14, 13, 0xFF, 2);
  send_request(server, request::List{12, 500}, 3);
  send_request(server, request::Lot{{12, 13, 20}, 500}, 7);
  send_request(server, request::Buy{17, 300}, 7);
  send_request(server, request::Pelk{}, 7);
  EXPECT_EQ(rig.packets(), (std::vector<Packet>{
                               {0xC1, 0x0C, 0x7C, 0x08, 14, 13, 0, 0xFF, 0, 2, 0, 0xC8},
                               {0xC1, 0x0A, 0x7C, 0x01, 12, 3, 0xF4, 0x01, 0, 0},
                               {0xC1, 0x0D, 0x7C, 0x09, 7, 0xF4, 0x01, 0, 0, 3, 12, 13, 20},
                               {0xC1, 0x0C, 0x7C, 0x02, 17, 0, 0, 0, 0x2C, 0x01, 0, 0},
                               {0xC1, 0x04, 0x7C, 0x05},
                           }));
}

TEST(MarketProtocol, AnswersAndTheirEdges) {
  // 51 bytes of rules are refused; 60 are read, the extra ignored.
  Bytes rules = rules_packet(7000);
  Bytes short_rules(rules.begin(), rules.begin() + 51);
  EXPECT_FALSE(decode_market_packet(short_rules).answer);
  EXPECT_FALSE(decode_market_packet(short_rules).refused.empty());
  rules.resize(60, 0);
  const auto r = decode_market_packet(rules);
  ASSERT_TRUE(r.answer);
  EXPECT_EQ(std::get<answer::Rules>(*r.answer).rules.gold, 7000u);
  // Kinds: a count of 0 on sale reads as 1; n = 0 empties.
  Bytes kinds;
  le(kinds, 1, 2);
  le(kinds, 0, 2);
  le(kinds, 90, 4);
  const Bytes f = item_field(14, 13);
  kinds.insert(kinds.end(), f.begin(), f.end());
  const auto k = decode_market_packet(c2(0x05, kinds));
  ASSERT_TRUE(k.answer);
  EXPECT_EQ(std::get<answer::Kinds>(*k.answer).rows.at(0).count, 1);
  // Our listings without the trailing counts: 1 of 1.
  Bytes mine;
  le(mine, 0, 4);
  le(mine, 0, 4);
  mine.push_back(1);
  le(mine, 42, 4);
  mine.push_back(0);
  mine.push_back(1);  // Tarn Gold
  le(mine, 300, 4);
  le(mine, 3600, 4);
  mine.insert(mine.end(), f.begin(), f.end());
  const auto m = decode_market_packet(c2(0x02, mine));
  ASSERT_TRUE(m.answer);
  const MineRow& row = std::get<answer::Mine>(*m.answer).rows.at(0);
  EXPECT_EQ(row.left, 1);
  EXPECT_EQ(row.listed, 1);
  EXPECT_EQ(row.currency, 0);
  // A result's text.
  const auto res = decode_market_packet(result_packet(0x02, 1, "Too late"));
  EXPECT_EQ(std::get<answer::Result>(*res.answer).text, "Too late");
  // The text runs to the packet's end (a zero byte inside does not end it); the padding goes,
  // and a broken sequence reads as U+FFFD.
  const auto padded = decode_market_packet(result_packet(0x02, 1, std::string("Too\0late\xFF\0\0", 11)));
  EXPECT_EQ(std::get<answer::Result>(*padded.answer).text, std::string("Too\0late\xEF\xBF\xBD", 11));
  // Not a market packet: nothing, no refusal.
  EXPECT_TRUE(decode_market_packet(Bytes{0xC1, 0x04, 0x7C, 0x00}).refused.empty());
}

TEST(MarketProtocol, ABadCountOrACutRecordIsRefusedAndTheWindowStaysUsable) {
  orv::test::LogCapture log;
  MarketRig rig;
  rig.open_market();
  ASSERT_TRUE(rig.seen().open);
  rig.m().kind = Kind{14, 13};
  std::mutex lock;
  int market_warnings = 0;
  const int layer = engine::log::add_layer([&](const engine::log::Record& r) {
    std::scoped_lock held(lock);
    if (r.level == engine::log::Level::warn && r.message.starts_with("market: ")) ++market_warnings;
  });
  // A page that announces three rows but holds one: refused, nothing changes.
  Bytes page = page_packet(14, 13, 0xFF, 0, 3, {{1, 100, 60, item_field(14, 13)}});
  page[14] = 3;  // the row count
  rig.raw(page);
  // A kinds answer whose item is cut short.
  Bytes kinds;
  le(kinds, 1, 2);
  le(kinds, 2, 2);
  le(kinds, 90, 4);
  kinds.insert(kinds.end(), {5, 0xE0, 0x0D});
  rig.raw(c2(0x05, kinds));
  rig.frame();
  EXPECT_TRUE(rig.seen().listings.empty());
  EXPECT_TRUE(rig.seen().kinds.empty());
  EXPECT_EQ(log.count("market: answer refused: a page: row 2 of 3 cut off"), 1);
  EXPECT_EQ(log.count("market: answer refused:"), 1) << "a second refusal in the same second is counted, not logged";
  engine::log::remove_layer(layer);
  EXPECT_EQ(market_warnings, 0) << "a refused answer is logged at info level";
  // A good page after it is read.
  rig.raw(page_packet(14, 13, 0xFF, 0, 1, {{1, 100, 60, item_field(14, 13)}}));
  rig.frame();
  EXPECT_EQ(rig.seen().listings.size(), 1u);
  EXPECT_TRUE(rig.seen().open);
}

}  // namespace
}  // namespace market_test
