// The personal store: prices that follow their items, the price boxes one after another, the
// price rule by map, re-pricing, the open button, and the ledger of a trade's items.
#include "engine/input/input.hpp"
#include "inventory/item_desc.hpp"
#include "trade/ledger.hpp"
#include "trade/store.hpp"
#include "trade_rig.hpp"
#include "windows_core/grid_queries.hpp"

#include <gtest/gtest.h>

namespace trade_test {
namespace {

using orv::net::Packet;

struct StoreRig : TradeRig {
  StoreRig() {
    social(orv::ui::SocialAction::OpenStore);
    frame();
  }
  orv::windows::WindowGrid& box() { return *orv::windows::find_grid(*open().side, 4); }
  const orv::trade::Prompt& prompt() { return world().resource<orv::trade::Prompt>(); }
  void price(std::string_view amount) {
    world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", std::string(amount));
    world().write(orv::ui::Submit{"trade_prompt", "amount"});
    frame();
  }
  void accept_price() {
    raw({0xC3, 0x06, 0x3F, 0x01, 0x01, 0x00});
    frame();
  }
};

TEST(TradeStore, NewItemsArePricedOneAfterAnotherAndPricesFollowMoves) {
  StoreRig rig;
  ASSERT_EQ(orv::windows::side_name(rig.open()), "store");
  rig.box().items[9] = item(0, 1);
  rig.box().items[4] = item(0, 2);
  rig.frame();
  EXPECT_EQ(rig.prompt().kind, orv::trade::kPriceBox);
  EXPECT_EQ(rig.prompt().slot, 4) << "the lower slot first";
  (void)rig.packets();
  rig.price("500");
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC3, 0x09, 0x3F, 0x01, 208, 0xF4, 0x01, 0, 0})});
  rig.accept_price();
  EXPECT_EQ(rig.store().prices.at(4), 500u);
  EXPECT_EQ(rig.prompt().slot, 9);
  rig.price("70");
  rig.accept_price();
  // A priced item moved from 4 to 11 keeps its price there; nothing asks again.
  rig.box().items.erase(4);
  rig.box().items[11] = item(0, 2);
  rig.frame();
  EXPECT_EQ(rig.store().prices.at(11), 500u);
  EXPECT_FALSE(rig.store().prices.contains(4));
  EXPECT_EQ(rig.prompt().kind, orv::trade::kNoBox);
  EXPECT_EQ(rig.box().prices, rig.store().prices) << "the grid's copy shows the prices";
  // An item taken out loses its price.
  rig.box().items.erase(9);
  rig.frame();
  EXPECT_FALSE(rig.store().prices.contains(9));
}

// What the phone's touch controls do with the touch state.
void take_presses_away(engine::World& w) {
  auto& touches = w.resource_mut<engine::Touches>();
  touches.started.clear();
  touches.ended.clear();
}

// A finger held half a second on a priced item asks for its price again, also where the phone's
// touch controls take every press and lift out of the touch state before the interface runs.
TEST(TradeStore, AFingerHeldOnAPricedItemRepricesItWithoutItsPressInTheTouchState) {
  StoreRig rig;
  rig.app.add_systems(engine::PreUpdate, take_presses_away).after(engine::InputSystems{});
  rig.box().items[4] = item(0, 2);
  rig.frame();
  rig.price("500");
  rig.accept_price();
  ASSERT_EQ(rig.store().prices.at(4), 500u);
  std::optional<glm::vec2> on_item;
  for (float y = 0.0f; y < 429.0f && !on_item; y += 2.0f)
    for (float x = 0.0f; x < 640.0f && !on_item; x += 2.0f)
      if (orv::windows::trading_item_at(rig.open(), x, y) == std::pair<std::uint8_t, std::uint8_t>{4, 4}) on_item = glm::vec2(x + 4.0f, y + 4.0f);
  ASSERT_TRUE(on_item);
  rig.world().get_mut<engine::Window>(rig.window)->cursor_position = *on_item;
  rig.world().write(engine::TouchInput{engine::TouchPhase::Started, *on_item, 1, rig.window});
  rig.frame();
  EXPECT_FALSE(rig.store().reprice) << "not yet";
  for (int i = 0; i < 6; ++i) rig.frame();
  ASSERT_TRUE(rig.store().reprice);
  EXPECT_EQ(*rig.store().reprice, (std::pair<std::uint8_t, std::uint32_t>{4, 500}));
  EXPECT_FALSE(rig.store().prices.contains(4));
}

