/*
 * Draws the two docked panels from a finished DockLayout: for each filled slot a frame, a row of
 * tabs, a close button and then the content its Spot names. draw_two_panels is the entry and picks
 * one content function per slot; these share the bottom button row, the cell size and c_left, the
 * left edge of an area eight cells wide. The window record is only read: buttons and tabs are
 * spawned with components saying what a press means, such as the Tab that press_slot_tabs acts on.
 * The grid functions dereference the side window, so draw_two_panels tests for it first.
 */
#include "windows/panels/two_panels.hpp"

#include "windows/panels/panel_colours.hpp"

#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "siege/siege.hpp"
#include "ui/components.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::windows {
namespace {

using namespace panel_colour;


// Bottom-row buttons are drawn at 1.15 times their picture: 29 high becomes 33.35, which is
// 427.675 - 394.325, and 36 wide becomes the 41.4 that callers leave between x0 and x1. Height and
// widths have to change together, or the pictures stretch.
constexpr float kDockedButtonTop = 394.325f, kDockedButtonBottom = 427.675f;
constexpr WinRect kDockedButtonSource{0, 0, 36, 29};

std::string panel_rect_text(const PanelRect& r) { return fmt::format("({}, {})-({}, {})", r.x0, r.y0, r.x1, r.y1); }

void panel_frame(WinBuild& b, const PanelRect& r) {
  const float x0 = r.x0, x1 = r.x1;
  if (const auto body = win_image_rect(b, "newui_msgbox_back.OZJ", std::nullopt, {x0, r.y0, x1, r.y1}, kBodyDepth, false))
    b.commands.entity(*body).insert(engine::Pickable{});
  const std::string_view top = "newui_item_back04.OZT", bottom = "newui_item_back03.OZT";
  win_image_rect(b, top, WinRect{0, 0, 58, 44}, {x0, 0, x0 + 46.4f, 35.2f}, kEdgeDepth, false);
  win_image_rect(b, top, WinRect{0, 0, 58, 44}, {x1 - 46.4f, 0, x1, 35.2f}, kEdgeDepth, true);
  win_image_rect(b, top, WinRect{58, 0, 134, 44}, {x0 + 46.4f, 0, x1 - 46.4f, 35.2f}, kEdgeDepth, false);
  win_image_rect(b, "newui_item_back02-L.OZT", WinRect{0, 0, 21, 320}, {x0, 35.2f, x0 + 16.8f, 393}, kEdgeDepth, false);
  win_image_rect(b, "newui_item_back02-R.OZT", WinRect{0, 0, 21, 320}, {x1 - 16.8f, 35.2f, x1, 393}, kEdgeDepth, false);
  win_image_rect(b, bottom, WinRect{0, 0, 70, 45}, {x0, 393, x0 + 56, 429}, kEdgeDepth, false);
  win_image_rect(b, bottom, WinRect{120, 0, 190, 45}, {x1 - 56, 393, x1, 429}, kEdgeDepth, false);
  win_image_rect(b, bottom, WinRect{70, 0, 120, 45}, {x0 + 56, 393, x1 - 56, 429}, kEdgeDepth, false);
  win_scaled_text(b, b.bold, std::string(), x0, 8.8f, x1 - x0, kWhite, Justify::Centre, 1.3f);
}

engine::Entity docked_button(WinBuild& b, std::string_view file, float x0, float x1) {
  return win_button_rect(b, file, kDockedButtonSource, {x0, kDockedButtonTop, x1, kDockedButtonBottom}, kButtonDepth);
}

void docked_money_bar(WinBuild& b, float c_left) {
  win_image_rect(b, "newui_item_money.OZT", WinRect{0, 0, 170, 26}, {c_left, 395.325f, c_left + 195.5f, 425.225f}, kTableDepth,
                 false);
}

void equip_content(WinBuild& b, const PanelInputs& in, const DockedSlot& slot, float c_left) {
  const float x0 = slot.rect.x0, x1 = slot.rect.x1;
  const engine::Entity header =
      win_scaled_text(b, b.bold, "[" + item_info::game_text(989) + "]", x0, 23.5f, x1 - x0, kGrey, Justify::Centre, 0.95f);
  b.commands.entity(header).insert(SetHeader{});
  const engine::Entity character =
      win_button_rect(b, "newui_btn_empty.OZT", WinRect{0, 0, 108, 29}, {c_left, kDockedButtonTop, c_left + 124.2f, kDockedButtonBottom},
                      kButtonDepth);
  make_button(b, character, WinButton{WinButtonKind::Character}, ui::Frames{108.0f, 29.0f});
  win_scaled_text(b, engine::text::kDefaultFont, std::string(i18n::tr("windows.character")), c_left,
                  (kDockedButtonTop + kDockedButtonBottom) / 2.0f - 6.0f, 124.2f, kWhite, Justify::Centre, 1.0f);

  // Centres a block 166 by 152 frame units, whose top left is at (15, 44) in frame coordinates,
  // across the panel and between y 39.2 and 389. With e = 1, oy is 98.9 + 39.2 - 44 = 94.1, so the
  // block runs from 138.1 to 290.1 with 98.9 free above and below.
  const float e = docked_equipment_scale(x0, x1);
  const float ox = (x0 + x1) / 2.0f - 83.0f * e - 15.0f * e;
  const float oy = (349.8f - 152.0f * e) / 2.0f + 39.2f - 44.0f * e;
  for (const EquipFrame& f : equipment_slot_frames()) {
    // Class 4 gets no frame for slot 2. The other frames don't move up, since each is placed from
    // its own rectangle.
    if (f.slot == 2 && in.class_number == 4) continue;
    const float bw = f.x1 - f.x0, bh = f.y1 - f.y0;
    win_image_rect(b, f.picture, WinRect{0, 0, bw, bh}, {ox + e * f.x0, oy + e * f.y0, ox + e * f.x1, oy + e * f.y1},
                   bw < 30.0f ? kTableDepth : kEdgeDepth, false);
  }
}

// The bar and the bag's cells are drawn in every case, while the buttons depend on the side
// window. From level 6 the store button shows with no side window, or with the store itself open,
// when it takes the closing picture. The repair button needs level 50 and no side window.
void bag_content(WinBuild& b, const PanelInputs& in, float c, float c_left) {
  const float r = c_left + 8.0f * c;
  win_item_box_grid(b, c, 8, c_left, kDockedTop);
  docked_money_bar(b, c_left);
  // The amount isn't known here: the text is spawned empty, and PelkText marks the entity that is
  // to show it.
  const engine::Entity pelk = win_scaled_text(b, b.bold, std::string(), c_left + 57.5f, 402.325f, 143.75f, kGold, Justify::Left, 1.2f);
  b.commands.entity(pelk).insert(PelkText{});
  const bool side = in.open.side.has_value();
  if (in.level >= 6 && (!side || side_is(in.open, "store"))) {
    const engine::Entity store = docked_button(b, side ? "newui_Bt_closeshop.OZT" : "newui_Bt_openshop.OZT", r - 41.4f, r);
    make_button(b, store, WinButton{WinButtonKind::Store}, TwoFrames{36.0f, 29.0f});
  }
  if (!side && in.level >= 50)
    make_button(b, win_repair_picture(b, false, {r - 86.8f, kDockedButtonTop, r - 45.4f, kDockedButtonBottom}), RepairButton{false}, TwoFrames{36.0f, 29.0f});
}

void pack_content(WinBuild& b, const PanelInputs& in, Spot spot, float c, float c_left) {
  const float r = c_left + 8.0f * c, s = c / 20.0f;
  // Each Pack Spot covers two packs counted from 0: payload 1 gives packs 0 and 1, payload 2 gives
  // 2 and 3, matching the labels "1-2" and "3-4" in tab_label. The first fills the upper four rows
  // and the second starts four cells lower.
  const int first = 2 * static_cast<int>(spot.payload) - 2;
  for (int k = first; k <= first + 1; ++k) {
    const float v = kDockedTop + (k == first ? 0.0f : 4.0f * c);
    // A pack below open_extensions gets real cells and its number. With open_extensions = 3,
    // payload 2 draws pack 2 as a grid and pack 3 as the closed picture below.
    if (k >= 0 && k < in.open_extensions) {
      win_item_box_grid(b, c, 4, c_left, v);
      win_scaled_text(b, b.bold, i18n::fill_placeholders(i18n::tr("windows.pack_n"), {{"n", k + 1}}), c_left, v + 4.0f * c - 14.0f,
                      8.0f * c - 6.0f, kRowsText, Justify::Right, 1.0f);
      continue;
    }
    win_image_rect(b, "newui_item_add_table.OZT", WinRect{0, 0, 173, 87}, {c_left - 4.0f, v - 3.0f, r + 6.0f, v + 4.0f * c + 4.0f},
                   kTableDepth, false);
    win_image_rect(b, "newui_item_add_marking_non.OZJ", WinRect{0, 0, 161, 81}, {c_left, v, r, v + 4.0f * c}, kTableDepth, false);
    // The number's picture is centred on the closed half and scaled by s, the cell over 20, so it
    // grows with the cells: at a cell of 40 its 25 by 28 source covers 50 by 56.
    const float bx = c_left + 4.0f * c, by = v + 2.0f * c;
    win_image_rect(b, "newui_item_add_marking_no0" + std::to_string(k + 1) + ".OZT", WinRect{0, 0, 25, 28},
                   {bx - 12.5f * s, by - 14.0f * s, bx + 12.5f * s, by + 14.0f * s}, kButtonDepth, false);
    win_scaled_text(b, b.bold, std::string(i18n::tr("windows.magic_backpack_in_the_coin")), c_left, v + 2.0f * c + 18.0f * s, 8.0f * c,
                    kGold, Justify::Centre, 1.0f);
  }
}

// Requires in.open.side to be set. These grids don't scroll, so the whole of each one is drawn, at
// a cell size that may be smaller than the panel's.
void trading_grids(WinBuild& b, const PanelInputs& in, const DockedSlot& slot) {
  const float c = in.layout.cell;
  for (const WindowGrid& g : in.open.side->grids) {
    float cell = c, top = 72.0f;
    if (in.layout.kind == 2) {
      cell = std::min(c, 30.0f);
      top = 110.0f;
    } else if (in.layout.kind == 1) {
      cell = std::min(c, 29.0f);
      // The trade box goes under the other grid: with a cell of 29 it starts at 270, while a grid
      // of four rows from 67 ends at 183. The gap stays 87 at any cell size, because both ends
      // move by four cells.
      top = g.kind == kTradeBoxGrid ? 4.0f * cell + 154.0f : 67.0f;
    }
    // Centred as if the grid had eight columns, whatever g.columns is, so that grids of different
    // widths share one left edge.
    const float left = std::round((slot.rect.x0 + slot.rect.x1) / 2.0f - 4.0f * cell);
    // Zero or negative columns or rows make cells 0 and nothing is drawn, and columns of at least
    // 1 keeps the modulo and the division off zero. With 8 columns, cell 10 lands in column 2 of
    // row 1.
    const int columns = std::max(g.columns, 1);
    const int cells = std::max(g.columns, 0) * std::max(g.rows, 0);
    // The 21-pixel picture stands for a 20-pixel step, so each box reaches a twentieth of a cell
    // into the next and their borders coincide. At a cell of 30 the box is 31.5 wide.
    const float box = cell * 21.0f / 20.0f;
    for (int i = 0; i < cells; ++i) {
      const float x = left + static_cast<float>(i % columns) * cell, y = top + static_cast<float>(i / columns) * cell;
      win_image_rect(b, "newui_item_box.OZT", WinRect{0, 0, 21, 21}, {x, y, x + box, y + box}, kTableDepth, false);
    }
    win_table_frame_small(b, {left, top, left + static_cast<float>(g.columns) * cell, top + static_cast<float>(g.rows) * cell});
  }
}

// Shows eight rows of a vault or shop grid from slot.scroll on, with the bar and buttons that
// belong to it. Requires in.open.side to be set.
void scrolled_dock(WinBuild& b, const PanelInputs& in, const DockedSlot& slot, float c_left) {
  const SideWindow& side = *in.open.side;
  const float c = in.layout.cell, r = c_left + 8.0f * c;
  const float x0 = slot.rect.x0, x1 = slot.rect.x1;
  const std::uint8_t payload = slot.spot.payload;
  const WindowGrid* grid = find_grid(side, payload);
  // A grid shorter than eight rows counts as eight, so the scroll bar below is never longer than
  // its track. When the side window has no grid for this payload, 15 rows are assumed.
  const int total = grid ? std::max(grid->rows, 8) : 15;
  const int top_row = slot.scroll;
  // Rows are shown counted from 1: a scroll of 7 in 15 rows reads as 8, 15 and 15. The minimum
  // keeps the last row shown within the total.
  const std::string rows = i18n::fill_placeholders(i18n::tr("windows.rows_first_rows_of_rows2"),
                                                   {{"first", top_row + 1}, {"rows", std::min(total, top_row + 8)}, {"rows2", total}});
  if (side.name == "vault") {
    // The fee, the pelk bar and the three buttons belong to the main vault. The Expanded Vault's
    // panel shows just its rows and cells, so the two vault panels don't repeat them.
    const bool main_vault = payload != kExpandedVaultGrid;
    if (main_vault) {
      win_scaled_text(b, b.bold, item_info::game_text(266) + " ", x0 + 20.0f, 23.5f, 80.0f, kFeeRed, Justify::Left, 0.8f);
      const engine::Entity fee = win_scaled_text(b, b.bold, std::string(), x0 + 94.0f, 23.5f, 70.0f, kGold, Justify::Right, 0.8f);
      b.commands.entity(fee).insert(VaultLine{2});
    }
    win_scaled_text(b, b.bold, rows, x0 + 160.0f, 23.5f, x1 - x0 - 214.0f, kRowsText, Justify::Right, 0.8f);
    if (main_vault) {
      docked_money_bar(b, c_left);
      const engine::Entity pelk =
          win_scaled_text(b, b.bold, std::string(), c_left + 57.5f, 402.325f, 143.75f, kGold, Justify::Right, 1.2f);
      b.commands.entity(pelk).insert(VaultLine{1});
      make_button(b, docked_button(b, "newui_Bt_money01.OZT", r - 128.2f, r - 86.8f), WinButton{WinButtonKind::Deposit},
                  TwoFrames{36.0f, 29.0f}, ui::KeepFocus{});
      make_button(b, docked_button(b, "newui_Bt_money02.OZT", r - 84.8f, r - 43.4f), WinButton{WinButtonKind::Withdraw},
                  TwoFrames{36.0f, 29.0f}, ui::KeepFocus{});
      make_button(b, docked_button(b, in.vault_locked ? "newui_Bt_lock.OZT" : "newui_Bt_lock02.OZT", r - 41.4f, r),
                  WinButton{WinButtonKind::Lock}, TwoFrames{36.0f, 29.0f});
    }
  } else {
    win_scaled_text(b, b.bold, item_info::game_text_fmt(1623, {siege::notice_tax_rate()}), x0, 23.5f, x1 - x0, kShopGrey,
                    Justify::Centre, 0.8f);
    // A repairing NPC needs the bottom row for the repair sum and the two repair buttons, so the
    // row count is left out there and only the scroll bar tells the position.
    if (!side.npc_repairs) {
      win_scaled_text(b, b.bold, rows, c_left + 8.0f, 404.325f, 8.0f * c, kRowsText, Justify::Left, 1.0f);
    } else {
      win_image_rect(b, "newui_item_money2.OZT", WinRect{0, 0, 170, 24}, {c_left, 396.325f, c_left + 195.5f, 423.925f},
                     kTableDepth, false);
      win_scaled_text(b, b.bold, item_info::game_text(239), c_left + 10.0f, 403.325f, 70.0f, kGold, Justify::Left, 1.0f);
      const engine::Entity sum =
          win_scaled_text(b, b.bold, std::string(), c_left + 80.0f, 403.325f, 105.0f, kGold, Justify::Left, 1.0f);
      b.commands.entity(sum).insert(RepairSum{});
      make_button(b, win_repair_picture(b, false, {r - 84.8f, kDockedButtonTop, r - 43.4f, kDockedButtonBottom}), RepairButton{false},
                  TwoFrames{36.0f, 29.0f});
      make_button(b, win_repair_picture(b, true, {r - 41.4f, kDockedButtonTop, r, kDockedButtonBottom}), RepairButton{true},
                  TwoFrames{36.0f, 29.0f});
    }
  }
  win_item_box_grid(b, c, 8, c_left, kDockedTop);
  const float span = 8.0f * c;
  win_fill(b, {r + 3.0f, kDockedTop, r + 6.0f, kDockedTop + span}, kTrack, kButtonDepth);
  // The thumb's share of the track is the share of rows in view, and f runs from 0 at the top to 1
  // at the last scroll position. With cells of 40 and 15 rows the track is 320 and the thumb
  // 170.67; a scroll of 7 gives f = 1 and puts the thumb's foot at the track's end. At exactly 8
  // rows the divisor becomes 1 instead of 0.
  const float h = span * 8.0f / static_cast<float>(total);
  const float f = static_cast<float>(top_row) / static_cast<float>(total == 8 ? 1 : total - 8);
  const float thumb = kDockedTop + f * (span - h);
  win_fill(b, {r + 2.0f, thumb, r + 7.0f, thumb + h}, kThumb, kTextDepth);
}

}  // namespace

