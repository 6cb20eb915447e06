/*
 * Works out where the phone sheet sits and keeps the pane, the input row's lift and the turn wait
 * in step with that. place_chat_sheet reads the keyboard, the typing focus and the window, takes
 * its geometry from split_wanted and sheet_rect, and writes the outcome to ChatWin and Panes. The
 * lift is the difference between two sheet_rect heights, without and with a keyboard, so pane and
 * row follow one formula. The geometry helpers keep no state; what has to last from one run to the
 * next sits in ChatWin and in the local Logged.
 */
#include "chatwin/phone/sheet_place.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "menu/menu_options.hpp"
#include "phone/phone.hpp"
#include "safe/safe_area.hpp"
#include "shell/switches.hpp"
#include "touch_core/touch.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::chatwin {
namespace {

// Minimum and maximum that keep the other operand when one is not a number.
float mn(float a, float b) { return std::fmin(a, b); }
float mx(float a, float b) { return std::fmax(a, b); }
// A v that is not a number comes out as lo, and hi wins should it lie below lo.
float clampf(float v, float lo, float hi) { return mn(mx(v, lo), hi); }

// The last placement, kept between runs so that the log line appears on a change and not on every
// run.
struct Logged {
  float w = 0, h = 0, s = 0, ox = 0, oy = 0;
  std::uint32_t keys = 0;
  bool open = false, split = false, upright = false;
  friend bool operator==(const Logged&, const Logged&) = default;
};

}  // namespace

std::uint8_t split_setting(const engine::World& world) {
  const auto* menu = world.get_resource<menu::MenuOptions>();
  return menu ? menu->chat_split : 2;
}

float top_view_aspect() { return upright::upright_wide() ? 0.75f : 0.5625f; }

// A 400 wide window gives 225, or 300 with the wide aspect; a window lower than that caps it.
float top_view_height(const ui::WindowMetrics& window) {
  return mn(std::round(top_view_aspect() * window.width()), window.height());
}

// 1200 gives 360; 500 is first raised to 300 and then held to half the window, 250.
float split_column_width_for(float width) { return mn(clampf(0.3f * width, 300.0f, 440.0f), 0.5f * width); }

// Works in window pixels, takes off the canvas origin (fit.x, fit.y) and divides by the canvas
// scale at the end. A keyboard moves only the bottom edge B; x, y and width do not depend on it,
// which lets the caller compare heights alone.
SheetRect sheet_rect(const ui::WindowMetrics& window, bool split, float kb) {
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(window, env);
  const safe::Insets raw = safe::raw_insets();
  const float top = safe::safe_insets().top;
  const float side = mx(raw.left, raw.right);
  const float W = window.width(), H = window.height();
  SheetRect r;
  if (upright::upright_on()) {
    const float g = upright::upright_scale();
    const float L = top_view_height(window);
    // Keyboard and bottom inset shrink by the upright scale before they meet H: a 300 px keyboard
    // at g = 2 takes 150 off.
    const float B = kb > 0.0f ? mx(H - kb / g, L + 150.0f / g) : H - raw.bottom / g;
    r = {-fit.x, L - top, W, B - L};
  } else if (split) {
    const float cw = split_column_width_for(W);
    const float x = W - side - cw;
    const ui::CanvasPlacement phone = ui::place_for_phone(window, env);
    const float base = touch::touch_active() && ui::usable_height(window, env) < 460.0f ? phone.y + 429.0f * phone.scale : H;
    float B = kb > 0.0f ? H - kb - 4.0f : mn(base, H - 4.0f);
    // The floor keeps the column 150 high when a tall keyboard would leave less, so B - top cannot
    // turn negative.
    B = mx(B, top + 150.0f);
    r = {x - fit.x, top - fit.y, cw, B - top};
  } else {
    const float left = mx(side + 4.0f, 64.0f);
    // With no side inset left is 64: an 800 wide window gives 336, a 1200 wide one stops at 420,
    // and a narrow one yields to the 12 px right margin.
    const float sw = mn(clampf(0.42f * W, 320.0f, 420.0f), W - left - 12.0f);
    const ui::CanvasPlacement phone = ui::place_for_phone(window, env);
    const float base = phone.y + 429.0f * phone.scale - 4.0f;
    const float t = top + 4.0f;
    float B = kb > 0.0f ? H - kb - 4.0f : mn(base, H - 4.0f);
    B = mx(B, t + 150.0f);
    r = {left - fit.x, t - fit.y, sw, B - t};
  }
  const float s = fit.scale;
  return {r.x / s, r.y / s, r.w / s, r.h / s};
}

