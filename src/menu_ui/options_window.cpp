/*
 * Takes a snapshot of the option values from the world's resources and rebuilds the window's pane
 * only when that snapshot differs from the one last painted. option_values fills the snapshot and,
 * if ORV_PHONE is present and the window metrics are known, adds a phone layout; that layout's
 * presence decides between the phone form and the fixed 190 by 289 form drawn here. For the
 * latter, option_rows turns the current tab into rows and draw_rows paints them, each with its
 * click code. The last snapshot lives in a world resource, which forget_options_window must reset
 * when the nodes go.
 */
#include "menu_ui/options_window.hpp"

#include "audio_core/sound_state.hpp"
#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "helper_core/helper.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "menu/panel_hits.hpp"
#include "menu_ui/menu_look.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "menu_ui/option_actions.hpp"
#include "menu_ui/phone_options.hpp"
#include "shell/switches.hpp"
#include "ui/components.hpp"
#include "ui/window_env.hpp"

#include <algorithm>

namespace orv::menu_ui {
namespace {

constexpr std::string_view kOptionsPane = "options";

const engine::Color kGrey = engine::Color::linear_rgba(0.667f, 0.667f, 0.667f, 1.0f);


OptionRow toggle(std::string label, std::uint8_t click, bool on) {
  return {OptionRow::Kind::Toggle, std::move(label), click, on, {}, 0};
}
OptionRow cycle(std::string label, std::uint8_t click, std::string value) {
  return {OptionRow::Kind::Cycle, std::move(label), click, false, std::move(value), 0};
}
OptionRow volume(std::string label, std::uint8_t click, std::uint8_t percent) {
  return {OptionRow::Kind::Volume, std::move(label), click, false, {}, percent};
}

// Paints everything but the rows and Close. Eighteen side pieces of 10 units run from 69 to 249,
// where the bottom piece starts, and that ends at 294, the window's 5 + 289. The selected tab is
// marked by moving one piece 56 units per tab, so tab must be 0 to 2.
void draw_frame(ui::Painter& p, std::uint8_t tab, engine::text::FontId bold) {
  menu_image(p, "newui_msgbox_back.OZJ", {225, 5, 190, 289}, 30);
  menu_image(p, "newui_option_top.OZT", {225, 5, 190, 64}, 31);
  for (int i = 0; i < 18; ++i) {
    const float y = 69.0f + 10.0f * static_cast<float>(i);
    menu_image(p, "newui_option_back06(L).OZT", {225, y, 21, 10}, 31);
    menu_image(p, "newui_option_back06(R).OZT", {394, y, 21, 10}, 31);
  }
  menu_image(p, "newui_item_back03.OZT", {225, 249, 190, 45}, 31);
  p.spawn_text(item_info::game_text(385), {225, 17, 190}, kWhite, ui::Justify::Centre, 34, bold);
  menu_image(p, "newui_guild_tab01.OZT", {237, 43, 166, 22}, 32);
  menu_image(p, "newui_guild_tab02.OZT", {237.0f + 56.0f * tab, 43, 56, 22}, 33);
  constexpr std::string_view kTabs[] = {"menu.game", "menu.display", "menu.sound"};
  for (std::uint8_t n = 0; n < 3; ++n) {
    const engine::Entity button = click_fill(p, {237.0f + 56.0f * n, 43, 56, 22}, engine::colors::transparent, 34,
                                             {click::kTab, n, 0});
    button_label(p, button, i18n::tr(kTabs[n]), {238.0f + 56.0f * n, 49, 56}, n == tab ? kWhite : kGrey,
                 ui::Justify::Centre, 35);
  }
}

// Stacks rows from y 74. A toggle or cycle takes 22 units, so the eight Game rows start at 74, 96
// and so on to 228, and end at 250.
void draw_rows(ui::Painter& p, const std::vector<OptionRow>& rows) {
  float y = 74.0f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    const bool volume_row = row.kind == OptionRow::Kind::Volume;
    if (i > 0) {
      const bool after_volume = rows[i - 1].kind == OptionRow::Kind::Volume;
      if (after_volume && !volume_row) y += 12.0f;
      // Neighbouring volume rows get no line between them; other pairs of rows do.
      if (!(after_volume && volume_row)) menu_image(p, "newui_option_line.OZJ", {243, y - 5, 154, 2}, 32);
    }
    const float y2 = y + 5.0f;
    menu_image(p, "newui_option_point.OZT", {245, y2 + 1, 10, 10}, 32);
    switch (row.kind) {
      case OptionRow::Kind::Toggle: {
        p.label(row.label, {265, y2, 108}, kWhite, ui::Justify::Left, 34);
        // The art holds the ticked box in its upper 15 pixels and the empty one below. Source
        // rectangles are given as left, top, right, bottom, unlike the target's x, y, width,
        // height.
        const float sy = row.on ? 0.0f : 15.0f;
        click_art(p, "newui_option_check.OZT", {375, y2 - 5, 15, 15}, {0, sy, 15, sy + 15}, 33, {row.click, 0, 0});
        y += 22.0f;
        break;
      }
      case OptionRow::Kind::Cycle: {
        p.label(row.label, {265, y2, 100}, kWhite, ui::Justify::Left, 34);
        const engine::Entity box =
            click_fill(p, {343, y2 - 4, 52, 18}, engine::Color::srgba(0, 0, 0, 0.5f), 33, {row.click, 0, 0});
        button_label(p, box, row.value, {343, y2, 52}, kGold, ui::Justify::Centre, 34);
        y += 22.0f;
        break;
      }
      case OptionRow::Kind::Volume: {
        p.label(row.label + " " + std::to_string(row.percent) + "%", {265, y2, 150}, kWhite, ui::Justify::Left, 34);
        // The bar stands at its fixed top, not at the running y. The two agree only while one
        // 22-unit row comes before the volumes: 74 + 22 = 96 puts the Master label at 101 and its
        // bar at 113, and the next row starts at 130. Another row above them would move the labels
        // but not the bars.
        const float yv = volume_track_top(row.click).value_or(y + 12.0f) - 5.0f;
        click_art(p, "newui_option_volume01.OZT", {kTrackX, yv + 5, kTrackWidth, 16}, {0, 0, kTrackWidth, 16}, 32,
                  {row.click, 0, 0});
        if (row.percent > 0) {
          // Target and source are cut to the same width, so the filled art is clipped, not
          // squeezed: 50 % shows 62 of the 124 units.
          const float w = static_cast<float>(row.percent) * kTrackWidth / 100.0f;
          p.image_part("newui_option_volume02.OZT", {kTrackX, yv + 5, w, 16}, {0, 0, w, 16}, 33);
        }
        y = yv + 22.0f;
        break;
      }
    }
  }
}

}  // namespace

