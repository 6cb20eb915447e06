#pragma once
// The Zaruv Edoraz window: the frame with its title, the three tabs, the view of the open tab,
// the status line, the closed notice, the close button and the footer; and where its rows and
// item pictures lie, with the same numbers, for the pictures and the tooltip.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "market/lists.hpp"
#include "market/market.hpp"
#include "ui/painter.hpp"
#include "windows_core/open.hpp"

#include <map>
#include <optional>
#include <vector>

namespace orv::market {

// The generated background (made once at start-up).
struct MarketPaper {
  engine::Handle<engine::Image> image;
};

struct HoverRow {
  items::Item item;
  windows::PanelRect square, row;
};
struct HoverGeometry {
  std::vector<HoverRow> rows;
  std::optional<items::Item> item;  // the sell slot's or the preview box's
  windows::PanelRect picture, box;
};
HoverGeometry market_hover_geometry(const Market& market, const ui::Fields* fields, const std::map<std::uint8_t, items::Item>& bag,
                                    float x0, float right);

// Position 14: redrawn only when the market, the windows, the fields or the bag changed, or the
// carried pelk.
void draw_market_window(engine::World& world);

// The views (the window's steps).
struct View {
  ui::Painter& p;
  const Market& m;
  const ui::Fields* fields;
  const std::map<std::uint8_t, items::Item>& bag;
  const std::vector<ViewRow>& rows;
  float x0, right, w;
  bool wide;
};
void draw_buy_tab(View& v);
void draw_sell_view(View& v);
void draw_mine_view(View& v);

}  // namespace orv::market
