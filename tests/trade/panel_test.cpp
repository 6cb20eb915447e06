// The trading windows in the two-panel window layout: drawn as a panel inside the slot that
// shows their grids, with the button row placed from the slot's edges, and not at all while no
// slot shows them.
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"
#include "trade/components.hpp"
#include "trade_rig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace trade_test {
namespace {

using orv::trade::Btn;
using orv::windows::PanelRect;

// A 640-wide canvas: slot 0 from 60 to 348, slot 1 from 352 to 640, cells of 34 units.
void dock(TradeRig& rig) {
  auto& open = rig.open();
  open.inventory_open = true;
  open.dock.docked = true;
  open.dock.panels = {PanelRect{60, 0, 348, 429}, PanelRect{352, 0, 640, 429}};
  open.dock.cell = 34;
  rig.frame();
}

std::map<Btn, orv::canvas::Virt> buttons(TradeRig& rig) {
  std::map<Btn, orv::canvas::Virt> out;
  for (auto [e, btn, rect] : rig.world().query<const Btn, const orv::canvas::Virt>()) out[btn] = rect;
  return out;
}

// Our Pelk bar of the panel's button row.
std::optional<orv::canvas::Virt> money_bar(TradeRig& rig) {
  for (auto [e, image, rect] : rig.world().query<const engine::ImageNode, const orv::canvas::Virt>())
    if (std::abs(rect.y0 - 398.325f) < 1e-3f) return rect;
  return std::nullopt;
}

bool shows_text(TradeRig& rig, std::string_view text) {
  for (auto [e, t] : rig.world().query<const engine::Text>())
    if (t.text == text) return true;
  return false;
}

TEST(TradePanel, TheTradeIsAPanelInItsSlot) {
  TradeRig rig;
  rig.open_trade("Ivo", 120);
  ASSERT_TRUE(rig.open().side && rig.open().side->name == "trade");
  rig.trade().their_pelk = 250;
  dock(rig);
  const auto at = buttons(rig);
  // The trade's cell is capped at 29: the panel is 232 wide from x 88; the buttons stand in from
  // the slot's edges at 41.4 x 33.35.
  ASSERT_TRUE(at.contains(Btn::TradeAccept));
  EXPECT_FLOAT_EQ(at.at(Btn::TradeAccept).x0, 348.0f - 51.4f);
  EXPECT_FLOAT_EQ(at.at(Btn::TradeAccept).y0, 394.325f);
  EXPECT_NEAR(at.at(Btn::TradeAccept).width(), 41.4f, 1e-3f);
  EXPECT_FLOAT_EQ(at.at(Btn::TradeCancel).x0, 70.0f);
  EXPECT_FLOAT_EQ(at.at(Btn::TradePelk).x0, 115.4f);
  EXPECT_TRUE(shows_text(rig, "Ivo"));
  EXPECT_TRUE(shows_text(rig, "Hero"));
  EXPECT_TRUE(shows_text(rig, "T366 T367")) << "the two warning lines as one";
  EXPECT_FALSE(shows_text(rig, "T226")) << "no title in the panel";

  EXPECT_TRUE(shows_text(rig, "0")) << "our pelk on its bar";
  // Our Pelk bar from 10 + 90.8 in, as wide as the slot leaves before the accept button (at most 170).
  const auto bar = money_bar(rig);
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->x0, 160.8f, 1e-3f);
  EXPECT_NEAR(bar->width(), 348.0f - 51.4f - 4.0f - 160.8f, 1e-3f);

  // The narrowest slots (cells of 16, 144 units): the bar and our Pelk are drawn all the same.
  rig.open().dock.panels = {PanelRect{348, 0, 492, 429}, PanelRect{496, 0, 640, 429}};
  rig.open().dock.cell = 16;
  rig.frame();
  EXPECT_FLOAT_EQ(buttons(rig).at(Btn::TradeAccept).x0, 492.0f - 51.4f);
  EXPECT_TRUE(shows_text(rig, "0"));
  EXPECT_TRUE(money_bar(rig));

  // The slots swapped: no slot shows the trade's grids, so nothing is drawn.
  rig.open().dock.slots = {orv::windows::Spot::bag(), orv::windows::Spot::equip()};
  rig.frame();
  EXPECT_TRUE(buttons(rig).empty());
}

TEST(TradePanel, OurStoreIsAPanelWithItsButtons) {
  TradeRig rig;
  rig.social(orv::ui::SocialAction::OpenStore);
  rig.frame();
  ASSERT_TRUE(rig.open().side && rig.open().side->name == "store");
  dock(rig);
  const auto at = buttons(rig);
  // Stores keep the full cell: 272 wide from x 68.
  ASSERT_TRUE(at.contains(Btn::StoreWindowClose));
  EXPECT_FLOAT_EQ(at.at(Btn::StoreWindowClose).x0, 68.0f);
  EXPECT_FLOAT_EQ(at.at(Btn::StoreOpen).x0, 115.4f);
  EXPECT_FALSE(at.contains(Btn::StoreClose)) << "closing needs an open store";
  EXPECT_TRUE(shows_text(rig, "T1134 T1135"));
}

}  // namespace
}  // namespace trade_test
