// The market window drawn: the views' texts, the redraw on change only, and the hover geometry
// the pictures and the tooltip use.
#include "inventory/item_desc.hpp"
#include "items/item_wire.hpp"
#include "market/kinds.hpp"
#include "market/kit.hpp"
#include "market/pictures.hpp"
#include "market/window.hpp"
#include "market_rig.hpp"
#include "support/worn_set_data.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace market_test {
namespace {

using namespace orv::market;

bool has(const std::vector<std::string>& texts, std::string_view text) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

// The Clerk's kinds answer (C2 05) holding one kind, item 14/13.
Bytes one_kind_answer() {
  Bytes kinds;
  le(kinds, 1, 2);
  le(kinds, 4, 2);
  le(kinds, 90, 4);
  const Bytes f = item_field(14, 13);
  kinds.insert(kinds.end(), f.begin(), f.end());
  return c2(0x05, kinds);
}

// The market's item-name colours are its own table, not the tooltips' (which differ in classes
// 1 to 4 and 12).
TEST(MarketKit, ItemNameColoursByClass) {
  struct Case {
    std::uint8_t cls;
    std::uint8_t r, g, b;
  };
  const Case cases[] = {{0, 255, 255, 255}, {1, 255, 179, 128}, {2, 26, 51, 255},  {3, 26, 204, 255}, {4, 128, 255, 26},
                        {5, 102, 102, 102}, {10, 0, 255, 0},    {12, 40, 140, 255}, {13, 255, 255, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(name_class_rgb(c.cls), engine::Color::srgb_u8(c.r, c.g, c.b)) << int(c.cls);
  // An item's colour follows its heading's class: a plain item is white.
  EXPECT_EQ(item_name_rgb(item(14, 13)), name_class_rgb(orv::inventory::item_heading(item(14, 13)).colour));
}

TEST(MarketWindow, TheViewsShowTheirRowsAndRedrawOnChangeOnly) {
  MarketRig rig;
  rig.open_market();
  rig.raw(one_kind_answer());
  rig.frame();
  rig.frame();
  auto texts = rig.pane_texts("market");
  EXPECT_TRUE(has(texts, "90 TG"));
  EXPECT_TRUE(has(texts, "1 item kinds"));
  const auto nodes = rig.pane_nodes("market");
  // Beside the bag the window takes the further column alone, 190 wide (x 70 to 260), so the
  // narrow views show: no "Open on web".
  float x0 = 640, x1 = 0;
  for (const engine::Entity e : nodes)
    if (const auto* v = rig.world().get<orv::canvas::Virt>(e)) x0 = std::min(x0, v->x0), x1 = std::max(x1, v->x1);
  EXPECT_EQ(x0, 70.0f);
  EXPECT_EQ(x1, 260.0f);
  EXPECT_FALSE(has(texts, "Open on web"));
  rig.frame();
  EXPECT_EQ(rig.pane_nodes("market"), nodes) << "nothing changed, nothing redrawn";
  rig.m().tab = Tab::Mine;
  rig.frame();
  texts = rig.pane_texts("market");
  EXPECT_TRUE(has(texts, "Nothing of yours at the Clerk."));
  rig.m().tab = Tab::Sell;
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("market"), "No item yet"));
  // The window leaves with the market.
  rig.click({Btn::Code::Close, 0, 0});
  rig.frame();
  rig.frame();
  EXPECT_TRUE(rig.pane_nodes("market").empty());
}

// The kinds list with no rows says why (an empty market first, whatever the search), the sort
// button names the order it is in, and a favourite kind wears the heart.
TEST(MarketWindow, TheKindsListsEmptyTextsSortButtonAndHeart) {
  MarketRig rig;
  rig.open_market();
  const auto frame_texts = [&] {
    rig.frame();
    rig.frame();
    return rig.pane_texts("market");
  };
  rig.fields().set("market", "search", "zzzz");
  EXPECT_TRUE(has(frame_texts(), "Nothing for sale here yet."));

  rig.raw(one_kind_answer());
  EXPECT_TRUE(has(frame_texts(), "Nothing matches. Try fewer letters."));
  rig.fields().set("market", "search", "");
  rig.m().category = 2;  // Weapons: no jewel among them
  EXPECT_TRUE(has(frame_texts(), "Nothing here. Try All."));
  rig.m().category = 1;  // All
  auto texts = frame_texts();
  EXPECT_TRUE(has(texts, "90 TG"));
  EXPECT_FALSE(has(texts, "\u2665"));
  rig.m().favourites = {Kind{14, 13}};
  EXPECT_TRUE(has(frame_texts(), "\u2665"));

  // The sort button's label is a text of the button's own (not a part of the pane).
  const auto sort_label = [&] {
    rig.frame();
    rig.frame();
    std::vector<std::string> labels;
    for (const engine::Entity e : rig.with<engine::Text>())
      if (const std::string& t = rig.world().get<engine::Text>(e)->text; t.starts_with("Sort: ")) labels.push_back(t);
    return labels;
  };
  const char* labels[] = {"Sort: Most listed", "Sort: Name", "Sort: Price"};
  for (std::uint8_t order = 0; order < 3; ++order) {
    rig.m().kinds_order = order;
    EXPECT_EQ(sort_label(), std::vector<std::string>{labels[order]}) << int(order);
  }
}

// A stackable kind lists its offers without a kind key one by one, each name telling what sets it
// apart (here a jewel's traits); the offers with a key stand in the price ladder.
TEST(MarketWindow, AStackedKindsSingleRowsTellWhatSetsThemApart) {
  MarketRig rig;
  rig.open_market();
  // The wide window, in a docked band 380 wide: the narrow one has no room for the detail.
  rig.open().dock.docked = true;
  rig.open().dock.panels[0] = {60, 0, 440, 429};
  rig.m().kind = Kind{14, 13};
  rig.raw(page_packet(14, 13, 0xFF, 0, 2,
                      {{7, 90, 600, item_field(14, 13)}, {8, 95, 600, item_field(14, 13, 0, 1, orv::items::kItemLuck)}}));
  rig.frame();
  rig.frame();
  orv::items::Item lucky = item(14, 13);
  lucky.luck = true;
  const std::string detail = stack_row_detail(lucky);
  ASSERT_FALSE(detail.empty());
  const auto texts = rig.pane_texts("market");
  EXPECT_TRUE(has(texts, "\u00B7 " + detail)) << fmt::format("{}", fmt::join(texts, " | "));
}

// The footer's wallet is the server's: a done buy leaves it as the last rules answer told it, and
// a rules answer while the window is open shows at once, the kind's listings kept.
TEST(MarketWindow, TheWalletShownIsTheServersRulesAnswer) {
  MarketRig rig;
  rig.open_market();
  rig.m().kind = Kind{14, 13};
  rig.raw(page_packet(14, 13, 0xFF, 0, 2, {{7, 90, 60, item_field(14, 13)}, {8, 95, 60, item_field(14, 13)}}));
  rig.frame();
  rig.answer("market_buy", true, 8);
  rig.frame();
  rig.raw(result_packet(0x02, 0, "Bought."));
  rig.frame();
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("market"), "5,000 Tarn Gold"));
  EXPECT_EQ(rig.seen().rules.may_spend, 5000u);
  rig.raw(rules_packet(4905, 4905));
  rig.frame();
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("market"), "4,905 Tarn Gold"));
  EXPECT_EQ(rig.seen().listings.size(), 2u);
}

