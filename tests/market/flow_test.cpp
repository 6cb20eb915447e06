// The market's flow through its plugin: the opening in the NPC window's place, the answers, the
// one request in flight, batches and their status lines, the buttons, the confirmations, and the
// faults mended on the way.
#include "market/lists.hpp"
#include "market/protocol.hpp"
#include "market_rig.hpp"
#include "ui/social.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace market_test {
namespace {

using namespace orv::market;
using orv::net::Packet;
using C = Btn::Code;

TEST(MarketOpening, TheClerksAnswerOpensTheWindowAndKeepsTheTalk) {
  MarketRig rig;
  rig.open_market();
  rig.frame();
  rig.frame();
  // Fault mended: the talk record stays, so the window does not close in the frame it opens.
  ASSERT_TRUE(rig.seen().open);
  EXPECT_TRUE(rig.open().talk);
  EXPECT_EQ(orv::windows::side_name(rig.open()), "market");
  EXPECT_TRUE(rig.open().inventory_open);
  EXPECT_EQ(rig.seen().category, 1u);
  EXPECT_EQ(rig.seen().days, 7);
  EXPECT_EQ(rig.seen().hero_class, std::optional<std::uint32_t>(1));
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x04, 0x7C, 0x07})});
  // A second opening answer updates the wallet only.
  rig.m().tab = Tab::Sell;
  rig.raw(rules_packet(9000));
  rig.frame();
  EXPECT_EQ(rig.seen().rules.gold, 9000u);
  EXPECT_EQ(rig.seen().tab, Tab::Sell);
  // The talk ends: the window and the bag close and the market resets.
  rig.open().talk.reset();
  rig.frame();
  EXPECT_FALSE(rig.seen().open);
  EXPECT_FALSE(rig.open().side);
  EXPECT_FALSE(rig.open().inventory_open);
}

// Fault mended: the close button only cleared two flags; it now ends the talk (with its close
// packet) and takes the window away.
TEST(MarketOpening, TheCloseButtonEndsTheTalkAndRemovesTheWindow) {
  MarketRig rig;
  rig.open_market();
  (void)rig.packets();
  rig.click({C::Close, 0, 0});
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x03, 0x31})});
  EXPECT_FALSE(rig.open().talk);
  EXPECT_FALSE(rig.open().side);
  EXPECT_FALSE(rig.seen().open);
}

// Kind 14/13 viewed, with listings 7, 8 and 9 at 100, 110 and 120 Tarn Gold (read next frame).
void view_three_listings(MarketRig& rig) {
  rig.m().kind = Kind{14, 13};
  rig.raw(page_packet(14, 13, 0xFF, 0, 3, {{7, 100, 60, item_field(14, 13)}, {8, 110, 60, item_field(14, 13)}, {9, 120, 60, item_field(14, 13)}}));
}

TEST(MarketRequests, OneInFlightAndBatchesCountTheirResults) {
  MarketRig rig;
  rig.open_market();
  (void)rig.packets();
  rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}, MineRow{2, 10, 0, 1, 1, item(14, 13), 2, 0},
                  MineRow{3, 10, 0, 1, 1, item(14, 13), 1, 0}};
  rig.click({C::CollectAll, 0, 0});
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x08, 0x7C, 0x04, 1, 0, 0, 0})}) << "only the first goes out";
  EXPECT_EQ(rig.seen().queue.size(), 2u);
  rig.raw(result_packet(0x04, 0, "Collected."));
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x08, 0x7C, 0x04, 2, 0, 0, 0})});
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("Collected 1 of 3 of yours..."));
  rig.raw(result_packet(0x04, 2, "The Clerk is busy."));
  rig.frame();
  EXPECT_TRUE(rig.packets().empty()) << "a failure empties the queue";
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("Collected 1 of 3 of yours. The Clerk is busy."));
  EXPECT_TRUE(rig.seen().status_ok) << "one was done";
  EXPECT_FALSE(rig.seen().progress);
}