// Builds the whole snapshot that draw_options_window compares. Whatever a form shows must be
// copied here, or a change to it won't cause a redraw.
OptionValues option_values(engine::World& world) {
  OptionValues v;
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const auto* game = world.get_resource<menu::GameOptions>();
  const auto* state = world.get_resource<menu::MenuState>();
  const auto* volumes = world.get_resource<audio::Volumes>();
  // Without any one of these four resources the result is the default, which counts as closed.
  if (!menu || !game || !state || !volumes) return v;
  v.open = menu->options_open;
  // A closed window keeps the default values, so option changes made meanwhile leave the snapshot
  // equal and cost no redraw.
  if (!v.open) return v;
  v.tab = std::min<std::uint8_t>(state->options_tab, 2);
  v.automatic_attack = game->auto_attack_option != 0;
  v.drink_mana = game->auto_mana_potion != 0;
  const auto* setup = world.get_resource<helper::Setup>();
  // The helper setup may be absent; level 0 then stands in, and mana_choice_text shows that as
  // "Spells" while drinking is on.
  v.mana_level = setup ? setup->mana_potion_at : 0;
  v.names_always = game->names != 0;
  v.wheel_zoom = menu->wheel_zoom;
  v.keep_awake = game->keep_awake;
  v.usage_stats = state->usage_stats;
  v.enhanced_effects = menu->enhanced_looks;
  v.whisper_sound = game->whisper_sound != 0;
  v.frame_rate = game->fps_cap;
  v.resolution = game->scale_3d;
  v.master = volumes->master;
  v.music = volumes->music;
  v.effects = volumes->effects;
  v.area = volumes->area;
  v.tap_inspects = state->tap_inspects;
  v.pad_layout = game->pad_layout;
  v.chat_split = menu->chat_split;
  v.chat_upright = state->chat_upright;
  const auto metrics = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  v.phone_layout = metrics && ui::phone_layout(*metrics, env);
  // Returning here leaves phone empty, which selects the computer form with its three tabs.
  if (!shell::switch_present("ORV_PHONE") || !metrics) return v;
  // The phone form has four tabs, so the limit rises to 3. That value occurs only together with a
  // filled phone layout, which keeps the three-entry tables of the computer form in range.
  v.tab = std::min<std::uint8_t>(state->options_tab, 3);
  v.layout_optimized = ui::small_screen_layout_on(menu->window_layout, *metrics, env) != 0;
  // The smaller side is taken, so turning the device doesn't change the outcome: 1024 by 768 is a
  // tablet, 844 by 390 a phone.
  const float smaller = std::min(metrics->width(), metrics->height());
  v.tablet = smaller >= 600.0f;
  v.phone_sized = !v.tablet;
  PhoneScreen screen;
  screen.width = metrics->width();
  screen.height = metrics->height();
  screen.insets = env.safe;
  screen.usable_height = ui::usable_height(*metrics, env);
  const ui::CanvasPlacement canvas = ui::ui_canvas_fit(*metrics, env);
  screen.canvas_scale = canvas.scale;
  screen.origin_x = canvas.x;
  screen.origin_y = canvas.y;
  screen.tablet = v.tablet;
  // The layout is part of the compared snapshot, so a resize or a change of insets that alters it
  // also redraws the window.
  v.phone = phone_options_layout(screen);
  return v;
}

