/*
 * Works out the phone form of the options window, lists its rows and paints them.
 * phone_options_layout sizes the panel from the screen in logical pixels measured from the canvas
 * origin, and draw_phone_options lays everything out in those pixels, with Scaled converting to
 * canvas units as pieces are spawned. phone_option_rows gives the rows of one of four tabs, and
 * draw_phone_options squeezes them when a tab has more than the layout's page holds.
 * phone_slider_track repeats the drawing's slider arithmetic, so the two must stay equal.
 */
#include "menu_ui/phone_options.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu_ui/menu_look.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "menu_ui/option_actions.hpp"
#include "orv/tables/pad_layout_rows.hpp"
#include "ui/components.hpp"

#include <algorithm>
#include <cmath>

namespace orv::menu_ui {
namespace {

const engine::Color kSelected = engine::Color::linear_rgba(0.616f, 0.482f, 0.227f, 1.0f);
const engine::Color kHintGrey = engine::Color::linear_rgba(0.659f, 0.659f, 0.659f, 1.0f);

// Halves go away from zero: 43.5 becomes 44.
float nearest(float v) { return std::round(v); }

// Label and hint are text table keys here, not finished text. A row left without a hint has its
// label centred on the row by draw_phone_options.
PhoneOptionRow toggle(std::string_view label, std::string_view hint, std::uint8_t click, bool on) {
  PhoneOptionRow r;
  r.label = text_of(label);
  if (!hint.empty()) r.hint = text_of(hint);
  r.click = click;
  r.on = on;
  return r;
}
// The row's own click stays 0, as each choice brings its own click code and payload.
PhoneOptionRow choices(std::string_view label, std::string_view hint, std::vector<PhoneChoice> list) {
  PhoneOptionRow r;
  r.kind = PhoneOptionRow::Kind::Choices;
  r.label = text_of(label);
  if (!hint.empty()) r.hint = text_of(hint);
  r.choices = std::move(list);
  return r;
}
PhoneOptionRow slider(std::string_view label, std::uint8_t click, std::uint8_t percent) {
  PhoneOptionRow r;
  r.kind = PhoneOptionRow::Kind::Slider;
  r.label = text_of(label);
  r.click = click;
  r.percent = percent;
  return r;
}

// Logical pixels from the canvas origin to canvas units.
struct Scaled {
  // Held by reference, so a Scaled must not outlive the painter it was made from.
  ui::Painter& p;
  float k;  // 1 / canvas scale
  ui::Rect rect(float x, float y, float w, float h) const { return {x * k, y * k, w * k, h * k}; }
  // Takes logical pixels and converts both place and font size. The box is 1.3 font sizes high,
  // the same factor callers use to centre a text vertically, so change them together. Text goes on
  // layer 36, above the panel's fills and art on 30 to 35.
  engine::Entity text(const std::string& s, float x, float y, float w, engine::Color c, ui::Justify j, float size,
                      engine::text::FontId font) const {
    const engine::Entity e = p.spawn_text(s, {x * k, y * k, w * k}, c, j, 36, font);
    p.commands.entity(e).insert(canvas::CanvasText{size * k}, canvas::Virt::from_rect(x * k, y * k, w * k, 1.3f * size * k));
    return e;
  }
  // The radius is passed on without k, unlike the values given to rect and text; outline's one
  // pixel is treated the same way.
  void round(engine::Entity e, float radius) const {
    p.commands.entity(e).insert(engine::BorderRadius::all(engine::Val::px(radius)));
  }
  void outline(engine::Entity e, engine::Color c) const {
    p.commands.entity(e).insert(engine::Outline{engine::Val::px(1.0f), engine::Val::px(0.0f), c});
  }
};

// Widens a 190-pixel piece without distorting its ends: the outer 72 pixels on either side scale
// with the art and only the middle 46 stretch. At scale 1.6 and width 640 the ends are 115 each
// and the middle 410. The width must exceed two ends, or the middle turns negative.
void three_slices(const Scaled& s, std::string_view file, float x, float y, float w, float h, float t, float src_h, std::int32_t layer) {
  const float cw = nearest(72 * t);
  s.p.image_part(file, s.rect(x, y, cw, h), {0, 0, 72, src_h}, layer);
  s.p.image_part(file, s.rect(x + cw, y, w - 2 * cw, h), {72, 0, 118, src_h}, layer);
  s.p.image_part(file, s.rect(x + w - cw, y, cw, h), {118, 0, 190, src_h}, layer);
}

}  // namespace

// Picks one of two shapes by usable height. From 460 up, the sizes are fixed and the panel is
// placed near the middle; below that, the panel starts at the top and the row height is fitted to
// the space.
PhoneMenuLayout phone_options_layout(const PhoneScreen& sc) {
  PhoneMenuLayout l;
  const float u = sc.usable_height;
  l.tall = u >= 460.0f;
  // Reads as (tall or tablet) ? 6 : 5, so a tablet gets six rows even in the low shape.
  l.rows_per_page = l.tall || sc.tablet ? 6 : 5;
  const float e = static_cast<float>(l.rows_per_page);
  const float available = sc.width - sc.insets.left - sc.insets.right;
  if (l.tall) {
    l.width = std::min(available - 16, 640.0f);
    // Centres the panel with its bottom gap, then lifts it by 30, but never closer than 6 to the
    // top inset. With 800 usable and no insets: (800 - 574) / 2 - 30 = 83.
    l.top = std::max(sc.insets.top + 6, (u - sc.insets.bottom - (e * 58 + 204 + 22)) / 2 - 30);
    l.row_height = 58;
    l.header = 204;
    l.bottom_gap = 22;
    l.art = 1.6f;
    l.close_scale = 1.9f;
    l.font = 18;
    l.tab_height = 44;
  } else {
    // 60 % of the screen held between 472 and 520, though the space between the insets has the
    // last word. A width of 844 gives 506.4.
    l.width = std::min(available - 16, std::clamp(0.6f * sc.width, 472.0f, 520.0f));
    l.top = sc.insets.top + 6;
    // Shares what is left after top, bottom inset, gap and header among the rows. With 390 usable,
    // no insets and five rows: (390 - 6 - 17 - 2 - 161) / 5 = 40.8, within the limits of 36 and
    // 50. Six rows may go down to 32.
    l.row_height = std::clamp((u - sc.insets.bottom - l.top - 17 - 2 - 161) / e, e > 5 ? 32.0f : 36.0f, 50.0f);
    l.header = 161;
    l.bottom_gap = 17;
    l.art = 1.2f;
    l.close_scale = 1.45f;
    l.font = 15;
    l.tab_height = 36;
  }
  l.x = sc.insets.left + (available - l.width) / 2 - sc.origin_x;
  // Only now is the top measured from the canvas origin; the row height above needs it in window
  // coordinates, so this step can't move up.
  l.top -= sc.origin_y;
  l.panel_height = e * l.row_height + l.header;
  // What remains for the bar after both inner margins, the percentage text (3 font sizes), a gap
  // of 6 and the label (11.6 font sizes). A tall panel 640 wide gives 640 - 80 - 54 - 6 - 208.8,
  // rounded to 291.
  l.slider_width = nearest(l.width - 2 * (nearest(21 * l.art) + 6) - 3 * l.font - 6 - 11.6f * l.font);
  // A canvas scale of zero or less would make the division useless, so 1 is used instead.
  l.inverse_scale = sc.canvas_scale > 0 ? 1.0f / sc.canvas_scale : 1.0f;
  return l;
}

// Must match the bar in the Slider case of draw_phone_options. For a tall panel at x 0 and 640
// wide, the inner right edge is 600 and the track runs from 249 to 540.
PhoneTrack phone_slider_track(const PhoneMenuLayout& l) {
  const float right = l.x + l.width - nearest(21 * l.art) - 6;
  return {right - nearest(3 * l.font) - l.slider_width - 6, l.slider_width};
}

// Builds a tab's rows from the snapshot alone. The tab numbers differ from the computer form: 2 is
// Chat here and Sound is 3.
std::vector<PhoneOptionRow> phone_option_rows(const OptionValues& v) {
  using namespace click;
  switch (std::min<std::uint8_t>(v.tab, 3)) {
    case 0: {
      std::vector<PhoneChoice> mana;
      // Level 0 stands for off in this list. The computer form's cycle also reaches 10 % and 70 %,
      // and with such a level set none of these cells is marked.
      for (std::uint8_t level : {0, 2, 3, 5})
        mana.push_back({mana_choice_text(level != 0, level), kManaSet, level,
                        level == 0 ? !v.drink_mana : (v.drink_mana && v.mana_level == level)});
      // A choice list with one entry that is never selected serves as a plain button.
      PhoneOptionRow privacy = choices("menu.wiki_privacy", "menu.wiki_privacy_hint", {{text_of("menu.open"), kWikiPrivacy, 0, false}});
      PhoneOptionRow account =
          choices("menu.delete_account", "menu.delete_account_hint", {{text_of("menu.open"), kDeleteAccount, 0, false}});
      return {toggle("menu.automatic_attack", "", kAutomaticAttack, v.automatic_attack),
              choices("menu.drink_mana", "menu.drink_mana_hint", std::move(mana)),
              toggle("menu.tap_inspects", "menu.off_a_tap_buys_or", kTapInspects, v.tap_inspects),
              toggle("menu.show_player_names", "", kPlayerNames, v.names_always),
              std::move(privacy),
              std::move(account),
              toggle("menu.usage_stats", "menu.usage_stats_hint", kUsageStats, v.usage_stats)};
    }
    case 1: {
      std::vector<PhoneOptionRow> rows;
      // The pad layout row appears on tablets only, making six rows where a phone has five.
      if (v.tablet) {
        constexpr std::uint8_t kLayouts[] = {0, 1, 2};  // tablet, phone, desktop
        std::vector<PhoneChoice> layouts;
        for (data::PadLayoutRow& row : data::pad_layout_rows(kLayouts, v.pad_layout))
          layouts.push_back({std::move(row.text), row.kind, row.code, row.selected});
        rows.push_back(choices("menu.pad_layout", "menu.pad_layout_hint", std::move(layouts)));
      }
      // An empty result equals none of 0, 1 and 2, so values that match no preset leave all three
      // quality cells unmarked.
      const std::optional<std::uint8_t> preset = matching_preset(v.frame_rate, v.resolution, v.enhanced_effects, v.phone_layout);
      rows.push_back(choices("menu.quality", "",
                             {{text_of("menu.saver"), kQuality, 0, preset == 0},
                              {text_of("menu.balanced"), kQuality, 1, preset == 1},
                              {text_of("menu.best"), kQuality, 2, preset == 2}}));
      rows.push_back(toggle("menu.enhanced_effects", "", kEnhancedEffects, v.enhanced_effects));
      std::vector<PhoneChoice> rates;
      // The 120 cell is offered only while the phone layout is in force, as with the presets.
      for (std::uint8_t cap : {30, 60, 120})
        if (cap != 120 || v.phone_layout) rates.push_back({std::to_string(cap), kFrameRate, cap, v.frame_rate == cap});
      rows.push_back(choices("menu.frame_rate", "", std::move(rates)));
      std::vector<PhoneChoice> scales;
      for (std::uint8_t r : {50, 75, 100}) scales.push_back({std::to_string(r) + "%", kResolution, r, v.resolution == r});
      rows.push_back(choices("menu.3d_resolution", "", std::move(scales)));
      rows.push_back(choices("menu.window_layout", "menu.big_item_windows_for_small",
                             {{text_of("menu.original"), kWindowLayout, 0, !v.layout_optimized},
                              {text_of("menu.optimized"), kWindowLayout, 1, v.layout_optimized}}));
      return rows;
    }
    case 2: {
      // Phones and tablets send different click codes here: the upright setting on a phone, the
      // split setting on a tablet.
      PhoneOptionRow chat =
          v.phone_sized ? choices("menu.global_chat", "",
                                  {{text_of("menu.upright"), kChatUpright, 1, v.chat_upright == 1},
                                   {text_of("menu.panel"), kChatUpright, 0, false}})
                        : choices("menu.global_chat", "",
                                  {{text_of("menu.panel"), kChatSplit, 0, false}, {text_of("menu.split"), kChatSplit, 1, v.chat_split == 1}});
      return {std::move(chat), toggle("menu.whisper_sound", "", kWhisperSound, v.whisper_sound)};
    }
    default:
      // The switch counts as on while any of the three volumes is above zero, the same test by
      // which music_and_sounds_switch turns them all off. Area sound has no slider here but still
      // keeps the switch on.
      return {slider("menu.volume", kSoundSlider, v.effects), slider("menu.music", kMusicSlider, v.music),
              toggle("menu.download_sounds", "menu.about_100_mb_off_deletes", kMusicAndSounds,
                     v.effects > 0 || v.music > 0 || v.area > 0)};
  }
}

// Paints the panel back to front by layer: frame pieces on 30 to 32, controls on 33 to 35, text on
// 36. The painter must already have begun the pane.
void draw_phone_options(ui::Painter& p, const OptionValues& v, const PhoneMenuLayout& l, engine::text::FontId bold) {
  const Scaled s{p, l.inverse_scale};
  const float X = l.x, T = l.top, W = l.width, H = l.panel_height, t = l.art, f = l.font, h = l.tab_height;
  // The inner left and right edges, 6 pixels inside the side frame. Tabs and rows are laid out
  // between them; in the tall shape that is 40 pixels in from either side.
  const float a = X + nearest(21 * t) + 6, b = X + W - nearest(21 * t) - 6;
  const std::uint8_t tab = std::min<std::uint8_t>(v.tab, 3);

  p.image_part("newui_msgbox_back.OZJ", s.rect(X, T, W, H), {0, 0, 225, 512}, 30);
  three_slices(s, "newui_option_top.OZT", X, T, W, 64 * t, t, 64, 31);
  // Counts in unscaled art pixels, from below the 64-pixel top piece to the 45-pixel bottom one.
  // At height 552 and scale 1.6 the limit is 300, so the last piece starts at 294; the 4 pixels it
  // runs over are covered by the bottom piece, one layer up.
  for (float row = 64; row < H / t - 45; row += 10) {
    p.image_part("newui_option_back06(L).OZT", s.rect(X, T + row * t, 21 * t, 10 * t), {0, 0, 21, 10}, 31);
    p.image_part("newui_option_back06(R).OZT", s.rect(X + W - 21 * t, T + row * t, 21 * t, 10 * t), {0, 0, 21, 10}, 31);
  }
  three_slices(s, "newui_item_back03.OZT", X, T + H - nearest(45 * t), W, nearest(45 * t), t, 45, 32);
  s.text(item_info::game_text(385), X, T + nearest(12 * t), W, kWhite, ui::Justify::Centre, f, bold);

  constexpr std::string_view kTabs[] = {"menu.game", "menu.display", "menu.chat", "menu.sound"};
  // Four tabs share the inner width less three gaps of 6: a width of 560 gives 135.5 each.
  const float tw = (b - a - 18) / 4;
  for (std::uint8_t n = 0; n < 4; ++n) {
    const float tx = a + n * (tw + 6), ty = T + nearest(44 * t);
    engine::Entity button;
    if (n == tab) {
      button = click_fill(p, s.rect(tx, ty, tw, h), kSelected, 33, {click::kTab, n, 0});
      s.round(button, 5);
      s.outline(button, engine::Color::linear_rgba(0.851f, 0.710f, 0.416f, 1));
    } else {
      button = click_art(p, "newui_guild_tab04.OZT", s.rect(tx, ty, tw, h), {0, 0, 56, 22}, 33, {click::kTab, n, 0});
      s.outline(button, engine::Color::linear_rgba(0.102f, 0.102f, 0.102f, 1));
    }
    const engine::Color colour = n == tab ? engine::colors::black : kGold;
    const engine::Entity label = s.text(text_of(kTabs[n]), tx, ty + (h - 1.3f * (f - 1)) / 2, tw, colour, ui::Justify::Centre, f - 1, bold);
    // Ties the label to its button and records the colour it was drawn in.
    p.commands.entity(label).insert(LabelOf{button, colour});
  }

  const std::vector<PhoneOptionRow> rows = phone_option_rows(v);
  const float n = static_cast<float>(rows.size());
  // Rows beyond the page's count shrink to share its height; fewer rows keep the full height.
  // Seven Game rows on a six-row page of 58 come to 58 * 6 / 7, about 49.7. The inner max avoids
  // dividing by zero.
  const float r = l.row_height * std::min(1.0f, static_cast<float>(l.rows_per_page) / std::max(n, 1.0f));
  // Control sizes derive from this base and not from the row height, so a switch stays the same
  // size on a crowded tab.
  const float B = l.tall ? 58.0f : 50.0f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PhoneOptionRow& row = rows[i];
    const float yi = T + nearest(44 * t) + h + 8 + static_cast<float>(i) * r, ci = yi + r / 2;
    if (i > 0) p.image_part("newui_option_line.OZJ", s.rect(a, yi, b - a, 2), {0, 0, 154, 2}, 32);
    const float q = nearest(10 * t);
    p.image_part("newui_option_point.OZT", s.rect(a + 2, ci - q / 2, q, q), {0, 0, 10, 10}, 32);
    const float xl = a + 2 + q + 10;
    if (!row.hint.empty()) {
      s.text(row.label, xl, ci - 1.05f * f, 260, kWhite, ui::Justify::Left, f, bold);
      s.text(row.hint, xl, ci + 2, 300, kHintGrey, ui::Justify::Left, f - 4, bold);
    } else {
      s.text(row.label, xl, ci - 0.6f * f, 260, kWhite, ui::Justify::Left, f, bold);
    }
    switch (row.kind) {
      case PhoneOptionRow::Kind::Toggle: {
        // The whole row takes the click; the switch drawn over it is only a picture.
        click_fill(p, s.rect(a, yi, b - a, r), engine::colors::transparent, 33, {row.click, 0, 0});
        const float sw = nearest(1.35f * B), sh = nearest(0.68f * B);
        const float ty = yi + (r - sh) / 2;
        const engine::Entity track = p.fill(s.rect(b - sw, ty, sw, sh),
                                             row.on ? engine::Color::linear_rgba(0.573f, 0.447f, 0.196f, 1)
                                                    : engine::Color::linear_rgba(0, 0, 0, 0.6f),
                                             34);
        s.round(track, sh / 2);
        s.outline(track, row.on ? engine::Color::linear_rgba(0.851f, 0.710f, 0.416f, 1)
                                : engine::Color::linear_rgba(0.431f, 0.353f, 0.188f, 1));
        const float knob = sh - 4;
        // The knob leaves 2 pixels at the right when on and 3 at the left when off. With a 78 by
        // 39 switch it is 35 wide and moves from b - 75 to b - 37, which leaves the opposite side
        // free for the On or Off text.
        const engine::Entity dot = p.fill(s.rect(row.on ? b - sh + 2 : b - sw + 3, ty + 3, knob, knob),
                                          row.on ? engine::Color::linear_rgba(0.839f, 0.776f, 0.588f, 1)
                                                 : engine::Color::linear_rgba(0.431f, 0.431f, 0.431f, 1),
                                          35);
        s.round(dot, knob / 2);
        const float wy = ty + (sh - 1.3f * (f - 4)) / 2;
        if (row.on)
          s.text(text_of("menu.on"), b - sw + 9, wy, 30, engine::Color::linear_rgba(0.106f, 0.075f, 0.024f, 1), ui::Justify::Left,
                 f - 4, bold);
        else
          s.text(text_of("menu.off"), b - 38, wy, 30, engine::Color::linear_rgba(0.612f, 0.541f, 0.333f, 1), ui::Justify::Right,
                 f - 4, bold);
        break;
      }
      case PhoneOptionRow::Kind::Choices: {
        std::size_t m = 0;
        // The longest text sets one width for all cells of the row. Length is counted in bytes, so
        // a UTF-8 letter of several bytes counts more than once. In the tall shape 8 bytes give 8
        // * 16 * 0.6 + 30, rounded to 107, while 4 bytes give 68 and are raised to 70.
        for (const PhoneChoice& c : row.choices) m = std::max(m, c.text.size());
        const float fm = static_cast<float>(m);
        const float bw = l.tall ? std::max(nearest(fm * (f - 2) * 0.6f + 30), 70.0f) : std::max(nearest(fm * (f - 2) * 0.6f + 22), 58.0f);
        // Limited by the row height so that squeezed rows don't let their boxes touch.
        const float ch = std::min(r - 5, nearest(0.8f * B));
        const float nc = static_cast<float>(row.choices.size());
        // The group is aligned to the right edge; the extra 2 leaves a one-pixel rim on both sides
        // of the cells.
        const float gx = b - nc * bw - 2, gy = yi + (r - ch) / 2;
        const engine::Entity back = p.fill(s.rect(gx, gy, nc * bw + 2, ch + 2), engine::Color::linear_rgba(0, 0, 0, 0.549f), 34);
        s.round(back, 7);
        s.outline(back, engine::Color::linear_rgba(0.431f, 0.353f, 0.188f, 1));
        for (std::size_t j = 0; j < row.choices.size(); ++j) {
          const PhoneChoice& c = row.choices[j];
          const float cx = gx + 1 + static_cast<float>(j) * bw;
          const engine::Entity cell = click_fill(p, s.rect(cx, gy + 1, bw, ch), c.selected ? kSelected : engine::colors::transparent,
                                                 35, {c.click, c.payload, 0});
          // Only corners at the ends of the group are rounded, so a middle cell stays square and a
          // lone one is round all over. The radius of 6 is the backing's 7 less its one-pixel rim.
          if (c.selected) {
            const engine::Val round = engine::Val::px(6), square = engine::Val::px(0);
            const bool first = j == 0, last = j + 1 == row.choices.size();
            p.commands.entity(cell).insert(engine::BorderRadius{first ? round : square, last ? round : square,
                                                                last ? round : square, first ? round : square});
          } else if (j > 0) {
            p.fill(s.rect(cx, gy + 1, 1, ch), engine::Color::linear_rgba(0.235f, 0.2f, 0.125f, 1), 35);
          }
          const engine::Color colour = c.selected ? engine::colors::black : kGold;
          const engine::Entity label =
              s.text(c.text, cx, gy + 1 + (ch - 1.3f * (f - 2)) / 2, bw, colour, ui::Justify::Centre, f - 2, bold);
          p.commands.entity(label).insert(LabelOf{cell, colour});
        }
        break;
      }
      case PhoneOptionRow::Kind::Slider: {
        const float S = nearest(0.62f * B), V = nearest(3 * f), w = l.slider_width;
        const float tx = b - V - w - 6, ty = yi + (r - S) / 2;
        p.image_part("newui_option_volume01.OZT", s.rect(tx, ty, w, S), {0, 0, 124, 16}, 33);
        // Bar and text show the volume to the nearest ten, not the stored value: 44 shows as 40 %,
        // 45 as 50 %, and 4 or less draws no filled part.
        const int tens = (row.percent + 5) / 10;
        if (tens > 0)
          p.image_part("newui_option_volume02.OZT", s.rect(tx, ty, w * static_cast<float>(tens) / 10, S),
                       {0, 0, 12.4f * static_cast<float>(tens), 16}, 34);
        s.text(std::to_string(tens * 10) + "%", b - V, ci - 0.6f * f, V, kGold, ui::Justify::Right, f, bold);
        // The click area spans the full row height and reaches 6 pixels past both ends of the bar,
        // so the extreme values are easy to hit.
        click_fill(p, s.rect(b - V - w - 12, yi, w + 12, r), engine::colors::transparent, 36, {row.click, 0, 0});
        break;
      }
    }
  }

  // Close hangs over the panel's lower edge by exactly the layout's bottom gap. Tall: height 57,
  // of which 35 lie inside and 22 below. Low: 44, with 27 inside and 17 below. A change to the
  // close scale or to 0.62 needs a new gap.
  const float cw = nearest(54 * l.close_scale), chh = nearest(30 * l.close_scale);
  const engine::Entity close = click_art(p, "newui_button_close.OZT",
                                         s.rect(std::floor(X + (W - cw) / 2), T + H - nearest(0.62f * chh), cw, chh),
                                         {0, 0, 54, 30}, 34, {click::kCloseOptions, 0, 0});
  // The frame size is in the art's own pixels, like the source rectangle, not in the enlarged size
  // on screen.
  p.commands.entity(close).insert(ui::Frames{54, 30});
  constexpr const char* kNames[] = {"Game", "Display", "Chat", "Sound"};
  ORV_LOG(info, kLog, "menu: Options {} tab on a {} ({}x{} at {},{}, rows {})", kNames[tab], v.tablet ? "tablet" : "phone", W,
          H, X, T, r);
}

}  // namespace orv::menu_ui
