/*
 * Draws the Move window from a snapshot and handles its wheel. Each frame draw_move_window gathers
 * what the rows depend on into a MoveView and compares it with the one kept in the world; a
 * difference restarts the pane and draws it again. Open rows carry the land's entry in a
 * MenuClick. The wheel changes the scroll stored in MenuOptions, which the next snapshot picks up.
 */
#include "menu_ui/move_window.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "inventory/inventory.hpp"
#include "item_info/equipment.hpp"
#include "menu/menu_options.hpp"
#include "menu/move_lands.hpp"
#include "menu/panel_hits.hpp"
#include "menu_ui/menu_look.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "player_core/move_rules.hpp"
#include "ui/window_env.hpp"
#include "windows_core/records.hpp"
#include "world/maps/map_records.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace orv::menu_ui {
namespace {

constexpr std::string_view kMovePane = "move";


const engine::Color kHead = engine::Color::linear_rgba(0.498f, 0.698f, 1.0f, 1.0f);
const engine::Color kDarkRed = engine::Color::linear_rgba(0.643f, 0.153f, 0.067f, 1.0f);
const engine::Color kBrightRed = engine::Color::linear_rgba(1.0f, 0.2f, 0.102f, 1.0f);
const engine::Color kGreyText = engine::Color::linear_rgba(0.431f, 0.431f, 0.431f, 1.0f);

// Everything the window shows besides the list itself; a change redraws it.
struct MoveView {
  bool open = false;
  bool compact = false;
  bool grown = false;  // the compact form on a short touch screen, enlarged from its corner
  std::uint64_t scroll = 0;
  // The list is compared by address and count, not row by row.
  const void* list = nullptr;
  std::size_t count = 0;
  std::uint16_t level = 0;
  std::uint32_t pelk = 0;
  std::uint32_t class_code = 0;
  std::uint8_t pk_level = 0;
  std::map<std::uint8_t, player::EquippedItem> equipment;
  friend bool operator==(const MoveView& a, const MoveView& b) {
    // Compares the three values move_view copies for a worn item, so a durability change of one
    // point also redraws.
    const auto same_gear = [](const player::EquippedItem& x, const player::EquippedItem& y) {
      return x.index == y.index && x.group == y.group && x.durability == y.durability;
    };
    return a.open == b.open && a.compact == b.compact && a.grown == b.grown && a.scroll == b.scroll && a.list == b.list &&
           a.count == b.count && a.level == b.level && a.pelk == b.pelk && a.class_code == b.class_code &&
           a.pk_level == b.pk_level &&
           std::equal(a.equipment.begin(), a.equipment.end(), b.equipment.begin(), b.equipment.end(),
                      [&](const auto& l, const auto& r) { return l.first == r.first && same_gear(l.second, r.second); });
  }
};

// While the window is closed the other fields keep their defaults, so changes of level, pelk or
// gear compare equal and cause no redraw.
MoveView move_view(engine::World& world, std::span<const menu::MoveLand> lands) {
  MoveView v;
  const auto* menu = world.get_resource<menu::MenuOptions>();
  v.open = menu && menu->move_open;
  if (!v.open) return v;
  v.compact = menu->move_compact;
  // Taken from the record draw_bar_menu stores each frame; putting it in the view makes a change
  // of enlargement redraw the window.
  v.grown = menu::panel_zooms().move.enlarged;
  v.scroll = menu->move_scroll;
  v.list = lands.data();
  v.count = lands.size();
  if (const auto* stats = world.get_resource<canvas::Stats>()) {
    v.level = stats->level;
    v.pelk = stats->pelk;
    v.class_code = stats->class_code;
  }
  if (const auto* hero = world.get_resource<windows::Hero>()) v.pk_level = hero->pk_level;
  if (const auto* inventory = world.get_resource<inventory::Inventory>())
    for (const inventory::ItemSlot& worn : inventory::worn_item_slots(*inventory))
      v.equipment[worn.slot] = {worn.item.index, worn.item.group, worn.item.durability};
  return v;
}

// Beginning a painter on this pane also clears what was drawn there before, which
// forget_move_window relies on.
ui::Painter begin_painter(engine::World& world, engine::text::FontId& bold) {
  const auto* b = world.get_resource<canvas::BoldFont>();
  bold = b ? b->font : engine::text::kDefaultFont;
  return ui::Painter::begin(world, engine::text::kDefaultFont, kMovePane);
}

void draw(ui::Painter& p, engine::text::FontId bold, const MoveView& v, std::span<const menu::MoveLand> lands) {
  const MoveForm form = move_form(v.compact);
  p.fill({1, 1, 230, form.panel_height}, engine::Color::linear_rgba(0, 0, 0, 0.8f), 30);
  p.spawn_text(std::string(i18n::tr("menu.move")), {1, 5, 230}, kGold, ui::Justify::Centre, 34, bold);
  p.label(i18n::tr("menu.map"), {18, 25, 90}, kHead, ui::Justify::Centre, 34);
  p.label(i18n::tr("menu.min_level"), {75, 25, 90}, kHead, ui::Justify::Centre, 34);
  p.label(i18n::tr("menu.cost"), {115, 25, 90}, kHead, ui::Justify::Centre, 34);
  // A PK state of 5 or more bars every row, whatever its map.
  const bool murderer = v.pk_level >= 5;
  if (murderer) ORV_LOG(info, kLog, "menu: Move window greyed, a murderer (PK state {})", v.pk_level);

  // With 40 lands, 26 rows and a scroll of 20, the first row is 14 and the loop ends at land 39.
  const std::uint64_t first = first_move_row(v.scroll, lands.size(), form.rows);
  for (std::uint32_t i = 0; i < form.rows && first + i < lands.size(); ++i) {
    const menu::MoveLand& land = lands[first + i];
    const float y = 39.0f + form.row_height * static_cast<float>(i);
    // The range is tested before the cast; otherwise map 0x10000 would be cut to 0 and looked up
    // as that map.
    const bool known = land.map <= 0xFFFF && world::map_name(static_cast<std::uint16_t>(land.map)).has_value();
    MoveHero hero{v.level, v.pelk, murderer};
    // Gear can add a bar but not lift the murderer's.
    if (land.map <= 0xFFFF && player::map_entry_refusal(static_cast<std::uint16_t>(land.map), v.equipment).refused)
      hero.barred = true;
    const std::uint16_t need = menu::warp_level(land.min_level, v.class_code);
    const MoveRowLook look = move_row_look(known, need, land.cost, hero);
    const float ty = y + form.text_offset;
    p.label(land.name, {18, ty, 90}, look.name, ui::Justify::Centre, 34);
    p.label(std::to_string(need), {75, ty, 90}, look.level, ui::Justify::Centre, 34);
    p.label(std::to_string(land.cost), {115, ty, 90}, look.price, ui::Justify::Centre, 34);
    // The areas are as tall as the row pitch, so they touch without overlapping. They are
    // transparent because the hover code colours their background, and they lie one layer below
    // the labels.
    if (look.clickable)
      click_fill(p, {3, y - 1, 208, form.row_height}, engine::colors::transparent, 33, {click::kMoveRow, 0, land.entry});
  }

  // 26 rows of 14 give a track of 364, the compact 11 rows of 24 give 264; the two 3-unit ends are
  // taken out of the middle piece.
  const float track = static_cast<float>(form.rows) * form.row_height;
  menu_image(p, "newui_scrollbar_up.OZT", {217, 36, 7, 3}, 31);
  menu_image(p, "newui_scrollbar_m.OZT", {217, 39, 7, track - 6}, 31);
  menu_image(p, "newui_scrollbar_down.OZT", {217, 36 + track - 3, 7, 3}, 31);
  // Also keeps the divisor below above zero. With 40 lands and first row 7, the 30-unit thumb sits
  // at 334 * 7 / 14 = 167 down the track.
  if (lands.size() > form.rows) {
    const float at = (track - 30.0f) * static_cast<float>(first) / static_cast<float>(lands.size() - form.rows);
    menu_image(p, "newui_scroll_on.OZT", {213, 36 + at, 15, 30}, 32);
  }
  const engine::Entity close =
      click_fill(p, {3, form.panel_height - 19, 225, 14}, engine::Color::linear_rgba(0.6f, 0, 0, 1), 32, {click::kCloseMove, 0, 0});
  button_label(p, close, i18n::tr("menu.close"), {3, form.panel_height - 18, 225}, kWhite, ui::Justify::Centre, 34);
}

}  // namespace

