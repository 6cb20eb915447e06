/*
 * Paints the system menu or the leaving countdown, and ties the menu windows to the world screen.
 * While that screen is up, draw_system_menu gathers what should be visible into a Shown, compares
 * it with the one kept in the DrawnMenu resource, and repaints the pane only when they differ.
 * Positions are written for the computer layout and pass through grown, which leaves them alone
 * unless menu_growth enlarged the box. The clicks are handled by other systems in the chain that
 * MenuUiPlugin sets up. Leaving the world resets DrawnMenu, so the next entry paints from nothing.
 */
#include "menu_ui/system_menu.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu/leaving.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "menu_ui/bar_menu.hpp"
#include "menu_ui/download_choice.hpp"
#include "menu_ui/menu_look.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "menu_ui/move_window.hpp"
#include "menu_ui/option_actions.hpp"
#include "menu_ui/options_window.hpp"
#include "menu_ui/volume_sliders.hpp"
#include "screen/screen.hpp"
#include "ui/painter.hpp"
#include "ui/window_env.hpp"
#include "web/news_feed.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace orv::menu_ui {
namespace {

// Drawing and clearing must name the same pane, or clear_menu_windows would leave the drawn
// entries behind.
constexpr std::string_view kSystemPane = "system menu";

// The key is translated when the row is drawn; the id goes into the button's click.
struct Entry {
  const char* key;
  std::uint8_t id;
};
// The order here is the order on screen: draw_entries puts row i at 123 + 30 * i, so the eighth
// row starts at 333 and ends at 362, within the background that ends at 374. A ninth row would
// need a taller box.
constexpr std::array<Entry, 8> kEntries = {{{"menu.exit_game", click::kExitGame},
                                            {"menu.select_server", click::kSelectServer},
                                            {"menu.switch_character", click::kSwitchCharacter},
                                            {"menu.option", click::kOption},
                                            {"menu.news", click::kNews},
                                            {"menu.shortcuts", click::kShortcuts},
                                            {"menu.report_a_problem", click::kReport},
                                            {"menu.cancel", click::kCancel}}};

// What the menu shows: nothing, the entries, or the countdown at a second, and at which size.
struct Shown {
  bool open = false;
  // A LeaveKind as an int, or -1 when no countdown runs, so a kind whose value is 0 still counts
  // as one.
  int leaving = -1;
  std::uint8_t count = 0;
  std::size_t unread = 0;  // the news list's, for the News entry's badge
  MenuGrowth growth;
  // This comparison decides whether the pane is repainted. Anything new that changes the picture
  // has to be a field here, or the menu keeps showing the old state.
  friend bool operator==(const Shown&, const Shown&) = default;
};

// A canvas rectangle of the computer geometry, grown about x 320 and the line `centre`.
ui::Rect grown(const MenuGrowth& g, float centre, ui::Rect r) {
  // Without enlargement the centre maps to itself and k is 1, so the rectangle comes back
  // unchanged. With k 1.2 and centre_y 200, a button at (266, 123) about centre 241 moves to x 320
  // - 54 * 1.2 = 255.2 and y 200 - 118 * 1.2 = 58.4.
  const float cy = g.enlarged ? g.centre_y : centre;
  return {320.0f + (r.x - 320.0f) * g.k, cy + (r.y - centre) * g.k, r.w * g.k, r.h * g.k};
}
// Goes through grown with no height, so text keeps its place relative to the art around it.
ui::At grown_at(const MenuGrowth& g, float centre, ui::At a) {
  const ui::Rect r = grown(g, centre, {a.x, a.y, a.w, 0});
  return {r.x, r.y, r.w};
}
// The picture at its size on a computer, stretched with the box when it grows.
std::optional<engine::Entity> art(ui::Painter& p, const MenuGrowth& g, std::string_view file, ui::Rect rect, std::int32_t z) {
  return g.enlarged ? p.image_stretched(file, rect, z) : menu_image(p, file, rect, z);
}
void grow_text(ui::Painter& p, const MenuGrowth& g, engine::Entity text) {
  if (g.k != 1.0f) p.commands.entity(text).insert(canvas::FontScale{g.k});
}
struct DrawnMenu {
  bool drawn = false;
  Shown shown;
};

// The unread count over the News entry's right end: a red square with the count, "9+" past nine.
void draw_news_badge(ui::Painter& p, const MenuGrowth& g, float centre, float button_top, std::size_t unread) {
  const float size = 13.0f * g.k;
  // Both forms agree at k 1: 320 + 44.5 = 364.5. The button ends at 374, so the 13-unit badge
  // reaches a little past it.
  const float x = g.enlarged ? 320.0f + 44.5f * g.k : 364.5f;
  // Half the badge's 13 units is taken off, which puts its middle 2 units below the button's top.
  // Only y is used from the grown rectangle.
  const float y = grown(g, centre, {0.0f, button_top + 2.0f - 6.5f, 0.0f, 0.0f}).y;
  const engine::Entity badge = p.fill({x, y, size, size}, engine::Color{0.784f, 0.078f, 0.078f, 1.0f}, 33);
  p.commands.entity(badge).insert(engine::BorderRadius::all(engine::Val::percent(30.0f)));
  const engine::Entity count = p.text(unread > 9 ? "9+" : std::to_string(unread), {x, y + 1.5f * g.k, size}, kWhite,
                                      ui::Justify::Centre, 34);
  p.commands.entity(count).insert(canvas::FontScale{0.85f * g.k});
}

// The coordinates are those of the computer layout; the label offsets are multiplied by k by hand
// because rect has already been grown.
void draw_entries(ui::Painter& p, const MenuGrowth& g, std::size_t unread) {
  constexpr float kCentre = 241.0f;
  const ui::Rect back = grown(g, kCentre, {205.0f, 102.0f, 222.0f, 272.0f});
  art(p, g, "newui_msgbox_back.OZJ", back, 30);
  art(p, g, "newui_msgbox_top.OZT", grown(g, kCentre, {205.0f, 100.0f, 230.0f, 67.0f}), 31);
  // Eleven slices of 15 units fill the gap between the top piece, ending at 100 + 67 = 167, and
  // the bottom piece, starting at 167 + 165 = 332.
  for (int i = 0; i <= 10; ++i)
    art(p, g, "newui_msgbox_middle.OZT", grown(g, kCentre, {205.0f, 167.0f + 15.0f * i, 230.0f, 15.0f}), 31);
  art(p, g, "newui_msgbox_bottom.OZT", grown(g, kCentre, {205.0f, 332.0f, 230.0f, 50.0f}), 31);
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    const ui::Rect rect = grown(g, kCentre, {266.0f, 123.0f + 30.0f * static_cast<float>(i), 108.0f, 29.0f});
    const engine::Entity button =
        click_art(p, "newui_btn_empty.OZT", rect, {0.0f, 0.0f, 108.0f, 29.0f}, 32, {kEntries[i].id, 0, 0});
    grow_text(p, g, button_label(p, button, i18n::tr(kEntries[i].key), {rect.x, rect.y + 8.5f * g.k, rect.w}, kWhite,
                                 ui::Justify::Centre, 33));
    // The badge gets the ungrown row top, since draw_news_badge grows it itself; passing rect.y
    // would scale it twice.
    if (kEntries[i].id == click::kNews && unread > 0)
      draw_news_badge(p, g, kCentre, 123.0f + 30.0f * static_cast<float>(i), unread);
  }
}

