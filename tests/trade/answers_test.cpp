// The server's trade answers applied through the trade plugin: requests, the trade window, the
// partner's offer and accept, the result, the map change, store answers and duel challenges.
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "trade/components.hpp"
#include "trade_rig.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"

#include "windows_core/grid_queries.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace trade_test {
namespace {

using orv::net::Packet;

Bytes request_from(std::string_view name) { return cat({{0xC3, 0x0D, 0x36}, name10(name)}); }

TEST(TradeAnswers, ARequestAsksAndExpiresWithItsBoxes) {
  TradeRig rig;
  rig.raw(request_from("Ivo"));
  rig.frame();
  ASSERT_EQ(rig.asks().queue.size(), 1u);
  EXPECT_EQ(rig.asks().queue[0].id, "trade");
  EXPECT_EQ(rig.asks().queue[0].text, "Ivo\nT419");
  // A second request replaces the first and queues a second box.
  rig.raw(request_from("Ardo"));
  rig.frame();
  EXPECT_EQ(rig.asks().queue.size(), 2u);
  EXPECT_EQ(rig.trade().request->first, "Ardo");
  const float asked = rig.trade().request->second;
  while (rig.now() - asked <= 20.4f) rig.frame();
  EXPECT_EQ(rig.asks().queue.size(), 2u) << "not yet";
  for (int i = 0; i < 3; ++i) rig.frame();
  EXPECT_TRUE(rig.asks().queue.empty());
  EXPECT_FALSE(rig.trade().request);
  EXPECT_FALSE(rig.trade().request_pending);
  EXPECT_EQ(rig.notices(), std::vector<std::string>{"T492"});
  EXPECT_TRUE(rig.packets().empty());
}

TEST(TradeAnswers, ARequestWhileBusyIsRefused) {
  TradeRig rig;
  rig.open().side = orv::windows::SideWindow{"zaldrin"};
  rig.raw(request_from("Ivo"));
  rig.frame();
  EXPECT_TRUE(rig.asks().queue.empty());
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x04, 0x37, 0x00})});
}

TEST(TradeAnswers, TheTradeRunsToItsResult) {
  TradeRig rig;
  rig.open_trade("Ivo", 120);
  ASSERT_TRUE(rig.trade().open);
  EXPECT_EQ(rig.trade().partner, "Ivo");
  ASSERT_TRUE(rig.open().side);
  EXPECT_EQ(rig.open().side->name, "trade");
  ASSERT_EQ(rig.open().side->grids.size(), 2u);
  EXPECT_EQ(rig.open().side->grids[0].kind, 253);
  EXPECT_EQ(rig.open().side->grids[1].kind, 1);

  rig.raw(cat({{0xC1, 0x09, 0x39, 0x03}, item_bytes(0, 5)}));
  rig.raw({0xC1, 0x08, 0x3B, 0x00, 0xE8, 0x03, 0x00, 0x00});
  rig.frame();
  EXPECT_TRUE(rig.open().side->grids[0].items.contains(3));
  EXPECT_EQ(rig.trade().their_pelk, 1000u);
  // Value 1 toggles, twice leaves it as it was; value 2 clears both and locks our accept.
  rig.raw({0xC1, 0x04, 0x3C, 0x01});
  rig.frame();
  EXPECT_TRUE(rig.trade().their_accept);
  rig.raw({0xC1, 0x04, 0x3C, 0x01});
  rig.frame();
  EXPECT_FALSE(rig.trade().their_accept);
  rig.trade().our_accept = true;
  rig.raw({0xC1, 0x04, 0x3C, 0x02});
  rig.frame();
  EXPECT_FALSE(rig.trade().our_accept);
  EXPECT_NEAR(rig.trade().accept_unlock_at, rig.now() + 6.0f, 0.11f);

  rig.raw({0xC1, 0x04, 0x3D, 0x01});
  rig.frame();
  EXPECT_EQ(rig.trade(), orv::trade::Trade{});
  EXPECT_FALSE(rig.open().side);
  EXPECT_TRUE(rig.notices().empty()) << "a done trade posts nothing";
}

TEST(TradeAnswers, ResultsPostTheirTexts) {
  const std::pair<std::uint8_t, std::vector<std::string>> cases[] = {
      {0, {"T492"}}, {2, {"T495"}}, {3, {"T496"}}, {4, {"T2108"}}, {5, {}}};
  for (const auto& [result, texts] : cases) {
    TradeRig rig;
    rig.open_trade();
    rig.raw({0xC1, 0x04, 0x3D, result});
    rig.frame();
    EXPECT_EQ(rig.notices(), texts) << int(result);
    EXPECT_FALSE(rig.trade().open);
    EXPECT_FALSE(rig.open().side);
    // The window went by itself: the mark of Panes, 4 as set (the toolkit counts it down).
    EXPECT_GE(rig.world().resource<orv::ui::Panes>().click_guard, 3) << int(result);
  }
}