// Fault mended: a confirmed single buy went out at once even while a batch was in flight, and
// its result counted toward the batch. It is refused while a batch runs. The next result answers
// the request in flight whatever its sub code.
TEST(MarketRequests, ASingleBuyDuringABatchAndAResultOfAnotherCode) {
  MarketRig rig;
  rig.open_market();
  view_three_listings(rig);
  rig.frame();
  (void)rig.packets();
  rig.answer("market_buy_qty", true, 2);
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x0C, 0x7C, 0x02, 7, 0, 0, 0, 100, 0, 0, 0})});
  // A single buy confirmed now is refused.
  rig.answer("market_buy", true, 9);
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("Wait until the requests under way are done."));
  // A result naming another sub code (7C 03) is still the answer of the buy in flight.
  rig.raw(result_packet(0x03, 0, "Withdrawn."));
  rig.frame();
  EXPECT_EQ(rig.seen().progress->done, 1u);
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x0C, 0x7C, 0x02, 8, 0, 0, 0, 110, 0, 0, 0})});
  rig.raw(result_packet(0x02, 0, "Bought."));
  rig.frame();
  EXPECT_FALSE(rig.seen().progress);
  EXPECT_TRUE(rig.seen().status->starts_with("Bought 2 "));
}

// One request in flight whatever the order of clicks: a row's withdraw or collect, a single buy
// and a new batch, each pressed while another request waits for its answer. Every answer counts
// for the request it answers: a batch counts only its own results.
TEST(MarketRequests, OneInFlightWhateverTheOrderOfClicks) {
  struct Step {
    std::function<void(MarketRig&)> act;
    std::vector<std::string> sent;  // the requests that leave in this step's frame
  };
  const auto click = [](Btn b) { return [b](MarketRig& r) { r.click(b); }; };
  const auto confirm = [](std::string id, std::int32_t value) { return [=](MarketRig& r) { r.answer(id, true, value); }; };
  const auto result = [](std::uint8_t sub, std::string text = "Done.") {
    return [=](MarketRig& r) { r.raw(result_packet(sub, 0, text)); };
  };
  const Btn collect_all{C::CollectAll, 0, 0}, collect_row1{C::Collect, 0, 1}, withdraw_row2{C::Withdraw, 0, 2};
  const std::string wait = "Wait until the requests under way are done.";
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string status;  // the end's status line (a prefix)
  };
  const std::vector<Case> cases = {
      {"a row's collect during collect all",
       {{click(collect_all), {"04#1"}}, {click(collect_row1), {}}, {result(0x04), {"04#2"}}, {result(0x04), {}}},
       "Collected 2 of yours."},
      {"a row's withdraw during a buy batch",
       {{confirm("market_buy_qty", 2), {"02#7"}}, {click(withdraw_row2), {}}, {result(0x02), {"02#8"}}, {result(0x02), {}}},
       "Bought 2 "},
      {"a buy batch confirmed while a single buy waits",
       {{confirm("market_buy", 9), {"02#9"}}, {confirm("market_buy_qty", 2), {}}, {result(0x02), {"02#7"}},
        {result(0x02), {"02#8"}}, {result(0x02), {}}},
       "Bought 2 "},
      {"a buy batch confirmed while collect all waits",
       {{click(collect_all), {"04#1"}}, {confirm("market_buy_qty", 2), {}}, {result(0x04), {"02#7"}}, {result(0x02), {"02#8"}},
        {result(0x02), {}}},
       "Bought 2 "},
      {"collect all pressed twice",
       {{click(collect_all), {"04#1"}}, {click(collect_all), {}}, {result(0x04), {"04#1"}}, {result(0x04), {"04#2"}},
        {result(0x04), {}}},
       "Collected 2 of yours."},
      {"collect all while a withdraw waits",
       {{click(withdraw_row2), {"03#3"}}, {click(collect_all), {}}, {result(0x03, "Withdrawn."), {"04#1"}},
        {result(0x04), {"04#2"}}, {result(0x04), {}}},
       "Collected 2 of yours."},
      {"a collect and a single buy while a withdraw waits",
       {{click(withdraw_row2), {"03#3"}}, {click(collect_row1), {}}, {confirm("market_buy", 9), {}},
        {result(0x03, "Withdrawn."), {}}},
       "Withdrawn."},
      {"a result of another code during a batch answers the request in flight",
       {{confirm("market_buy_qty", 2), {"02#7"}}, {result(0x03, "Withdrawn."), {"02#8"}}, {result(0x02), {}}},
       "Bought 2 "},
  };
  // A request as "sub#listing"; the page and overview requests that follow a buy are no requests.
  const auto requests = [](const std::vector<Packet>& sent) {
    std::vector<std::string> out;
    for (const Packet& p : sent) {
      if (p.size() < 4 || p[2] != 0x7C || p[3] > 0x05 || p[3] == 0x00) continue;
      const std::uint32_t id = p.size() >= 8 ? p[4] | p[5] << 8 | p[6] << 16 | p[7] << 24 : 0;
      out.push_back(fmt::format("{:02X}#{}", p[3], id));
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarketRig rig;
    rig.open_market();
    view_three_listings(rig);
    rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}, MineRow{2, 10, 0, 1, 1, item(14, 13), 2, 0},
                    MineRow{3, 10, 0, 1, 1, item(14, 13), 0, 0}};
    rig.frame();
    (void)rig.packets();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].act(rig);
      rig.frame();
      EXPECT_EQ(requests(rig.packets()), c.steps[i].sent) << "step " << i;
      const auto& m = rig.seen();
      if (m.progress) EXPECT_LE(m.progress->done, m.progress->total) << "step " << i;
    }
    EXPECT_FALSE(rig.seen().awaiting);
    EXPECT_FALSE(rig.seen().progress);
    ASSERT_TRUE(rig.seen().status);
    EXPECT_TRUE(rig.seen().status->starts_with(c.status)) << *rig.seen().status;
    EXPECT_TRUE(rig.seen().status_ok);
  }
  // A press refused meanwhile says why.
  MarketRig rig;
  rig.open_market();
  rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}, MineRow{2, 10, 0, 1, 1, item(14, 13), 2, 0}};
  rig.click(collect_all);
  rig.frame();
  rig.click(collect_row1);
  EXPECT_EQ(rig.seen().status, std::optional<std::string>(wait));
}