// trading_kind matters only for a Dock Spot, and width picks between a longer and a shorter label
// for kinds 0, 2 and 3. Every kind outside 0 to 3 takes the default branch, where the payload
// tells the two vault pages from the rest. None and Auto get an empty label.
std::string tab_label(Spot spot, std::uint8_t trading_kind, float width) {
  switch (spot.kind) {
    case SpotKind::Equip: return std::string(i18n::tr("windows.equip"));
    case SpotKind::Stats: return std::string(i18n::tr("windows.stats"));
    case SpotKind::Bag: return std::string(i18n::tr("windows.bag"));
    case SpotKind::Pack: return spot.payload == 1 ? "1-2" : "3-4";
    case SpotKind::Dock:
      switch (trading_kind) {
        case 0: return width >= 80.0f ? item_info::game_text(1102) : std::string(i18n::tr("windows.store"));
        case 1: return item_info::game_text(226);
        case 2: return std::string(i18n::tr(width >= 90.0f ? "windows.zaldrin_machine" : "windows.mix"));
        case 3: return width >= 90.0f ? "Zaruv Edoraz" : "Market";
        default:
          if (spot.payload == kVaultGrid) return std::string(i18n::tr("windows.vault"));
          if (spot.payload == kExpandedVaultGrid) return std::string(i18n::tr("windows.vault_2"));
          return item_info::game_text(230);
      }
    default: return {};
  }
}