TEST(TradeStore, APriceBelowTheSellValueAsksOnPelkMapsOnly) {
  orv::inventory::set_item_value_source([](const orv::items::Item&, bool) -> std::int64_t { return 10'000; });
  for (const std::uint16_t map : {2, 3}) {
    StoreRig rig;
    orv::world::TerrainMap terrain;
    terrain.record.map = map;
    rig.world().insert_resource(std::move(terrain));
    rig.box().items[0] = item(0, 1);
    rig.frame();
    (void)rig.packets();
    rig.price("1");
    if (map == 2) {
      EXPECT_EQ(rig.packets().size(), 1u) << "a jewel map sends at once";
      EXPECT_TRUE(rig.asks().queue.empty());
    } else {
      EXPECT_TRUE(rig.packets().empty());
      ASSERT_EQ(rig.asks().queue.size(), 1u);
      EXPECT_EQ(rig.asks().queue[0].id, "store cheap");
      // No: the unpriced item goes back to a free bag place.
      rig.asks().queue.clear();
      rig.answer("store cheap", false, 0);
      rig.frame();
      const auto sent = rig.packets();
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], Packet({0xC3, 0x07, 0x24, 0x04, 204, 0x00, 12}));
      EXPECT_FALSE(rig.box().items.contains(0));
    }
  }
  orv::inventory::set_item_value_source(nullptr);
}

TEST(TradeStore, TheOpenButtonNeedsATitleAndEveryPrice) {
  StoreRig rig;
  rig.box().items[0] = item(0, 1);
  rig.frame();
  rig.price("5");
  rig.accept_price();
  rig.box().items[1] = item(0, 2);
  rig.frame();
  rig.world().resource_mut<orv::ui::Panes>().close("trade_prompt");
  rig.frame();  // the box closed without a price: the item goes back
  (void)rig.packets();
  rig.box().items[1] = item(0, 2);
  rig.store().prices[1] = 9;
  rig.frame();
  rig.world().resource_mut<orv::ui::Fields>().set("trade", "title", "Cheap swords");
  orv::trade::send_store_open(rig.world());
  const auto sent = rig.packets();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 30u);
  EXPECT_EQ(std::string(sent[0].begin() + 4, sent[0].begin() + 16), "Cheap swords");
  EXPECT_EQ(rig.store().title, "Cheap swords");
  // A title past 26 bytes is cut at a character boundary: 25 "a" and a two-byte letter do not fit.
  rig.world().resource_mut<orv::ui::Fields>().set("trade", "title", std::string(25, 'a') + "\xC3\xA9");
  orv::trade::send_store_open(rig.world());
  const auto cut = rig.packets();
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0][4 + 25], 0) << "the letter is left out whole";
}

// A button of the trade module pressed, as the toolkit reports a click on it.
void press(TradeRig& rig, orv::trade::Btn btn) {
  const engine::Entity e = rig.world().spawn(btn, engine::Interaction::None);
  rig.frame();
  rig.set_interaction(e, engine::Interaction::Pressed);
  rig.frame();
  rig.set_interaction(e, engine::Interaction::None);
}

TEST(TradeButtons, TheStoresOpenButtonAndItsRefusals) {
  using orv::trade::Btn;
  StoreRig rig;
  rig.box().items[0] = item(0, 1);
  rig.frame();
  rig.price("5");
  rig.accept_price();
  (void)rig.packets();
  // No title: refused with game text 1119 in red, nothing sent, no question.
  press(rig, Btn::StoreOpen);
  EXPECT_TRUE(rig.packets().empty());
  EXPECT_TRUE(rig.asks().queue.empty());
  ASSERT_FALSE(rig.notices().empty());
  EXPECT_EQ(rig.notices().back(), "T1119");
  // A title and every item priced: the question comes.
  rig.world().resource_mut<orv::ui::Fields>().set("trade", "title", "Cheap swords");
  press(rig, Btn::StoreOpen);
  ASSERT_EQ(rig.asks().queue.size(), 1u);
  EXPECT_EQ(rig.asks().queue[0].id, "store open");
  rig.asks().queue.clear();
  EXPECT_TRUE(rig.packets().empty());
  // An unpriced item: refused, and its price box comes up.
  rig.store().prices.clear();
  press(rig, Btn::StoreOpen);
  EXPECT_TRUE(rig.asks().queue.empty());
  EXPECT_TRUE(rig.packets().empty());
  rig.frame();
  EXPECT_EQ(rig.prompt().kind, 1) << "the price box for the unpriced item";
  // An open store sends its new title at once.
  rig.price("5");
  rig.accept_price();
  rig.store().open = true;
  rig.frame();
  (void)rig.packets();
  rig.world().resource_mut<orv::ui::Fields>().set("trade", "title", "Dear swords");
  press(rig, Btn::StoreOpen);
  const auto sent = rig.packets();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::string(sent[0].begin() + 4, sent[0].begin() + 15), "Dear swords");
  EXPECT_TRUE(rig.asks().queue.empty());
}