TEST(TradeAnswers, AMapChangeCancelsOnce) {
  TradeRig rig;
  rig.open_trade();
  (void)rig.packets();
  rig.net(orv::net::Moved{std::nullopt, 3, 10, 10});
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x03, 0x3D})});
  EXPECT_FALSE(rig.trade().open);
  EXPECT_FALSE(rig.open().side);
}

TEST(TradeAnswers, StoreAnswers) {
  TradeRig rig;
  // A title list entry for 512 is our own store; others go to the titles.
  Bytes titles{0xC2, 0x00, 0x00, 0x3F, 0x00, 0x02};
  for (std::uint16_t index : {512, 7}) {
    titles.insert(titles.end(), {static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)});
    Bytes t(36, 0);
    t[0] = index == 7 ? 'S' : 'M';
    titles.insert(titles.end(), t.begin(), t.end());
  }
  rig.raw(titles);
  rig.frame();
  EXPECT_TRUE(rig.store().open);
  EXPECT_EQ(rig.store().title, "M");
  EXPECT_FALSE(rig.store().titles.contains(512));
  EXPECT_EQ(rig.store().titles.at(7), "S");
  // Leaving the view drops the title.
  rig.net(orv::net::OutOfView{{7, 9}});
  rig.frame();
  EXPECT_TRUE(rig.store().titles.empty());

  // Our item in wire slot 235 (store slot 31) sold.
  rig.world().resource_mut<orv::inventory::Inventory>().items[235] = item(0, 1);
  rig.store().box_items[31] = item(0, 1);
  rig.store().prices[31] = 700;
  rig.raw(cat({{0xC1, 0x0F, 0x3F, 0x08, 235}, name10("Ardo")}));
  rig.frame();
  EXPECT_FALSE(rig.store().box_items.contains(31));
  EXPECT_FALSE(rig.store().prices.contains(31));
  EXPECT_FALSE(rig.world().resource<orv::inventory::Inventory>().items.contains(235));
  EXPECT_EQ(rig.notices().back(), "T1122 Ardo");

  // A browsed store opens the purchase window; an update from another seller is ignored.
  Bytes view = cat({{0xC2, 0x00, 0x00, 0x3F, 0x05, 0x01, 0x00, 0x07}, name10("Ivo"), Bytes(36, 0), {0x01}});
  view = cat({view, {0xF4, 0x01, 0, 0, 0, 0, 0, 0, 206}, item_bytes(1, 2)});
  rig.raw(view);
  rig.frame();
  ASSERT_TRUE(rig.store().viewed);
  EXPECT_EQ(rig.store().viewed->prices.at(2), 500u);
  EXPECT_EQ(rig.open().side->name, "purchase");
  EXPECT_TRUE(rig.open().side->grids[0].items.contains(2));
  Bytes other = view;
  other[4] = 0x13;
  other[7] = 0x08;
  rig.raw(other);
  rig.frame();
  EXPECT_EQ(rig.store().viewed->index, 7);

  // The seller closes.
  rig.raw({0xC1, 0x06, 0x3F, 0x12, 0x00, 0x07});
  rig.frame();
  EXPECT_FALSE(rig.store().viewed);
  EXPECT_FALSE(rig.open().side);
  EXPECT_EQ(rig.notices().back(), "T1126");
}