TEST(MarketWindow, HoverGeometryAndPictures) {
  Market m;
  m.open = true;
  m.tab = Tab::Mine;
  for (std::uint32_t i = 0; i < 12; ++i) m.mine.push_back(MineRow{i + 1, 10, 0, 1, 1, item(14, 13), 0, 0});
  m.scroll = 5;
  const Bag bag;
  const HoverGeometry g = market_hover_geometry(m, nullptr, bag, 70, 450);
  ASSERT_EQ(g.rows.size(), 7u) << "rows 5..11 of 12";
  EXPECT_EQ(g.rows[0].row.y0, 101.0f);
  const auto pictures = cell_rects_from_spans(g.rows);
  ASSERT_EQ(pictures.size(), 7u);
  EXPECT_NEAR((pictures[0].x1 - pictures[0].x0) * 0.55f, g.rows[0].square.x1 - g.rows[0].square.x0, 0.01f);
  // The sell slot's item: the picture grows by 2 a side in the slot entry.
  m.tab = Tab::Sell;
  m.sell_slot = 20;
  const Bag with{{20, item(14, 13)}};
  const HoverGeometry s = market_hover_geometry(m, nullptr, with, 70, 450);
  ASSERT_TRUE(s.item);
  EXPECT_EQ(s.box.x0, 70 + 12 + 38.0f);
  EXPECT_EQ(s.box.y1, 154.0f);
}

