// The market window drawn: the views' texts, the redraw on change only, and the hover geometry
// the pictures and the tooltip use.
#include "market/pictures.hpp"
#include "market/window.hpp"
#include "market_rig.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace market_test {
namespace {

using namespace orv::market;

bool has(const std::vector<std::string>& texts, std::string_view text) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

TEST(MarketWindow, TheViewsShowTheirRowsAndRedrawOnChangeOnly) {
  MarketRig rig;
  rig.open_market();
  Bytes kinds;
  le(kinds, 1, 2);
  le(kinds, 4, 2);
  le(kinds, 90, 4);
  const Bytes f = item_field(14, 13);
  kinds.insert(kinds.end(), f.begin(), f.end());
  rig.raw(c2(0x05, kinds));
  rig.frame();
  rig.frame();
  auto texts = rig.pane_texts("market");
  EXPECT_TRUE(has(texts, "90 TG"));
  EXPECT_TRUE(has(texts, "1 item kinds"));
  const auto nodes = rig.pane_nodes("market");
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

}  // namespace
}  // namespace market_test