// Enlarged by 1.25, the compact height of 341.6 comes to 427, the full form's height, and a row of
// 24 becomes 30.
MoveForm move_form(bool compact) {
  if (compact) return {341.6f, 11, 24.0f, 5.0f};
  return {};
}

// The order of the tests decides the colours: unknown map, level, price, then the bar. Bright red
// marks a figure the hero falls short of: at level 50 with 1000 pelk, a land asking level 80 and
// 2000 has both figures bright and the name dark. Exactly the needed level or price is enough.
MoveRowLook move_row_look(bool map_known, std::uint16_t need, std::uint32_t price, const MoveHero& hero) {
  if (!map_known) return {kGreyText, kGreyText, kGreyText, false};
  const bool short_of_pelk = price > hero.pelk;
  if (hero.level < need) return {kDarkRed, kBrightRed, short_of_pelk ? kBrightRed : kDarkRed, false};
  if (short_of_pelk) return {kDarkRed, kDarkRed, kBrightRed, false};
  if (hero.barred) return {kDarkRed, kDarkRed, kDarkRed, false};
  return {kWhite, kWhite, kWhite, true};
}

std::uint64_t first_move_row(std::uint64_t scroll, std::size_t count, std::uint32_t visible) {
  // The comparison keeps the unsigned subtraction from wrapping: 20 lands in 26 rows give 0.
  const std::uint64_t last = count > visible ? count - visible : 0;
  return std::min(scroll, last);
}