// A docked band of an odd width (191) puts the narrow sell slot at half of 87 units past its
// margin: drawn, and its picture placed, at that half rounded to the nearest unit (x 116 to 196);
// a bag item released on it counts within 12 units of the slot the drop finds, at the half
// rounded down (x 115), so 10 units left of it still places the item, 13 do not.
TEST(MarketSellSlot, DrawnAtTheRoundedHalfAndDroppedOnTheOneRoundedDown) {
  MarketRig rig;
  rig.open_market();
  rig.open().dock.docked = true;
  rig.open().dock.panels[0] = {60, 0, 251, 429};
  rig.world().resource_mut<orv::inventory::Inventory>().items[20] = item(14, 13);
  rig.world().resource_mut<orv::inventory::Inventory>().items[21] = item(14, 14);
  rig.m().tab = Tab::Sell;
  rig.m().sell_slot = 20;
  rig.frame();
  const auto& pictures = rig.world().resource<orv::windows::Pictures>().entries;
  const auto slot = std::find_if(pictures.begin(), pictures.end(), [](const auto& p) { return p.pane == "market_slot"; });
  ASSERT_NE(slot, pictures.end());
  EXPECT_FLOAT_EQ((slot->x0 + slot->x1) / 2, 156.0f) << "the slot's picture centred in x 116..196";
  // The slot's fill, 80 wide from y 70, drawn there too.
  bool drawn = false;
  for (auto [e, part, virt] : rig.world().query<const orv::ui::Part, const orv::canvas::Virt>())
    drawn |= part.pane == "market" && virt == orv::canvas::Virt::from_rect(116, 70, 80, 84);
  EXPECT_TRUE(drawn) << "no slot drawn at x 116";
  struct Case {
    float x;
    bool placed;
  };
  for (const Case c : {Case{105, true}, Case{103.5f, true}, Case{102, false}}) {
    SCOPED_TRACE(c.x);
    rig.m().sell_slot.reset();
    rig.open().held = {true, orv::windows::kOwnInventory, 21};
    rig.pointer(c.x, 100);
    rig.mouse(engine::ButtonState::Pressed);
    rig.frame();
    rig.mouse(engine::ButtonState::Released);
    rig.frame();
    EXPECT_EQ(rig.seen().sell_slot, c.placed ? std::optional<std::uint8_t>(21) : std::nullopt);
  }
}