void draw_countdown(ui::Painter& p, const MenuGrowth& g, menu::LeaveKind kind, std::uint8_t left) {
  // The middle of this box, 195 + 90 / 2, where the entries use 241.
  constexpr float kCentre = 240.0f;
  const ui::Rect box = grown(g, kCentre, {179.0f, 195.0f, 282.0f, 90.0f});
  art(p, g, "message_back.OZT", box, 30);
  grow_text(p, g, p.text(menu::leave_countdown_text(kind, left), grown_at(g, kCentre, {179.0f, 234.0f, 282.0f}), kWhite, ui::Justify::Centre, 31));
}

}  // namespace

void draw_system_menu(engine::World& world) {
  const auto* options = world.get_resource<menu::MenuOptions>();
  const auto* leaving = world.get_resource<menu::Leaving>();
  Shown now;
  now.open = options && options->menu_open;
  // The countdown replaces the entries only while the menu is open; a leave under way with the
  // menu closed shows nothing here.
  if (now.open && leaving && leaving->kind) {
    now.leaving = static_cast<int>(*leaving->kind);
    now.count = leaving->count_shown;
  }
  // Read only for an open menu, so news arriving or the window being resized behind a closed one
  // causes no repaint.
  if (now.open) {
    if (const auto* news = world.get_resource<web::NewsFeed>()) now.unread = news->unread();
    if (const auto metrics = ui::primary_window_metrics(world)) {
      const ui::PlacementEnv env = ui::placement_env();
      now.growth = menu_growth(env.touch_active, ui::usable_height(*metrics, env), ui::ui_canvas_fit(*metrics, env).scale,
                               env.safe.top);
    }
  }
  DrawnMenu& kept = world.init_resource<DrawnMenu>();
  // The drawn flag is needed because a fresh Shown equals that of a closed menu, and without it
  // the first pass would be skipped.
  if (kept.drawn && kept.shown == now) return;
  kept = {true, now};
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kSystemPane);
  // A closed menu still has to begin the pane, which takes away the entries painted before;
  // nothing is put in their place.
  if (!now.open) return;
  if (now.leaving >= 0) draw_countdown(p, now.growth, static_cast<menu::LeaveKind>(now.leaving), now.count);
  else draw_entries(p, now.growth, now.unread);
}

