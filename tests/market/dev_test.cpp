// The developer switch ORV_MARKET through the market plugin: the script split into steps, a step
// every 1.5 s, numbers clamped or refused as the steps say, a step that sent a packet waiting for
// its result, the row choice of collect and withdraw, and a step waiting for a queued batch.
#include "market/dev.hpp"
#include "market_rig.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace market_test {
namespace {

using namespace orv::market;
using orv::net::Packet;

// The switch, set before the market's first frame in the world reads it.
struct Script {
  explicit Script(const char* script) { setenv("ORV_MARKET", script, 1); }
  ~Script() { unsetenv("ORV_MARKET"); }
};
struct DevRig {
  explicit DevRig(const char* script) : script(script) {}
  Script script;
  MarketRig rig;
  // Frames until the script has played its next step (the 1.5 s of 0.1 s frames at most).
  void next_step() {
    const std::size_t left = rig.seen().dev_steps.size();
    for (int i = 0; i < 40 && rig.seen().dev_steps.size() == left; ++i) rig.frame();
  }
};

TEST(MarketDevSwitch, TheScriptSplitsIntoStepsAndTheirNumbersAreReadAsTheStepsSay) {
  EXPECT_EQ(split_script("sell:12:3:500 ; list:12:3:500;;"), (std::vector<std::string>{"sell:12:3:500", "list:12:3:500"}));
  EXPECT_TRUE(split_script(" ; ;").empty());

  DevRig dev("cat:40;cat;sort:7;ksort:5;tab:SELL;sell:300:3:500;kind:1:70000;sell:12:3:500;list:12:3:500;tab:sell");
  dev.rig.open_market();
  // The first step plays in the frame the window opens.
  ASSERT_EQ(dev.rig.seen().dev_steps.size(), 9u);
  EXPECT_EQ(dev.rig.seen().category, 16u) << "cat:40";
  dev.next_step();
  EXPECT_EQ(dev.rig.seen().category, 1u) << "cat alone";
  dev.next_step();
  EXPECT_EQ(dev.rig.seen().listing_order, 1) << "sort:7";
  dev.next_step();
  EXPECT_EQ(dev.rig.seen().kinds_order, 2) << "ksort:5";
  dev.rig.m().tab = Tab::Mine;
  dev.next_step();
  EXPECT_EQ(dev.rig.seen().tab, Tab::Buy) << "tab:SELL is no tab word";
  (void)dev.rig.packets();
  // A slot or an index beyond its field is refused, not cut short into another one.
  dev.next_step();
  EXPECT_FALSE(dev.rig.seen().sell_slot) << "sell:300";
  EXPECT_EQ(dev.rig.seen().tab, Tab::Buy);
  dev.next_step();
  EXPECT_FALSE(dev.rig.seen().kind) << "kind:1:70000";
  EXPECT_TRUE(dev.rig.packets().empty());
  // The form filled, then the listing sent at once; the script waits for its result.
  dev.next_step();
  EXPECT_EQ(dev.rig.seen().sell_slot, std::optional<std::uint8_t>(12));
  EXPECT_EQ(dev.rig.seen().days, 3);
  EXPECT_EQ(dev.rig.fields().get("market", "price"), "500");
  dev.next_step();
  EXPECT_EQ(dev.rig.packets(), (std::vector<Packet>{Packet{0xC1, 0x0A, 0x7C, 0x01, 12, 3, 0xF4, 0x01, 0, 0}}));
  for (int i = 0; i < 40; ++i) dev.rig.frame();
  EXPECT_EQ(dev.rig.seen().dev_steps.size(), 1u) << "waits for the listing's result";
  dev.rig.raw(result_packet(0x01, 0, "Listed."));
  dev.next_step();
  EXPECT_TRUE(dev.rig.seen().dev_steps.empty());
  EXPECT_EQ(dev.rig.seen().tab, Tab::Sell);
  EXPECT_FALSE(dev.rig.seen().sell_slot) << "the listing was done";
}

TEST(MarketDevSwitch, CollectAndWithdrawPickTheirRowAndAWaitHoldsTheNextStep) {
  DevRig dev("wait:1;collect:2;withdraw:14:13;collect:5;wait:10;tab:sell");
  dev.rig.open_market();
  dev.rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}, MineRow{2, 10, 0, 1, 1, item(0, 3), 0, 0},
                      MineRow{3, 10, 0, 1, 1, item(14, 14), 2, 0}, MineRow{4, 10, 0, 1, 1, item(14, 13), 0, 0}};
  (void)dev.rig.packets();
  dev.next_step();
  EXPECT_EQ(dev.rig.packets(), (std::vector<Packet>{Packet{0xC1, 0x08, 0x7C, 0x04, 3, 0, 0, 0}})) << "the second to collect";
  EXPECT_EQ(dev.rig.seen().tab, Tab::Mine);
  dev.rig.raw(result_packet(0x04, 0, "Collected."));
  dev.next_step();
  EXPECT_EQ(dev.rig.packets(), (std::vector<Packet>{Packet{0xC1, 0x08, 0x7C, 0x03, 4, 0, 0, 0}})) << "on sale, group 14 index 13";
  dev.rig.raw(result_packet(0x03, 0, "Withdrawn."));
  dev.next_step();
  EXPECT_TRUE(dev.rig.packets().empty()) << "there is no fifth row to collect";
  EXPECT_FALSE(dev.rig.seen().dev_busy);
  dev.next_step();  // wait:10
  for (int i = 0; i < 95; ++i) dev.rig.frame();
  EXPECT_EQ(dev.rig.seen().tab, Tab::Mine) << "9.5 s after the wait";
  for (int i = 0; i < 10; ++i) dev.rig.frame();
  EXPECT_EQ(dev.rig.seen().tab, Tab::Sell);
}

TEST(MarketDevSwitch, AStepWaitsWhileABatchIsBeingSent) {
  DevRig dev("wait:1;collectall;tab:sell");
  dev.rig.open_market();
  dev.rig.m().mine = {MineRow{1, 10, 0, 1, 1, item(14, 13), 1, 0}, MineRow{2, 10, 0, 1, 1, item(14, 13), 2, 0}};
  dev.next_step();
  dev.rig.frame();
  EXPECT_EQ(dev.rig.seen().queue.size(), 1u) << "the first collect went out";
  for (int i = 0; i < 40; ++i) dev.rig.frame();
  EXPECT_EQ(dev.rig.seen().tab, Tab::Mine);
  dev.rig.raw(result_packet(0x04, 0, "Collected."));
  for (int i = 0; i < 40; ++i) dev.rig.frame();
  EXPECT_EQ(dev.rig.seen().tab, Tab::Mine) << "the second collect is still in flight";
  dev.rig.raw(result_packet(0x04, 0, "Collected."));
  dev.next_step();
  EXPECT_FALSE(dev.rig.seen().progress) << "the batch ended";
  EXPECT_EQ(dev.rig.seen().tab, Tab::Sell) << "and the next step played";
}

}  // namespace
}  // namespace market_test