// A request waits until its answer comes or the window closes: there is no time-out, since a
// result names only its sub code and no rule could tell a late answer from the next request's.
// Meanwhile the window says that it waits and a row's action is refused.
TEST(MarketRequests, ARequestWaitsUntilAnsweredOrTheWindowCloses) {
  struct Case {
    const char* name;
    bool answered;  // else the window is closed and reopened
  };
  const auto refreshes = [](const std::vector<Packet>& sent) {
    return std::ranges::count_if(sent, [](const Packet& p) { return p.size() >= 4 && p[2] == 0x7C && p[3] == 0x07; });
  };
  const auto drawn = [](MarketRig& rig) { return fmt::format("{}", fmt::join(rig.pane_texts("market"), " ")); };
  for (const Case c : {Case{"a buy answered", true}, Case{"a buy never answered, the window closed and reopened", false}}) {
    SCOPED_TRACE(c.name);
    MarketRig rig;
    rig.open_market();
    view_three_listings(rig);
    rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}};
    rig.m().status = "Listed.";  // an earlier answer's line
    rig.frame();
    (void)rig.packets();
    rig.answer("market_buy", true, 9);
    rig.frame();
    EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x0C, 0x7C, 0x02, 9, 0, 0, 0, 120, 0, 0, 0})});
    // A minute later it still waits, and says so; a row's collect is refused.
    for (int i = 0; i < 600; ++i) rig.frame();
    ASSERT_TRUE(rig.seen().awaiting);
    EXPECT_NE(drawn(rig).find("Waiting for the Clerk's answer..."), std::string::npos) << drawn(rig);
    EXPECT_EQ(drawn(rig).find("Listed."), std::string::npos);
    rig.click({C::Collect, 0, 0});
    rig.frame();
    EXPECT_TRUE(rig.packets().empty());
    EXPECT_EQ(rig.seen().status, std::optional<std::string>("Wait until the requests under way are done."));
    if (c.answered) {
      rig.raw(result_packet(0x02, 0, "Bought."));
      rig.frame();
      EXPECT_FALSE(rig.seen().awaiting);
      EXPECT_EQ(rig.seen().rules.gold, 5000u) << "the wallet is what the server's rules answer told";
      EXPECT_EQ(refreshes(rig.packets()), 1) << "the listing and the overview asked for again";
      EXPECT_EQ(rig.seen().status, std::optional<std::string>("Bought."));
      EXPECT_TRUE(rig.seen().status_ok);
    } else {
      rig.click({C::Close, 0, 0});
      rig.frame();
      ASSERT_FALSE(rig.seen().open);
      rig.open_market();
      view_three_listings(rig);
      rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}};
      rig.frame();
      EXPECT_FALSE(rig.seen().awaiting) << "the reopened window waits for nothing";
      EXPECT_EQ(rig.seen().rules.gold, 5000u);
      (void)rig.packets();
    }
    // The row's action goes out again, and its own answer settles it.
    rig.click({C::Collect, 0, 0});
    rig.frame();
    EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x08, 0x7C, 0x04, 1, 0, 0, 0})});
    rig.raw(result_packet(0x04, 0, "Collected."));
    rig.frame();
    EXPECT_FALSE(rig.seen().awaiting);
    EXPECT_EQ(rig.seen().status, std::optional<std::string>("Collected."));
  }
}