std::vector<OptionRow> option_rows(const OptionValues& v) {
  using namespace click;
  switch (std::min<std::uint8_t>(v.tab, 2)) {
    case 0:
      return {toggle(item_info::game_text(386), kAutomaticAttack, v.automatic_attack),
              cycle(text_of("menu.drink_mana_short"), kManaCycle, mana_choice_text(v.drink_mana, v.mana_level)),
              toggle(text_of("menu.show_player_names"), kPlayerNames, v.names_always),
              toggle(text_of("menu.wheel_zoom"), kWheelZoom, v.wheel_zoom),
              toggle(text_of("menu.keep_computer_awake"), kKeepAwake, v.keep_awake),
              cycle(text_of("menu.wiki_privacy_short"), kWikiPrivacy, text_of("menu.open")),
              cycle(text_of("menu.delete_account_short"), kDeleteAccount, text_of("menu.open")),
              toggle(text_of("menu.usage_stats"), kUsageStats, v.usage_stats)};
    case 1:
      // A frame cap of 0 shows the "menu.max" text, not a number.
      return {toggle(text_of("menu.enhanced_effects"), kEnhancedEffects, v.enhanced_effects),
              cycle(text_of("menu.frame_rate"), kFrameRateCycle, v.frame_rate ? std::to_string(v.frame_rate) : text_of("menu.max")),
              cycle(text_of("menu.3d_resolution"), kResolutionCycle, std::to_string(v.resolution) + "%")};
    default:
      return {toggle(text_of("menu.whisper_sound"), kWhisperSound, v.whisper_sound),
              volume(text_of("menu.master"), kMasterSlider, v.master), volume(text_of("menu.music"), kMusicSlider, v.music),
              volume(text_of("menu.sound_effects"), kEffectsSlider, v.effects),
              volume(text_of("menu.area_sound"), kAreaSlider, v.area)};
  }
}

// The tops are 34 units apart, the height draw_rows gives a volume row, so both must change
// together.
std::optional<float> volume_track_top(std::uint8_t c) {
  switch (c) {
    case click::kMasterSlider: return 113.0f;
    case click::kMusicSlider: return 147.0f;
    case click::kEffectsSlider: return 181.0f;
    case click::kAreaSlider: return 215.0f;
    default: return std::nullopt;
  }
}

namespace {
// What was painted last. The drawn flag is needed because a closed window's snapshot equals a
// fresh shown, and the first pass must still run.
struct OptionsDrawn {
  bool drawn = false;
  OptionValues shown;
};
}  // namespace

// Clears the record along with the nodes. If it stayed, the same values on return would compare
// equal and the window would not be painted again.
void forget_options_window(engine::World& world) {
  world.init_resource<OptionsDrawn>() = {};
  menu::set_phone_panel_rect(std::nullopt);
  ui::Painter::begin(world, engine::text::kDefaultFont, kOptionsPane);
}

void draw_options_window(engine::World& world) {
  OptionsDrawn& kept = world.init_resource<OptionsDrawn>();
  const OptionValues now = option_values(world);
  if (kept.drawn && kept.shown == now) return;
  kept = {true, now};
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kOptionsPane);
  std::optional<menu::PanelRect> phone_area;
  // The phone panel's edges in canvas units. The bottom gap is included because Close hangs below
  // the panel. With an inverse scale of 0.5, a panel at x 100 and 640 wide spans 50 to 370.
  if (now.open && now.phone) {
    const PhoneMenuLayout& l = *now.phone;
    const float k = l.inverse_scale;
    phone_area = menu::PanelRect{l.x * k, l.top * k, (l.x + l.width) * k, (l.top + l.panel_height + l.bottom_gap) * k};
  }
  // Set before the early return on purpose: closing, or changing to the computer form, must
  // replace the old phone rectangle with none.
  menu::set_phone_panel_rect(phone_area);
  world.insert_resource(PhoneOptionsPanel{now.open ? now.phone : std::nullopt, ui::primary_canvas_fit(world)});
  // Nothing is painted after begin on closing, so that call alone has to take the old pane away.
  if (!now.open) return;
  if (now.phone) {
    draw_phone_options(p, now, *now.phone, bold ? bold->font : engine::text::kDefaultFont);
    return;
  }
  draw_frame(p, now.tab, bold ? bold->font : engine::text::kDefaultFont);
  const std::vector<OptionRow> rows = option_rows(now);
  draw_rows(p, rows);
  const engine::Entity close =
      click_art(p, "newui_button_close.OZT", {293, 273, 54, 30}, {0, 0, 54, 30}, 34, {click::kCloseOptions, 0, 0});
  p.commands.entity(close).insert(ui::Frames{54, 30});
  constexpr const char* kNames[] = {"Game", "Display", "Sound"};
  ORV_LOG(info, kLog, "menu: Options {} tab on a computer ({} rows, 190x289 at 225,5, Close ends at 303)",
          kNames[now.tab], rows.size());
}

}  // namespace orv::menu_ui
