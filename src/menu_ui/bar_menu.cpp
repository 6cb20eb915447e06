/*
 * Draws the menu that opens above the bar and enlarges it on short touch screens. Each call of
 * draw_bar_menu works out what should show, publishes the enlargements for the pointer test, and
 * rebuilds the pane only if the result differs from what was last drawn. The placement is gathered
 * first into a BarMenuPlace, so that bar_menu_zoom is plain arithmetic on it.
 */
#include "menu_ui/bar_menu.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "menu_ui/menu_click.hpp"
#include "menu_ui/menu_look.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "ui/painter.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::menu_ui {
namespace {

constexpr std::string_view kBarMenuPane = "bar menu";
constexpr float kLeft = 528.0f, kWidth = 112.0f;

struct Row {
  std::uint32_t text;
  std::uint8_t click;
};
// The computer shows the first five, the phone all seven.
constexpr std::array<Row, 7> kRows = {{{1741, click::kBarSystemMenu},
                                       {1742, click::kBarHelp},
                                       {364, click::kBarGuild},
                                       {1743, click::kBarMove},
                                       {3055, click::kBarMap},
                                       {938, click::kBarCommand},
                                       {361, click::kBarParty}}};


// Two more rows of 20 units lift the phone's top by 40 while the bottom stays. pointer_over_panels
// repeats these tops and the left edge, so they must change together.
float top_of(bool phone) { return phone ? 264.0f : 304.0f; }

// What the menu shows: nothing, or its rows at a size.
struct BarShown {
  bool open = false;
  bool phone = false;
  menu::PanelZoom zoom;
  // This comparison decides whether to redraw, so whatever alters the picture must be a field
  // here.
  friend bool operator==(const BarShown&, const BarShown&) = default;
};
struct BarDrawn {
  // Tells "nothing drawn yet" from "drawn as closed", which would otherwise compare equal.
  bool drawn = false;
  BarShown shown;
};

void draw(ui::Painter& p, bool phone) {
  const float y0 = top_of(phone), height = phone ? 165.0f : 125.0f;
  menu_image(p, "newui_msgbox_back.OZJ", {kLeft, y0, kWidth, height}, 30);
  menu_image(p, "newui_commamd01.OZT", {kLeft, y0, kWidth, 45.0f}, 31);
  // The middle tiles run from below the top piece into the bottom one, so no gap shows: six on the
  // phone, (165 - 90) / 15 = 5 plus one, and three on the computer.
  for (int i = 0; i <= static_cast<int>(std::floor((height - 90.0f) / 15.0f)); ++i)
    menu_image(p, "newui_commamd02.OZT", {kLeft, y0 + 45.0f + 15.0f * static_cast<float>(i), kWidth, 15.0f}, 31);
  menu_image(p, "newui_commamd03.OZT", {kLeft, 385.0f, kWidth, 45.0f}, 31);
  const std::size_t rows = phone ? 7 : 5;
  for (std::size_t j = 0; j + 1 < rows; ++j)
    menu_image(p, "newui_commamd_Line.OZJ", {543.0f, y0 + 33.0f + 20.0f * static_cast<float>(j), 82.0f, 2.0f}, 32);
  for (std::size_t r = 0; r < rows; ++r) {
    const float y = y0 + 20.0f + 20.0f * static_cast<float>(r);
    // The transparent fill takes the click. It is as tall as the row step, so neighbouring rows
    // meet without a dead strip.
    const engine::Entity row = click_fill(p, {kLeft, y - 4.0f, kWidth, 20.0f}, engine::colors::transparent, 33, {kRows[r].click, 0, 0});
    button_label(p, row, item_info::game_text(kRows[r].text), {kLeft, y, kWidth}, kWhite, ui::Justify::Centre, 34);
  }
}

}  // namespace