// A result while nothing waits answers no request: it holds nothing back; its line shows, and the
// next request waits for its own answer.
TEST(MarketRequests, AResultWhileNothingWaits) {
  MarketRig rig;
  rig.open_market();
  view_three_listings(rig);
  rig.frame();
  (void)rig.packets();
  rig.raw(result_packet(0x02, 0, "Bought."));
  rig.frame();
  EXPECT_FALSE(rig.seen().awaiting);
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("Bought."));
  (void)rig.packets();
  rig.answer("market_buy", true, 8);
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x0C, 0x7C, 0x02, 8, 0, 0, 0, 110, 0, 0, 0})});
  EXPECT_TRUE(rig.seen().awaiting);
  rig.raw(result_packet(0x02, 0, "Bought."));
  rig.frame();
  EXPECT_FALSE(rig.seen().awaiting);
}

TEST(MarketButtons, OrdersQuantitiesAndTheirFields) {
  MarketRig rig;
  rig.open_market();
  rig.click({C::ListingOrder, 1, 0});
  EXPECT_EQ(rig.seen().listing_order, 3);
  rig.click({C::ListingOrder, 1, 0});
  EXPECT_EQ(rig.seen().listing_order, 2);
  rig.click({C::ListingOrder, 0, 0});
  EXPECT_EQ(rig.seen().listing_order, 0);
  rig.fields().set("market", "qty", "abc");
  rig.click({C::BuyQty, 1, 0});
  EXPECT_EQ(rig.fields().get("market", "qty"), "2");
  rig.click({C::CollectAll, 0, 0});
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("Nothing waits for you at the Clerk."));
  EXPECT_TRUE(rig.seen().status_ok);
  // A category while a kind is viewed returns to the kinds.
  rig.m().kind = Kind{1, 1};
  rig.m().kinds_scroll = 4;
  rig.click({C::Category, 0, 7});
  EXPECT_FALSE(rig.seen().kind);
  EXPECT_EQ(rig.seen().scroll, 0u);
  EXPECT_EQ(rig.seen().category, 7u);
}

