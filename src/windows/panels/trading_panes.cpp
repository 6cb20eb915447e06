/*
 * Builds the trading column of the undocked layout: the vault or shop pane, the Expanded Vault's
 * pane beside it, and the cell boxes and frames of the side window's grids. build_trading_panes is
 * the entry point and picks the pane by the side window's name. Fixed pictures and labels are
 * spawned complete, while changing values are empty lines tagged with a component. Buttons
 * likewise only carry components that say what they stand for; no click is handled here. The items
 * themselves are not drawn here either.
 */
#include "windows/panels/trading_panes.hpp"

#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "ui/components.hpp"
#include "windows/panels/panel_colours.hpp"

#include <algorithm>
#include <string>

namespace orv::windows {
namespace {

using namespace panel_colour;


constexpr float kPaneBottomY = 391.0f;

// The 36 x 29 size is given twice on purpose: once for the part of the picture to draw, once in
// TwoFrames so that show_button_frames can switch to the pressed frame of the same size.
engine::Entity vault_money_button(WinBuild& b, std::string_view file, float x, WinButtonKind kind) {
  const engine::Entity e = win_button_image(b, file, x, kPaneBottomY, 36.0f, 29.0f, kButtonDepth);
  make_button(b, e, WinButton{kind}, TwoFrames{36.0f, 29.0f});
  // The pelk box's amount field takes the keyboard on this press.
  if (kind == WinButtonKind::Deposit || kind == WinButtonKind::Withdraw) b.commands.entity(e).insert(ui::KeepFocus{});
  return e;
}

// Spawned without text and marked with its VaultLine, so the content can change without rebuilding
// the pane.
void vault_tagged_line(WinBuild& b, float x, float y, float w, engine::Color colour, Justify justify, VaultLine line) {
  const engine::Entity e = win_text(b, std::string(), x, y, w, colour, justify, b.bold);
  b.commands.entity(e).insert(line);
}

// The lock's picture is chosen only at build time, which is why read_vault_answers marks Open
// changed when the lock state flips.
void vault_pane(WinBuild& b, const PanelInputs& in, float x) {
  win_panel_back(b, "newui_item_back01.OZT", x);
  vault_tagged_line(b, x, 11.0f, 190.0f, kWhite, Justify::Centre, VaultLine{0});
  win_image(b, "newui_item_money3.OZT", x + 10.0f, 342.0f, 170.0f, 46.0f, kTableDepth);
  vault_tagged_line(b, x + 58.0f, 350.0f, 110.0f, kGold, Justify::Right, VaultLine{1});
  win_text(b, item_info::game_text(266), x + 25.0f, 371.0f, 80.0f, kFeeRed, Justify::Left, b.bold);
  vault_tagged_line(b, x + 58.0f, 371.0f, 110.0f, kGold, Justify::Right, VaultLine{2});
  vault_money_button(b, "newui_Bt_money01.OZT", x + 13.0f, WinButtonKind::Deposit);
  vault_money_button(b, "newui_Bt_money02.OZT", x + 50.0f, WinButtonKind::Withdraw);
  // The lock shows the state it had at this build.
  vault_money_button(b, in.vault_locked ? "newui_Bt_lock.OZT" : "newui_Bt_lock02.OZT", x + 87.0f, WinButtonKind::Lock);
  // Relies on build_trading_panes having returned early when there is no side window.
  const SideWindow& side = *in.open.side;
  if (has_expanded_vault(side)) win_expansion_button(b, x + 124.0f);
}

void shop_pane(WinBuild& b, const PanelInputs& in, float x) {
  win_panel_back(b, "newui_item_back04.OZT", x);
  win_text(b, item_info::game_text(230), x, 12.0f, 190.0f, kShopGrey, Justify::Centre, b.bold);
  win_text(b, item_info::game_text_fmt(1623, {0}), x, 27.0f, 190.0f, kShopGrey, Justify::Centre);
  // Set by apply_item_list from the NPC's class; other shops get neither the buttons nor the sum.
  if (in.open.side->npc_repairs) {
    win_repair_button(b, false, x + 54.0f);
    win_repair_button(b, true, x + 98.0f);
    win_image(b, "newui_item_money2.OZT", x + 10.0f, 355.0f, 170.0f, 24.0f, kTableDepth);
    win_text(b, item_info::game_text(239), x + 20.0f, 362.0f, 80.0f, kGold, Justify::Left, b.bold);
    // The amount starts empty and is found again through its RepairSum tag.
    const engine::Entity sum = win_text(b, std::string(), x + 100.0f, 362.0f, 80.0f, kGold, Justify::Left, b.bold);
    b.commands.entity(sum).insert(RepairSum{});
  }
  const engine::Entity exit = win_button_image(b, "newui_exit_00.OZT", x + 13.0f, 390.0f, 36.0f, 29.0f, kButtonDepth);
  make_button(b, exit, ExitButton{ExitKind::SideWindow});
}

void expanded_vault_pane(WinBuild& b, float x) {
  win_panel_back(b, "newui_item_back01.OZT", x);
  win_text(b, std::string(i18n::tr("windows.expanded_vault")), x, 11.0f, 190.0f, kWhite, Justify::Centre, b.bold);
  const engine::Entity exit = win_button_image(b, "newui_exit_00.OZT", x + 13.0f, kPaneBottomY, 36.0f, 29.0f, kButtonDepth);
  // Has its own ExitKind, so this button is told apart from the shop's exit, which stands for the
  // whole side window.
  make_button(b, exit, ExitButton{ExitKind::ExpandedVault});
}

}  // namespace

void build_trading_panes(WinBuild& b, const PanelInputs& in) {
  const DockLayout& d = in.layout;
  // Nothing is built in the docked layout, without a trading column or without a side window; the
  // panes below depend on this check.
  if (d.docked() || !d.trading.present || !in.open.side) return;
  const SideWindow& side = *in.open.side;
  const float x = d.trading.x;
  if (side.name == "vault") vault_pane(b, in, x);
  else if (side.name == "shop") shop_pane(b, in, x);
  if (d.trading_extra.present && side.name != "market") expanded_vault_pane(b, d.trading_extra.x);

  // Grid x is relative to the pane and y is absolute. A grid held in side.parked is not in this
  // list, so it gets no cells or frame here.
  for (const WindowGrid& g : side.grids) {
    const float ox = x + g.x, oy = g.y;
    const int columns = std::max(g.columns, 1);
    // A zero or negative size gives no cells. For 8 x 15 there are 120, and i = 17 falls in column
    // 1, row 2, at ox + 20 and oy + 40. The boxes are 21 wide at a pitch of 20, so neighbours
    // overlap by one unit.
    const int cells = std::max(g.columns, 0) * std::max(g.rows, 0);
    for (int i = 0; i < cells; ++i)
      win_image(b, "newui_item_box.OZT", ox + static_cast<float>(i % columns) * 20.0f,
                oy + static_cast<float>(i / columns) * 20.0f, 21.0f, 21.0f, kTableDepth);
    win_table_frame(b, ox, oy, static_cast<float>(g.columns) * 20.0f, static_cast<float>(g.rows) * 20.0f);
  }
}

}  // namespace orv::windows