// A kind's listing view in its two layouts (unique items, stackable goods), wide (a docked band
// 440 wide, with the preview column and room for every column) and narrow (one column beside the bag): the title, the
// headers and the panel's texts.
TEST(MarketWindow, TheKindViewsTexts) {
  struct Case {
    const char* name;
    Kind kind;
    bool wide;
    std::vector<std::string> shown, absent;
  };
  const std::vector<Case> cases = {
      {"unique, wide", {0, 1}, true,
       {"Item 0/1 \u00B7 2 for sale", "Item \u00B7 Level", "Options", "Ends", "Price \u25B2", "Pick a listing"}, {"Quantity"}},
      {"unique, narrow", {0, 1}, false, {"Item \u00B7 Level", "Ends", "Price \u25B2"}, {"Options", "Pick a listing"}},
      {"stackable, wide", {14, 13}, true,
       {"Item 14/13 \u00B7 2 for sale", "Ends", "Quantity", "Total", "90 Tarn Gold", "You'll have 4,910 left"},
       {"Each \u25B2", "Qty"}},
      {"stackable, narrow", {14, 13}, false, {"Each \u25B2", "Qty", "90 TG"}, {"Quantity", "Ends"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarketRig rig;
    rig.open_market();
    if (c.wide) {
      rig.open().dock.docked = true;
      rig.open().dock.panels[0] = {60, 0, 500, 429};
    }
    rig.m().kind = c.kind;
    rig.raw(page_packet(c.kind.group, c.kind.index, 0xFF, 0, 2,
                        {{7, 90, 600, item_field(c.kind.group, c.kind.index)}, {8, 100, 600, item_field(c.kind.group, c.kind.index)}}));
    rig.frame();
    rig.frame();
    const auto texts = rig.pane_texts("market");
    const std::string all = fmt::format("{}", fmt::join(texts, " | "));
    for (const std::string& t : c.shown) EXPECT_TRUE(has(texts, t)) << t << " in " << all;
    for (const std::string& t : c.absent) EXPECT_FALSE(has(texts, t)) << t << " in " << all;
  }
}

// The sell slot's item through the window's systems: its picture, published as "market_slot"
// grown by 2 on every side of the geometry's, and its tooltip while the pointer rests on the slot.
// Closing the market takes its pictures away and leaves another window's.
TEST(MarketPictures, TheSellSlotsPictureGrowsByTwoAndItsTooltip) {
  MarketRig rig;
  rig.open_market();
  const orv::windows::Picture other{item(0, 1), "shop", 500, 100, 520, 120};
  rig.world().resource_mut<orv::windows::Pictures>().entries = {other};
  rig.world().resource_mut<orv::inventory::Inventory>().items[20] = item(14, 13);
  rig.m().tab = Tab::Sell;
  rig.m().sell_slot = 20;
  rig.frame();
  const auto& pictures = rig.world().resource<orv::windows::Pictures>().entries;
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0], other) << "another window's picture stays first";
  const HoverGeometry g = market_hover_geometry(rig.seen(), &rig.fields(), rig.world().resource<orv::inventory::Inventory>().items, 70, 260);
  ASSERT_TRUE(g.item);
  EXPECT_EQ(pictures[1], (orv::windows::Picture{item(14, 13), "market_slot", g.picture.x0 - 2, g.picture.y0 - 2, g.picture.x1 + 2,
                                                g.picture.y1 + 2}));
  const auto tip_shown = [&] {
    for (auto [e, tip, node] : rig.world().query<const Tip, const engine::Node>()) return node.display != engine::Display::None;
    return false;
  };
  rig.pointer((g.box.x0 + g.box.x1) / 2, (g.box.y0 + g.box.y1) / 2);
  rig.frame();
  rig.frame();
  EXPECT_TRUE(tip_shown()) << "no tooltip over the sell slot";
  rig.pointer(350, 200);  // off the window
  rig.frame();
  EXPECT_FALSE(tip_shown());
  rig.click({Btn::Code::Close, 0, 0});
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::windows::Pictures>().entries, std::vector<orv::windows::Picture>{other});
}

// A set item in the market is not the hero's: its set rows stay grey, however many of the set's
// pieces the hero wears (the tables are read once per process, so the rig runs in one of its own).
TEST(MarketTooltip, ASetItemsRowsStayUnlitWhateverTheHeroWears) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto unlit = [] {
    MarketRig rig;
    test_support::wear_four_pieces(rig.world().resource_mut<orv::inventory::Inventory>());
    rig.open_market();
    rig.m().tab = Tab::Mine;
    rig.m().mine = {MineRow{1, 10, 0, 1, 1, test_support::set_piece(11), 0, 0}};
    rig.frame();
    const auto& pictures = rig.world().resource<orv::windows::Pictures>().entries;
    const auto square = std::find_if(pictures.begin(), pictures.end(), [](const auto& p) { return p.pane == "market"; });
    if (square == pictures.end()) return false;
    rig.pointer((square->x0 + square->x1) / 2, (square->y0 + square->y1) / 2);
    rig.frame();
    rig.frame();
    return test_support::set_row_drawn_grey(rig.world());
  };
  EXPECT_EXIT(std::exit(test_support::with_set_tables(unlit) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace market_test