// Positions the server names are read only where they can stand: a sale in a cell of our store,
// a purchase into the bag, their item in a cell of their box, a browsed item in a store cell.
TEST(TradeAnswers, PositionsOutsideTheirRangeAreNotRead) {
  TradeRig rig;
  auto& bag = rig.world().resource_mut<orv::inventory::Inventory>().items;
  bag[20] = item(0, 1);
  bag[3] = item(7, 2);
  rig.raw(cat({{0xC1, 0x0F, 0x3F, 0x08, 20}, name10("Ardo")}));  // a "sale" of a bag item
  rig.store().pending_buy = 0;
  rig.raw(cat({{0xC1, 0x0D, 0x3F, 0x06, 0, 0, 0x01, 3}, item_bytes(14, 13)}));  // a "purchase" into the gear
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::inventory::Inventory>().items.at(20), item(0, 1)) << "the bag keeps its item";
  EXPECT_EQ(rig.world().resource<orv::inventory::Inventory>().items.at(3), item(7, 2)) << "and the gear its own";
  EXPECT_TRUE(rig.notices().empty());

  rig.open_trade("Ivo", 120);
  rig.raw(cat({{0xC1, 0x09, 0x39, 40}, item_bytes(0, 5)}));  // cell 40 of an 8 x 4 box
  rig.raw(cat({{0xC1, 0x09, 0x39, 31}, item_bytes(0, 6)}));
  rig.frame();
  EXPECT_EQ(rig.open().side->grids[0].items.size(), 1u);
  EXPECT_TRUE(rig.open().side->grids[0].items.contains(31));

  Bytes view = cat({{0xC2, 0x00, 0x00, 0x3F, 0x05, 0x01, 0x00, 0x07}, name10("Ivo"), Bytes(36, 0), {0x02}});
  view = cat({view, {0xF4, 0x01, 0, 0, 0, 0, 0, 0, 100}, item_bytes(1, 2)});  // position 100 is the bag's
  view = cat({view, {0xF4, 0x01, 0, 0, 0, 0, 0, 0, 206}, item_bytes(1, 3)});
  rig.raw(view);
  rig.frame();
  ASSERT_TRUE(rig.store().viewed);
  EXPECT_EQ(rig.store().viewed->prices.size(), 1u);
  EXPECT_TRUE(rig.store().viewed->prices.contains(2));
}

// A press on our own trade box turns our accept off (the server hears so); a right press on one
// of its items also locks the accept button for 6 s. A press elsewhere changes nothing.
TEST(TradeClosing, APressOnOurBoxTurnsOurAcceptOff) {
  TradeRig rig;
  rig.open_trade("Ivo", 120);
  rig.open().side->grids[1].items[0] = item(0, 1);  // an item of ours in the box, to find it by
  std::optional<std::pair<float, float>> cell;
  for (float y = 0; y < 429 && !cell; y += 2)
    for (float x = 0; x < 640 && !cell; x += 2)
      if (const auto hit = orv::windows::trading_item_at(rig.open(), x, y); hit && hit->first == orv::windows::kTradeBoxGrid)
        cell = {x, y};
  ASSERT_TRUE(cell) << "our box is on the canvas";
  (void)rig.packets();
  const auto press = [&](engine::MouseButton button, float x, float y) {
    rig.pointer(x, y);
    rig.world().write(engine::MouseButtonInput{button, engine::ButtonState::Pressed, rig.window});
    rig.frame();
    rig.world().write(engine::MouseButtonInput{button, engine::ButtonState::Released, rig.window});
    rig.frame();
  };
  rig.trade().our_accept = true;
  press(engine::MouseButton::Left, 5, 5);
  EXPECT_TRUE(rig.trade().our_accept) << "not on our box";
  EXPECT_TRUE(rig.packets().empty());
  press(engine::MouseButton::Left, cell->first, cell->second);
  EXPECT_FALSE(rig.trade().our_accept);
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x04, 0x3C, 0x00})});
  const float before = rig.now();
  press(engine::MouseButton::Right, cell->first, cell->second);
  EXPECT_NEAR(rig.trade().accept_unlock_at, before + 0.1f + 6.0f, 0.15f) << "the right press locks the button";
  EXPECT_TRUE(rig.packets().empty()) << "accept was off already";
}

TEST(TradeAnswers, ABoughtItemReportsJewelPricesOnJewelMapsOnly) {
  for (const bool pelk_only : {false, true}) {
    TradeRig rig;
    orv::world::TerrainMap map;
    map.record.map = 2;
    rig.world().insert_resource(std::move(map));
    orv::trade::set_pelk_only_stores(pelk_only);
    rig.store().viewed = orv::trade::ViewedStore{"Ivo", "", 7, {{0, 3}}};
    rig.store().pending_buy = 0;
    rig.open().side = orv::windows::SideWindow{"purchase"};
    rig.frame();
    rig.world().resource_mut<orv::chat::ChatLog>().notice_ring.clear();  // the map's currency notice
    rig.raw(cat({{0xC1, 0x0D, 0x3F, 0x06, 0, 0, 0x01, 20}, item_bytes(14, 13)}));
    rig.frame();
    EXPECT_EQ(rig.world().resource<orv::inventory::Inventory>().items.count(20), 1u);
    if (pelk_only) EXPECT_TRUE(rig.notices().empty());
    else EXPECT_EQ(rig.notices(), std::vector<std::string>{"You paid 3 Jewels of Phyrrin."});
    orv::trade::set_pelk_only_stores(false);
  }
}