// Returns the unenlarged default for a mouse, for a usable height of 460 or more, and for a scale
// that is zero or negative. The comparisons are negated so that NaN also ends up there and never
// reaches the divisions.
MenuGrowth menu_growth(bool touch, float usable_height, float canvas_scale, float top_inset) {
  if (!touch || !(usable_height < 460.0f) || !(canvas_scale > 0.0f)) return {};
  const float s = canvas_scale;
  // The smaller of the two limits wins, but k never drops below 1. With height 400 and scale 0.8
  // the row asks for 44 / 24 = 1.83 and the box allows 400 / 225.6 = 1.77, so k is 1.77. With a
  // top inset of 20, centre_y is (200 - 20) / 0.8 = 225.
  const float k = std::max(1.0f, std::min(44.0f / (30.0f * s), usable_height / (282.0f * s)));
  return {true, k, (usable_height / 2.0f - top_inset) / s};
}

void clear_menu_windows(engine::World& world) {
  // Clears the drawn flag, so the first pass after coming back paints even if the menu state is
  // the same as before.
  world.init_resource<DrawnMenu>() = {};
  ui::Painter::begin(world, engine::text::kDefaultFont, kSystemPane);
  forget_options_window(world);
  forget_bar_menu(world);
  forget_move_window(world);
}

// The windows are drawn ahead of menu_clicks and volume_sliders, so a change these make to what is
// shown is painted on the next frame. The chain runs only in the world screen, so the clearing on
// exit cannot be left to the draw systems.
void MenuUiPlugin::build(engine::App& app) {
  app.init_resource<DrawnMenu>();
  // The bar's menu stores the enlargements the Move window after it draws with.
  app.add_systems(engine::Update, {scroll_move_list, download_choice, draw_system_menu, draw_options_window, draw_bar_menu,
                                   draw_move_window, menu_clicks, volume_sliders, hover_menu_buttons})
      .chain()
      // The server's key configuration and the leave countdown are in what the windows show.
      .after(menu::read_server_key_config)
      .after(menu::leave_countdown)
      .before(menu::save_options)  // a click's change reaches the file in its own frame
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnEnter(screen::Screen::World), open_from_env);
  app.add_systems(engine::OnExit(screen::Screen::World), clear_menu_windows);
}

}  // namespace orv::menu_ui
