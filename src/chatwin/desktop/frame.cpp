/*
 * Draws the chat window's frame, but only when the values it depends on differ from the FrameKey
 * kept in ChatWin. draw_chat_frame builds the new key from the pane's rectangle, the label width
 * and the opacity step, stores it, and then hands over to the desktop drawing or to the phone
 * sheet. A value that changes the picture but is not in the key would leave a stale frame on
 * screen. Controls get a picture from the painter and a separate hit box that carries their Hit.
 */
#include "chatwin/desktop/frame.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/phone/sheet_frame.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "phone/phone.hpp"
#include "upright_core/upright.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "shell/switches.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/widgets.hpp"

#include <algorithm>

namespace orv::chatwin {
namespace {

void draw_desktop_frame(ui::Painter& p, const canvas::Virt& pane, float label_w, float a) {
  const float x = pane.x0, y = pane.y0, w = pane.width(), h = pane.height();
  // B is the top of the input strip, 21 units above the bottom edge; a pane at y 50 and 340 high
  // has it at 369. The panels above end there.
  const float right = x + w, B = y + h - 21;
  const engine::Color black = engine::Color::srgb_u8(0, 0, 0).with_alpha(a);
  ui::draw_window_frame(p, {x, y, w, h}, i18n::tr("chatwin.chat"), 3, false, a);
  // Both spots are transparent buttons that carry the same Close for this pane.
  for (float cx : {right - 27, right - 16}) {
    const engine::Entity spot = p.fill({cx, y + 8, 9, 9}, engine::colors::transparent, 8);
    p.commands.entity(spot).insert(engine::Button{}, ui::Close{kPane});
  }
  const ui::Rect t{right - 38, y + 8, 9, 9};
  p.image_part("win_size.OZJ", t, {0, 0, 9, 9}, 7);
  p.fill({t.x + 2, t.y + 2, 5, 5}, kBlack, 8);
  // The stripe follows the opacity but stays visible at the lowest step: 0.25 gives an alpha of
  // 0.475.
  p.fill({t.x + 2, t.y + 2, 2, 5}, engine::Color::srgb_u8(230, 220, 200).with_alpha(0.3f + 0.7f * a), 9);
  hit_box(p, t, hit(HitKind::Transparency), -1);
  draw_tip(p, t, i18n::tr("chatwin.transparency"), hit(HitKind::Transparency));
  const ui::Rect s{right - 49, y + 8, 9, 9};
  p.image_part("win_size.OZJ", s, {0, 0, 9, 9}, 7);
  p.fill({s.x + 1.5f, s.y + 1.5f, 6, 6}, kText, 8);
  p.fill({s.x + 3.5f, s.y + 3.5f, 2, 2}, kBlack, 9);
  hit_box(p, s, hit(HitKind::Settings), -1);
  draw_tip(p, s, i18n::tr("chatwin.settings"), hit(HitKind::Settings));
  hit_box(p, {x, y, w, h}, hit(HitKind::Inert), -2);  // under every spot of the window
  p.fill({x + 5, y + 21, 104, B - (y + 21)}, black, 4);
  p.fill({x + 109, y + 21, 1, B - (y + 21)}, kRule, 5);
  p.fill({x + 110, y + 21, w - 115, 15}, black, 4);
  p.fill({x + 110, y + 36, w - 115, 1}, kRule, 5);
  p.fill({x + 110, y + 37, w - 115, B - (y + 37)}, black, 4);
  // The magnifier's glass is a light square with a smaller black one on top at z 6; the turned bar
  // is its handle.
  p.fill({x + 113, y + 24, 7, 7}, kText, 5);
  p.fill({x + 114.5f, y + 25.5f, 4, 4}, kBlack, 6);
  turned_bar(p, x + 120, y + 31.75f, 4, 1.5f, 45.0f, kText, 5);
  // The field runs from x + 124 to 77 units short of the right edge, so at a pane width of 300 it
  // is 99 wide.
  const engine::Entity find = p.field_box(kFindField, {x + 124, y + 24.18f, w - 201, 12}, 30, false, 6);
  p.commands.entity(find).insert(canvas::FontScale{0.8f});
  p.fill({x + 5, B, w - 10, 1}, kRule, 5);
  p.fill({x + 5, B + 1, w - 10, 15}, black, 4);
  // The input line starts after the send-target label, so a changed label width moves it; that is
  // why label_w is part of the key. It ends 4 units before the Send button. With the widest label,
  // 130, in a pane 300 wide, 108 units remain.
  const float L = x + 11 + label_w;
  const engine::Entity line = p.field_box(kLineField, {L, B + 3, right - 51 - L, 12}, 90, false, 6);
  p.commands.entity(line).insert(canvas::FontScale{0.8f}, phone::Line{});
  ui::draw_win_button(p, i18n::tr("chatwin.send"), {right - 47, B + 2, 41, 13}, 3);
  hit_box(p, {right - 47, B + 2, 41, 13}, hit(HitKind::Send), -2);
}

}  // namespace

float target_label_width(const ChatWin& win) {
  // A text 30 wide would give 44 and is raised to 52; one 150 wide would give 164 and is cut to
  // 130, which keeps room for the input line.
  return std::clamp(small_width(target_label(view_post_target(win))) + 14.0f, 52.0f, 130.0f);
}

void draw_tip(ui::Painter& p, ui::Rect anchor, std::string_view text, const Hit& value) {
  const float w = small_width(text) + 10.0f;
  // The pill is centred under the anchor: an anchor 9 wide at x 100 with a pill 50 wide starts it
  // at 79.5.
  const ui::Rect pill{anchor.x + anchor.w / 2 - w / 2, anchor.y + 12, w, 12};
  const engine::Entity back = p.fill(pill, engine::Color::srgba_u8(0, 0, 0, 200), 14);
  const engine::Entity label =
      small_text(p, std::string(text), {pill.x, pill.y + 1, w}, engine::Color::srgb_u8(255, 255, 255), 16, ui::Justify::Centre);
  // Pill and label are separate entities, so each gets the tag and starts hidden.
  for (engine::Entity e : {back, label}) p.commands.entity(e).insert(TipFor{value}, engine::Visibility::Hidden);
}

void draw_chat_frame(engine::World& world) {
  const bool phone = shell::switch_present("ORV_PHONE");
  const ChatWin& win = world.resource<ChatWin>();
  const float P = phone ? phone_units_per_pixel(world) : 0.0f;
  // The phone has no desktop label, so this slot of the key carries the units per pixel instead,
  // plus 1000 while upright is on. A change of either then changes the key and redraws the sheet:
  // 0.5 becomes 1000.5.
  const float label_w = phone ? P + (upright::upright_on() ? 1000.0f : 0.0f) : target_label_width(win);
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  const Place* place = world.get_resource<Place>();
  const std::uint8_t step = phone ? 0 : place ? place->opacity_step : 0;
  // Without a rectangle the painter is begun once with nothing drawn, and the cleared flag makes
  // later runs return early. The flag also makes the key differ when the pane comes back, so the
  // frame is redrawn even at the same place and size.
  if (!rect) {
    if (!win.frame_key.drawn) return;
    world.resource_mut<ChatWin>().frame_key.drawn = false;
    ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
    return;
  }
  const FrameKey next{true, {rect->x0, rect->y0, rect->x1, rect->y1}, label_w, step, phone ? 60u : 0u};
  if (win.frame_key == next) return;
  world.resource_mut<ChatWin>().frame_key = next;
  // Counts the redraws for the log lines below; a number that climbs while nothing changes means
  // some part of the key is unstable.
  std::uint32_t& draws = world.local<std::uint32_t>();
  ++draws;
  if (phone) {
    ORV_LOG(info, kLog, "chat: sheet frame drawn #{} at {:.0f},{:.0f} {:.0f}x{:.0f}, {:.2f} units a px", draws, rect->x0, rect->y0,
            rect->width(), rect->height(), P);
    const auto* bold = world.get_resource<canvas::BoldFont>();
    ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
    draw_sheet_frame(p, *rect, P, upright::upright_on(), bold ? bold->font : engine::text::kDefaultFont);
    return;
  }
  const float a = opacity_of(step);
  ORV_LOG(info, kLog, "chat: frame drawn #{} at {:.0f},{:.0f} {:.0f}x{:.0f}, opacity {:.0f}%", draws, rect->x0, rect->y0,
          rect->width(), rect->height(), 100.0f * a);
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, kPane);
  draw_desktop_frame(p, *rect, label_w, a);
}

}  // namespace orv::chatwin