BarMenuPlace bar_menu_place(const ui::WindowMetrics& metrics, const ui::PlacementEnv& env) {
  BarMenuPlace place;
  place.touch = env.touch_active;
  place.usable_height = ui::usable_height(metrics, env);
  place.fit = ui::ui_canvas_fit(metrics, env);
  const ui::Margins inset = ui::inset_offset(env);
  place.top_inset = inset.top;
  place.side_shift = inset.right;
  const ui::CanvasPlacement bar = ui::place_for_phone(metrics, env);
  place.bar_top = bar.scale * ui::kBarTop + bar.y;
  place.width = metrics.width();
  place.phone = env.phone_env;
  return place;
}

menu::PanelZoom bar_menu_zoom(const BarMenuPlace& place) {
  const float s = place.fit.scale;
  // Written as negated comparisons so that a NaN also ends here; the second also keeps the
  // divisions below from a zero scale.
  if (!place.touch || !(place.usable_height < 460.0f) || !(s > 0.0f)) return {};
  const float y0 = top_of(place.phone);
  // Aims at rows 40 pixels tall, limited by the room above the bar, and never shrinks. With scale
  // 1, the bar at 300, no inset and the phone's top, 40 / 20 = 2 is cut to 284 / 166 = 1.71.
  const float k = std::max(1.0f, std::min(40.0f / (20.0f * s), (place.bar_top - place.top_inset - 16.0f) / ((430.0f - y0) * s)));
  // Near 1 the division by 1 - k below would blow up, so the menu's own corner serves as the
  // origin.
  if (std::fabs(k - 1.0f) < 0.001f) return {true, 640.0f, 430.0f, k};
  // The canvas point 14 pixels left of the window's right edge and 8 above the bar.
  const float tx = (place.width - place.side_shift - 14.0f - place.fit.x) / s;
  const float ty = (place.bar_top - 8.0f - place.fit.y) / s;
  // Solves (p - origin) * k + origin = t for the origin, p being the menu's lower right corner.
  // With k = 2 and tx = 600 it is 680, and (640 - 680) * 2 + 680 = 600.
  return {true, (tx - k * 640.0f) / (1.0f - k), (ty - k * 430.0f) / (1.0f - k), k};
}

void forget_bar_menu(engine::World& world) {
  // Clearing the record makes the next draw_bar_menu draw again even if nothing changed.
  world.init_resource<BarDrawn>() = {};
  ui::Painter::begin(world, engine::text::kDefaultFont, kBarMenuPane);
}

void draw_bar_menu(engine::World& world) {
  const auto* options = world.get_resource<menu::MenuOptions>();
  const ui::PlacementEnv env = ui::placement_env();
  BarShown now;
  if (const auto metrics = ui::primary_window_metrics(world)) now.zoom = bar_menu_zoom(bar_menu_place(*metrics, env));
  // The pointer test reads the enlargements whether or not a panel is open.
  menu::PanelZooms zooms;
  zooms.bar_menu = now.zoom;
  zooms.move_compact = options && options->move_compact;
  // Grows from the Move window's upper left corner, so its right edge goes from 231 to 288.5.
  if (now.zoom.enlarged && zooms.move_compact) zooms.move = {true, 1.0f, 1.0f, 1.25f};
  // Must come before the early return below: a change of the Move window's form leaves BarShown
  // equal but still has to reach the pointer test.
  if (menu::panel_zooms() != zooms) menu::set_panel_zooms(zooms);

  now.open = options && options->bar_menu_open;
  now.phone = env.phone_env;
  // While closed the zoom is dropped from the comparison, so resizing the window causes no redraw.
  if (!now.open) now.zoom = {};
  BarDrawn& kept = world.init_resource<BarDrawn>();
  if (kept.drawn && kept.shown == now) return;
  kept = {true, now};
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kBarMenuPane);
  if (!now.open) return;
  if (now.zoom.enlarged) {
    // The same zoom was published above, so clicks land where the rows are drawn.
    p.zoom = canvas::Zoom{now.zoom.origin_x, now.zoom.origin_y, now.zoom.factor};
    ORV_LOG(info, kLog, "menu: the bar's menu grown {:.2f} x over the right thumb's buttons", now.zoom.factor);
  }
  draw(p, now.phone);
}

}  // namespace orv::menu_ui