void draw_two_panels(WinBuild& b, const PanelInputs& in) {
  const DockLayout& d = in.layout;
  const float c = d.cell;
  const std::vector<Spot> choices = spot_choices(in.open, in.open_extensions > 0);
  for (std::size_t n = 0; n < 2; ++n) {
    const DockedSlot& slot = d.slots[n];
    const Spot other = d.slots[1 - n].spot;
    // An empty or unresolved slot draws nothing at all, not even its frame or tabs.
    if (slot.spot.kind == SpotKind::None || slot.spot.kind == SpotKind::Auto) continue;
    const float x0 = slot.rect.x0, x1 = slot.rect.x1;
    panel_frame(b, slot.rect);

    // The close button ends 4 units inside the panel. The panel touching the screen's right edge
    // also gives way by the corner margin: with x1 = 640 and a margin of 30, edge is 606. The 1
    // unit of tolerance absorbs rounding in x1.
    const float edge = x1 - 4.0f - (x1 >= in.open.dock.right_edge - 1.0f ? in.open.dock.corner_margin : 0.0f);
    const float count = static_cast<float>(choices.size());
    // The tabs share what is left between x0 + 7 and 4 units before the close button, with 1 unit
    // between neighbours. For x0 = 0, edge = 332 and four tabs this is (332 - 45 - 4 - 7 - 3) / 4
    // = 68.25, and the last one ends at 283. tab_label gets the same width to choose a label that
    // fits.
    const float w = choices.empty() ? 0.0f : (edge - 45.0f - 4.0f - (x0 + 7.0f) - (count - 1.0f)) / count;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const Spot spot = choices[i];
      const bool selected = same_spot(spot, slot.spot);
      const float tx = x0 + 7.0f + static_cast<float>(i) * (w + 1.0f);
      const WinRect source = selected ? WinRect{0, 22, 56, 44} : WinRect{0, 0, 56, 22};
      const engine::Entity tab = win_button_rect(b, "newui_guild_tab04.OZT", source, {tx, 1.0f, tx + w, 23.0f}, kButtonDepth);
      make_button(b, tab, Tab{static_cast<std::uint8_t>(n), spot}, ui::Clicks{});
      const engine::Color colour = selected ? kWhite : same_spot(spot, other) ? kOtherPanel : kTabGrey;
      win_scaled_text(b, engine::text::kDefaultFont, tab_label(spot, d.kind, w), tx, 6.0f, w, colour, Justify::Centre, 1.0f);
    }

    const engine::Entity close =
        win_button_rect(b, "newui_exit_00.OZT", kDockedButtonSource, {edge - 45.0f, 0.0f, edge, 36.25f}, kButtonDepth);
    // Closing a panel that shows a side window's grid asks to close the side window itself. The
    // Expanded Vault is the exception: like the hero's own panels, its button names just this
    // slot.
    const bool side_grid = slot.spot.kind == SpotKind::Dock && slot.spot.payload != kExpandedVaultGrid;
    make_button(b, close, side_grid ? ExitButton{ExitKind::SideWindow} : ExitButton{ExitKind::Slot, n}, TwoFrames{36.0f, 29.0f});

    const float c_left = x0 + 8.0f + slot.x_offset;
    // Content is chosen after the frame and tabs, so a Dock slot without a side window still has
    // its tabs and close button. Kinds 0 to 3 draw whole grids; any other kind goes to the
    // scrolling vault and shop panel.
    switch (slot.spot.kind) {
      case SpotKind::Equip: equip_content(b, in, slot, c_left); break;
      case SpotKind::Bag: bag_content(b, in, c, c_left); break;
      case SpotKind::Pack: pack_content(b, in, slot.spot, c, c_left); break;
      case SpotKind::Dock:
        if (!in.open.side) break;
        if (d.kind <= 3) trading_grids(b, in, slot);
        else scrolled_dock(b, in, slot, c_left);
        break;
      default: break;
    }
  }
  ORV_LOG(info, kLog, "windows: optimized panels, cell {}, slots {}, left {}, right {}", c,
          pair_text({d.slots[0].spot, d.slots[1].spot}), panel_rect_text(d.slots[0].rect), panel_rect_text(d.slots[1].rect));
}

}  // namespace orv::windows