TEST(TradeAnswers, DuelChallengesAndTheirAnswers) {
  TradeRig rig;
  rig.raw(cat({{0xC1, 0x10, 0xAA, 0x02, 0x34, 0x12}, name10("Ardo")}));
  rig.frame();
  ASSERT_TRUE(rig.world().resource<orv::trade::Duel>().challenge);
  EXPECT_TRUE(rig.world().resource<orv::ui::Panes>().is_open("duel_box"));
  // The box closed by other means refuses, the index sent back as it came.
  rig.world().resource_mut<orv::ui::Panes>().close("duel_box");
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{cat({{0xC3, 0x11, 0xAA, 0x02, 0x00, 0x34, 0x12}, name10("Ardo")})});
  EXPECT_FALSE(rig.world().resource<orv::trade::Duel>().challenge);
  // Our challenge answered: 0 starts it, DuelEnd 0 ends it.
  rig.raw(cat({{0xC1, 0x11, 0xAA, 0x01, 0x00, 0, 0}, name10("Ardo")}));
  rig.frame();
  EXPECT_TRUE(rig.world().resource<orv::trade::Duel>().running);
  rig.raw({0xC1, 0x05, 0xAA, 0x03, 0x01});
  rig.frame();
  EXPECT_TRUE(rig.world().resource<orv::trade::Duel>().running) << "a non-zero code changes nothing";
  rig.raw({0xC1, 0x05, 0xAA, 0x03, 0x00});
  rig.frame();
  EXPECT_FALSE(rig.world().resource<orv::trade::Duel>().running);
}

// The duel box drawn for a challenge, its OK and Cancel answering it once and taking it away.
TEST(DuelBox, TheChallengerInBracketsAndItsOkAndCancel) {
  struct Case {
    orv::trade::Btn button;
    std::uint8_t accept;
  };
  for (const Case c : {Case{orv::trade::Btn::DuelOk, 1}, Case{orv::trade::Btn::DuelCancel, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.button));
    TradeRig rig;
    rig.raw(cat({{0xC1, 0x10, 0xAA, 0x02, 0x34, 0x12}, name10("Ardo")}));
    rig.frame();
    rig.frame();
    std::optional<engine::Entity> name;
    for (auto [e, part, text, virt] : rig.world().query<const orv::ui::Part, const engine::Text, const orv::canvas::Virt>())
      if (part.pane == "duel_box" && text.text == "[Ardo]") name = e;
    ASSERT_TRUE(name) << "the challenger's name between brackets";
    const auto& at = *rig.world().get<orv::canvas::Virt>(*name);
    EXPECT_EQ(at.x0, 205.0f);
    EXPECT_EQ(at.y0, 185.0f);
    EXPECT_EQ(at.width(), 230.0f);
    EXPECT_EQ(rig.world().get<engine::TextColor>(*name)->color, orv::ui::rgb255(255, 255, 0)) << "in yellow";
    EXPECT_EQ(rig.world().get<engine::TextLayout>(*name)->justify, engine::Justify::Center);
    const auto texts = rig.pane_texts("duel_box");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "T910"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "T911"), texts.end());
    std::map<orv::trade::Btn, engine::Entity> buttons;
    for (auto [e, btn, part] : rig.world().query<const orv::trade::Btn, const orv::ui::Part>())
      if (part.pane == "duel_box") buttons[btn] = e;
    ASSERT_TRUE(buttons.contains(orv::trade::Btn::DuelOk) && buttons.contains(orv::trade::Btn::DuelCancel));
    EXPECT_EQ(rig.world().get<orv::canvas::Virt>(buttons[orv::trade::Btn::DuelOk])->x0, 235.5f);
    EXPECT_EQ(rig.world().get<orv::canvas::Virt>(buttons[orv::trade::Btn::DuelCancel])->x0, 350.5f);
    (void)rig.packets();
    const engine::Entity pressed = buttons[c.button];
    rig.set_interaction(pressed, engine::Interaction::Pressed);
    rig.frame();
    rig.frame();
    EXPECT_EQ(rig.packets(), std::vector<Packet>{cat({{0xC3, 0x11, 0xAA, 0x02, c.accept, 0x34, 0x12}, name10("Ardo")})});
    EXPECT_FALSE(rig.world().resource<orv::trade::Duel>().challenge);
    EXPECT_FALSE(rig.world().resource<orv::ui::Panes>().is_open("duel_box"));
    EXPECT_TRUE(rig.pane_nodes("duel_box").empty()) << "the box is gone with its challenge";
  }
}

}  // namespace
}  // namespace trade_test