namespace {
struct MoveDrawn {
  // False until the first pass, so even a closed window, equal to the default view, begins its
  // pane once.
  bool drawn = false;
  MoveView shown;
};
}  // namespace

void forget_move_window(engine::World& world) {
  // Drops the kept view too, so the next draw starts afresh instead of matching nodes that are
  // gone.
  world.init_resource<MoveDrawn>() = {};
  ui::Painter::begin(world, engine::text::kDefaultFont, kMovePane);
}

void draw_move_window(engine::World& world) {
  MoveDrawn& kept = world.init_resource<MoveDrawn>();
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const std::span<const menu::MoveLand> lands = menu && menu->move_open ? menu::move_land_list() : std::span<const menu::MoveLand>{};
  MoveView now = move_view(world, lands);
  if (kept.drawn && kept.shown == now) return;
  engine::text::FontId bold;
  ui::Painter p = begin_painter(world, bold);
  // Recorded for a closed window as well: its pane is begun and left empty, and later closed
  // frames return early.
  kept = {true, now};
  // Must be set before draw, which places its nodes through this painter.
  if (now.grown) p.zoom = canvas::Zoom{1.0f, 1.0f, 1.25f};
  if (now.open) draw(p, bold, now, lands);
}

void scroll_move_list(engine::World& world) {
  float scroll = 0.0f;
  // Turns within one frame are summed, so opposite ones cancel out.
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) scroll += w.y;
  const auto* menu = world.get_resource<menu::MenuOptions>();
  if (scroll == 0.0f || !menu || !menu->move_open) return;
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  if (!at) return;
  const MoveForm form = move_form(menu->move_compact);
  // The grown window's point in its own units.
  const menu::PanelZoom grown = menu::panel_zooms().move;
  // Undoes the enlargement about its origin so the bounds below fit both sizes: with origin 1 and
  // factor 1.25, a pointer at 251 becomes 201.
  const float x = grown.enlarged ? (at->x - grown.origin_x) / grown.factor + grown.origin_x : at->x;
  const float y = grown.enlarged ? (at->y - grown.origin_y) / grown.factor + grown.origin_y : at->y;
  if (x < 1.0f || x > 231.0f || y < 1.0f || y > form.panel_height + 1.0f) return;
  const std::size_t count = menu::move_land_list().size();
  const std::uint64_t last = count > form.rows ? count - form.rows : 0;
  // A slight turn of 0.2 still moves one row; 2.6 moves three.
  const auto step = static_cast<std::int64_t>(std::max(std::round(std::fabs(scroll)), 1.0f));
  // The stored scroll may lie past the last start (the window grew since): the step counts from it.
  const auto from = static_cast<std::int64_t>(std::min<std::uint64_t>(menu->move_scroll, INT64_MAX / 2));
  // A positive wheel value moves towards the start of the list.
  const std::int64_t next = std::clamp<std::int64_t>(from - (scroll > 0 ? step : -step), 0, static_cast<std::int64_t>(last));
  // Mutable access is taken just when the value differs, so turning the wheel at either end writes
  // nothing.
  if (static_cast<std::uint64_t>(next) != menu->move_scroll)
    world.resource_mut<menu::MenuOptions>().move_scroll = static_cast<std::uint64_t>(next);
}

}  // namespace orv::menu_ui