TEST(MarketSell, ListingALotOrSingles) {
  MarketRig rig;
  rig.open_market();
  auto& bag = rig.world().resource_mut<orv::inventory::Inventory>().items;
  for (std::uint8_t s : {12, 13, 20}) bag[s] = item(14, 13);
  bag[30] = item(0, 1, 0, 0);
  rig.m().sell_slot = 12;
  rig.fields().set("market", "qty_sell", "2");
  rig.answer("market_list", true, 100);
  rig.frame();
  ASSERT_FALSE(rig.seen().queue.empty() && !rig.seen().awaiting);
  // The lot went out at once.
  const auto sent = rig.packets();
  const Packet lot{0xC1, 0x0C, 0x7C, 0x09, 7, 100, 0, 0, 0, 2, 12, 13};
  EXPECT_EQ(std::count(sent.begin(), sent.end(), lot), 1) << "one lot of the first two like items";
  EXPECT_FALSE(rig.seen().progress);
  // A listing answered done empties the sell slot.
  rig.raw(result_packet(0x09, 0, "Listed."));
  rig.frame();
  EXPECT_FALSE(rig.seen().sell_slot);
  // A price outside the range, and no price at all.
  rig.m().sell_slot = 30;
  rig.fields().set("market", "price", "x");
  rig.click({C::List, 0, 0});
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("Type a price in Tarn Gold."));
  rig.fields().set("market", "price", "2,000,000");
  rig.click({C::List, 0, 0});
  EXPECT_EQ(rig.seen().status, std::optional<std::string>("The price must be 1 to 1,000,000 Tarn Gold."));
}

TEST(MarketSell, ShowcaseRequests) {
  Bag bag;
  for (std::uint8_t s : {12, 13, 14, 15, 16}) bag[s] = item(14, 13);
  orv::items::Item sword = item(0, 1);
  sword.luck = true;  // a unique item: no kind key
  bag[17] = sword;
  const std::vector<std::pair<std::uint8_t, std::uint32_t>> stall = {{12, 100}, {13, 100}, {17, 5}, {14, 100}, {15, 120}, {16, 120}, {40, 9}};
  const auto requests = stall_requests(stall, bag);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0], MarketRequest(request::List{17, 5}));
  EXPECT_EQ(requests[1], MarketRequest(request::List{40, 9}));
  EXPECT_EQ(requests[2], MarketRequest(request::Lot{{12, 13, 14}, 100}));
  EXPECT_EQ(requests[3], MarketRequest(request::Lot{{15, 16}, 120}));
}

TEST(MarketUpkeep, SearchAndTheFormWatch) {
  MarketRig rig;
  rig.open_market();
  rig.m().kind = Kind{1, 1};
  (void)rig.packets();
  rig.fields().set("market", "search", "  Sword ȘA ");  // lowered in full Unicode, not only Latin-1
  rig.frame();
  EXPECT_EQ(rig.seen().search, "sword șa");
  EXPECT_FALSE(rig.seen().kind);
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x04, 0x7C, 0x07})});
  rig.m().status = "Listed.";
  rig.fields().set("market", "price", "100");
  rig.frame();
  rig.fields().set("market", "price", "100 ");
  rig.frame();
  EXPECT_TRUE(rig.seen().status) << "the same trimmed price keeps the status";
  rig.fields().set("market", "price", "101");
  rig.frame();
  EXPECT_FALSE(rig.seen().status);
}

TEST(MarketPages, AKindOf650ListingsStopsAt600) {
  MarketRig rig;
  rig.open_market();
  rig.click({C::Row, 0, 0});  // no rows yet: nothing
  rig.m().kinds = {};
  rig.m().kind = Kind{14, 13};
  (void)rig.packets();
  for (std::uint16_t page = 0; page < 3; ++page) {
    std::vector<PageRow> rows;
    for (std::uint32_t i = 0; i < 200; ++i) rows.push_back({page * 200u + i + 1, 100, 60, item_field(14, 13)});
    rig.raw(page_packet(14, 13, 0xFF, page, 650, rows));
    rig.frame();
  }
  EXPECT_EQ(rig.seen().listings.size(), 600u);
  const auto sent = rig.packets();
  EXPECT_EQ(sent.size(), 2u) << "pages 1 and 2 asked, not 3";
  // A page out of sequence is dropped.
  rig.raw(page_packet(14, 13, 0xFF, 9, 650, {{9999, 1, 1, item_field(14, 13)}}));
  rig.frame();
  EXPECT_EQ(rig.seen().listings.size(), 600u);
}

}  // namespace
}  // namespace market_test