// The trade's cancel button: the cancel packet, the trade reset, and the window-closed mark 4 of
// Panes, the one field the windows set when a trading window goes (the toolkit counts it down).
TEST(TradeButtons, TheTradesCancelSetsTheWindowClosedMarker) {
  TradeRig rig;
  rig.open_trade();
  ASSERT_TRUE(orv::windows::side_is(rig.open(), "trade"));
  rig.world().init_resource<orv::ui::Panes>();
  rig.world().resource_mut<orv::ui::Panes>().click_guard = 0;
  (void)rig.packets();
  press(rig, orv::trade::Btn::TradeCancel);
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x03, 0x3D})});
  EXPECT_FALSE(rig.trade().open);
  EXPECT_FALSE(rig.open().side);
  EXPECT_GE(rig.world().resource<orv::ui::Panes>().click_guard, 3);
}

TEST(TradeLedger, ADoneTradeSettlesAgainstTheInventory) {
  TradeRig rig;
  auto& inventory = rig.world().resource_mut<orv::inventory::Inventory>().items;
  inventory[12] = item(0, 1);
  inventory[13] = item(14, 13);
  inventory[14] = item(14, 13);
  rig.open_trade();
  ASSERT_TRUE(rig.world().resource<orv::trade::Ledger>().tracking);
  // One of two like jewels goes in: undecided until a slot empties.
  orv::windows::find_grid(*rig.open().side, 1)->items[0] = item(14, 13);
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::trade::Ledger>().pending_cells, std::vector<std::uint8_t>{0});
  inventory.erase(14);
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::trade::Ledger>().our_side.at(0).source, std::uint8_t{14});
  rig.raw({0xC1, 0x04, 0x3D, 0x01});
  rig.frame();
  ASSERT_TRUE(rig.world().resource<orv::trade::Ledger>().ended);
  // The inventory after it: the sword stays, a shield came.
  rig.net(orv::net::InventoryList{{{12, item_bytes(0, 1)}, {13, item_bytes(14, 13)}, {20, item_bytes(6, 3)}}});
  rig.frame();
  const auto& ledger = rig.world().resource<orv::trade::Ledger>();
  ASSERT_TRUE(ledger.last);
  // The bag at the end held the sword and the other jewel; the given jewel counts as gone, so
  // the sword comes back and the jewel the list still shows is one the server lists besides.
  ASSERT_EQ(ledger.last->back.size(), 1u);
  EXPECT_EQ(ledger.last->back[0].first, 12);
  EXPECT_TRUE(ledger.last->missing.empty());
  EXPECT_FALSE(ledger.ended);
  EXPECT_TRUE(ledger.our_side.empty());
}

// A trade the server ends keeps the bag as it stands in that frame: an item gone from the bag
// just before the result is not looked for in the inventory after it.
TEST(TradeLedger, TheServersEndKeepsTheBagOfThatFrame) {
  TradeRig rig;
  auto& inventory = rig.world().resource_mut<orv::inventory::Inventory>().items;
  inventory[12] = item(0, 1);
  inventory[13] = item(14, 13);
  rig.open_trade();
  rig.frame();
  inventory.erase(13);
  rig.raw({0xC1, 0x04, 0x3D, 0x00});
  rig.frame();
  rig.net(orv::net::InventoryList{{{12, item_bytes(0, 1)}}});
  rig.frame();
  const auto& ledger = rig.world().resource<orv::trade::Ledger>();
  ASSERT_TRUE(ledger.last);
  ASSERT_EQ(ledger.last->back.size(), 1u);
  EXPECT_EQ(ledger.last->back[0].first, 12);
  EXPECT_TRUE(ledger.last->missing.empty()) << "the jewel had left the bag before the trade ended";
}

TEST(TradeLedger, AnEndWithoutInventoryTimesOut) {
  TradeRig rig;
  rig.open_trade();
  rig.open().side = orv::windows::SideWindow{"shop"};  // the window closed: our cancel
  rig.frame();
  ASSERT_TRUE(rig.world().resource<orv::trade::Ledger>().ended);
  EXPECT_FALSE(rig.world().resource<orv::trade::Ledger>().ended->result);
  // An inventory before the server's result is ignored.
  rig.net(orv::net::InventoryList{});
  rig.frame();
  EXPECT_TRUE(rig.world().resource<orv::trade::Ledger>().ended);
  for (int i = 0; i < 52; ++i) rig.frame();
  EXPECT_FALSE(rig.world().resource<orv::trade::Ledger>().ended);
}

TEST(TradeLedger, DurabilityAloneDoesNotMakeAnotherItem) {
  EXPECT_TRUE(orv::trade::same_item(item(0, 1, 3, 10), item(0, 1, 3, 40)));
  EXPECT_FALSE(orv::trade::same_item(item(0, 1, 3, 10), item(0, 1, 4, 10)));
}

}  // namespace
}  // namespace trade_test