bool split_wanted(const ui::WindowMetrics& window, std::uint8_t setting) {
  const float hh = upright::upright_on() ? top_view_height(window) : window.height();
  // 1024x768 counts as wide, 844x390 does not.
  const bool wide = mn(window.width(), hh) >= 600.0f;
  return setting == 2 ? wide : setting == 1;
}

float phone_units_per_pixel(engine::World& world) {
  const float s = ui::primary_canvas_fit(world).scale;
  return 1.0f / (s * upright::upright_scale());
}

void place_chat_sheet(engine::World& world) {
  const bool phone = shell::switch_present("ORV_PHONE");
  const auto metrics = ui::primary_window_metrics(world);
  const bool open = world.resource<ui::Panes>().is_open(kPane);
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const float delta = time ? time->delta_secs : 0.0f;
  ChatWin& win = world.resource_mut<ChatWin>();
  const float kb = safe::keyboard_height();
  // The last real height outlives the keyboard, so the lift below has a target before a rising
  // keyboard reports its height.
  if (kb > 0.0f) win.keyboard_seen = kb;
  const auto* typing = world.get_resource<canvas::Typing>();
  float l = 0.0f;
  const bool lifting = open && typing && typing->in_field && (!phone || phone::keyboard_shown());
  if (lifting) {
    // Set on the first lifting run only, so it marks the start of the lift until the lift ends.
    if (!win.lift_since) win.lift_since = now;
    l = kb > 0.0f ? kb : win.keyboard_seen > 0.0f ? win.keyboard_seen : kb;
  } else {
    win.lift_since.reset();
  }
  if (!open) {
    win.saved_open = false;
    win.editing_saved.reset();
    if (win.find_open) {
      win.find_open = false;
      world.resource_mut<ui::Fields>().texts.erase(ui::FieldKey(kPane, kFindField));
    }
  }
  bool split = false;
  const std::uint8_t setting = split_setting(world);
  if (phone && open && metrics) {
    // The column never stands in the upright layout, whatever the option says.
    split = split_wanted(*metrics, setting) && !upright::upright_on();
    safe::set_split_column_width(split ? split_column_width_for(metrics->width()) : 0.0f);
  } else {
    // Zero goes out whenever no column stands, so that the width of an earlier one does not
    // linger.
    safe::set_split_column_width(0.0f);
  }
  const float keys = std::round(l);
  float target = 0.0f;
  const float s = metrics ? ui::ui_canvas_fit(*metrics, ui::placement_env()).scale : 1.0f;
  // With top 0, H 400 and the base at the window's end the sheet runs from 4 to 396. A 200 px
  // keyboard lifts the row 200; a 300 px one only 242, because the 150 floor stops the sheet.
  if (phone && metrics) target = std::round((sheet_rect(*metrics, split, 0).h - sheet_rect(*metrics, split, keys).h) * s);
  // The step is capped at 0.05 s so one long frame does not throw the slide far ahead.
  const std::optional<float> v = phone::sheet_slide_offset(std::min(delta, 0.05f));
  if (v && (lifting || win.ride > 0.0f)) {
    const float at = phone && metrics ? std::round((sheet_rect(*metrics, split, 0).h - sheet_rect(*metrics, split, *v).h) * s) : 0.0f;
    const float before = win.ride;
    // Held between the last ride and the target, the row neither turns back nor overshoots: from
    // 120 towards 200, a reading of 90 stays at 120 and 230 stops at 200.
    win.ride = std::clamp(at, std::min(before, target), std::max(before, target));
    win.riding = true;
    ORV_LOG(debug, kLog, "chat: ride at {:.3f} s: keys {} px, row {} px of {}", now, *v, win.ride, target);
    if (!win.riding_logged) {
      win.riding_logged = true;
      ORV_LOG(info, kLog, "chat: the input row {} the keyboard's move ({} px now, {} px at its end)", "rides", before, target);
    }
  } else {
    win.riding = false;
    if (win.riding_logged) {
      win.riding_logged = false;
      ORV_LOG(info, kLog, "chat: the input row {} the keyboard's move ({} px now, {} px at its end)", "is done with", win.ride, target);
    }
  }
  if (target != win.lift) {
    ORV_LOG(info, kLog, "chat: the keyboard lifts the input row {} px (a {} px keyboard)", target, keys);
    // The saved messages close only when the lift starts from zero; a keyboard that merely changes
    // height leaves them open.
    if (target > 0.0f && win.lift == 0.0f && win.saved_open) win.saved_open = false;
    win.lift = target;
  }
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const bool upright_setting = menu ? menu->chat_upright : true;
  bool wait = false;
  if (phone && open && metrics) {
    const float hh = upright::upright_on() ? top_view_height(*metrics) : metrics->height();
    wait = mn(metrics->width(), hh) < 600.0f && setting != 1 && upright_setting && !upright::upright_on() && !split;
  }
  if (wait != win.waiting_turn) {
    win.waiting_turn = wait;
    // The show time starts afresh when the wait ends, since the sheet was not on view before.
    if (!wait) win.shown_at = now;
    ORV_LOG(info, kLog, "chat: {}", wait ? "the sheet waits for the screen to turn" : "the sheet shows");
  }
  // The state above is kept up without the phone layout too; only the pane's placement needs it
  // and a window.
  if (!phone || !metrics) return;
  // Equal means changed, as the stored flag is the inverse: open now and closed before, or the
  // reverse. Opening clears the current view's unread count.
  if (open == win.was_closed) {
    win.was_closed = !open;
    if (open && win.current < win.views.size()) win.views[win.current].unread = 0;
  }
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, ui::placement_env());
  Logged& logged = world.local<Logged>();
  const Logged next{metrics->width(), metrics->height(), fit.scale, fit.x, fit.y,
                    static_cast<std::uint32_t>(std::clamp(keys, 0.0f, 4294967040.0f)), open, split, upright::upright_on()};
  if (open) {
    // The keyboard is passed as 0 on purpose: the pane keeps its full height and only lift and
    // ride carry the keyboard.
    const SheetRect rect = sheet_rect(*metrics, split, 0);
    const auto now_rect = world.resource<ui::Panes>().rect_of(kPane);
    // Differences up to 0.01 are taken as rounding, so the pane is not opened again on every run.
    if (!now_rect || std::abs(now_rect->x0 - rect.x) > 0.01f || std::abs(now_rect->y0 - rect.y) > 0.01f ||
        std::abs(now_rect->x1 - (rect.x + rect.w)) > 0.01f || std::abs(now_rect->y1 - (rect.y + rect.h)) > 0.01f)
      world.resource_mut<ui::Panes>().open(kPane, rect.x, rect.y, rect.w, rect.h);
    if (!(logged.open && logged == next)) {
      // Only a fresh opening restarts the show time; a resize or a new keyboard height is just
      // logged.
      if (!logged.open) win.shown_at = now;
      const char* kind = upright::upright_on() ? "upright" : split ? "split column" : "sheet";
      const std::string kb_text = keys > 0.0f ? fmt::format(", over a keyboard {} high", keys) : std::string();
      ORV_LOG(info, kLog, "chat: {} at {},{} {}x{}{}", kind, rect.x, rect.y, rect.w, rect.h, kb_text);
    }
  }
  logged = next;
}

}  // namespace orv::chatwin
