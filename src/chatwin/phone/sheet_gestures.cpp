/*
 * Turns touches or the mouse into one gesture at a time and moves the sheet's scroll, pull and
 * swipe values by it, frame by frame. Each frame it first works out the sheet's place and scroll
 * limits, then reads the pointer, then starts, moves, holds or releases the gesture, and last runs
 * the animations for whatever the finger does not hold. That order matters, since hit tests use
 * the fresh layout and a release hands its speed to coast in the same frame. The results stay in
 * ChatWin, where move_chat_sheet and pin_chat_head read them.
 */
#include "chatwin/phone/sheet_gestures.hpp"

#include "chatwin/chat_win.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/phone/strip.hpp"
#include "chatwin/views.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "phone/phone.hpp"
#include "shell/switches.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::chatwin {
namespace {

// A press becomes a drag after 8 px, a still press counts as a hold after 0.45 s, and a finger
// unmoved for more than 0.08 s has lost its speed.
constexpr float kSlop = 8.0f, kHold = 0.45f, kRest = 0.08f;

// The sheet's place for this frame, in window pixels times the upright scale g: left edge X, top
// Y, width Wp, and R, the bottom of the lines where the typing row begins. The fields s, ox and oy
// are the canvas fit, kept so that anchor_of can go back to canvas units.
struct Frame {
  float X = 0, Y = 0, Wp = 0, R = 0, g = 1, s = 1, ox = 0, oy = 0;
};

// Lets a dragged position pass its ends with growing resistance: -240 becomes about -51. With no
// limit known yet, only the lower end resists.
float banded(float value, std::optional<float> limit) {
  if (value < 0.0f) return -rubber_band(-value);
  if (limit && value > *limit) return *limit + rubber_band(value - *limit);
  return value;
}

// Takes sx in strip coordinates, with the strip's scroll already added. Each chip is reached 4 px
// past either side, and where two reaches overlap the earlier chip wins.
std::optional<std::size_t> chip_at(const ChatWin& win, float sx) {
  const std::vector<Chip> chips = strip_chips(win);
  const std::vector<float> xs = chip_positions(chips, win.current);
  for (std::size_t i = 0; i < chips.size(); ++i)
    if (xs[i] - 4.0f <= sx && sx < xs[i] + chip_width(chips[i], chips[i].view == win.current) + 4.0f) return i;
  return std::nullopt;
}

// The chip after (dir < 0) or before (dir > 0) the current view's chip, as a view index.
std::optional<std::size_t> neighbour(const ChatWin& win, float dir) {
  const std::vector<Chip> chips = strip_chips(win);
  for (std::size_t i = 0; i < chips.size(); ++i) {
    if (chips[i].view != win.current) continue;
    // A finger moving left brings in the view on the right; at either end of the strip there is no
    // neighbour and the swipe only stretches.
    if (dir < 0 && i + 1 < chips.size()) return chips[i + 1].view;
    if (dir > 0 && i > 0) return chips[i - 1].view;
    return std::nullopt;
  }
  return std::nullopt;
}

// Name areas are stored with y counted upward from the bottom of the content, so the pointer is
// turned over first: with R 700, a press at 600 and a scroll of 50, py is 150. The result points
// into win.name_areas and is good only until that list changes.
const NameArea* name_at(const ChatWin& win, const Frame& f, Point p) {
  const float px = p.x - f.X, py = f.R - p.y + win.scroll;
  for (const NameArea& a : win.name_areas)
    if (a.x <= px && px < a.x + a.w && a.y <= py && py < a.y + a.h) return &a;
  return nullptr;
}

// Undoes the scaling that built Frame: with g 2, s 0.5 and ox 10, an x of 100 becomes (50 - 10) /
// 0.5 = 80 canvas units.
Point anchor_of(const NameArea& a, const ChatWin& win, const Frame& f) {
  const float x = f.X + a.x, y = f.R - a.y + win.scroll;
  return {(x / f.g - f.ox) / f.s, (y / f.g - f.oy) / f.s};
}

void open_menu(ChatWin& win, const NameArea& a, const Frame& f) {
  win.name_menu = a.name;
  win.name_menu_at = anchor_of(a, win, f);
  win.dirty = true;
}

}  // namespace

// Starts at a third of the finger's movement and never passes 80 px: 240 px over gives about 51.
float rubber_band(float over) { return 80.0f * (1.0f - std::exp(-over / 240.0f)); }

// The steps are exponentials of dt, so the motion takes about the same time at any frame rate.
void coast(float& pos, float& speed, std::optional<float>& target, bool has_limit, float limit, float dt) {
  if (target) {
    // At 60 frames a second this covers about a fifth of the remaining way each frame; inside half
    // a pixel it snaps and drops the target, or it would creep on without end.
    pos += (1.0f - std::exp(-14.0f * dt)) * (*target - pos);
    speed = 0.0f;
    if (std::abs(*target - pos) < 0.5f) {
      pos = *target;
      target.reset();
    }
    return;
  }
  // A fling travels roughly a quarter of its starting speed: 1200 px/s runs on for about 300 px.
  pos += dt * speed;
  speed *= std::exp(-4.0f * dt);
  const float lim = has_limit ? limit : std::numeric_limits<float>::max();
  const float c = std::clamp(pos, 0.0f, lim);
  // Past an end the position is drawn back while the speed is braked much harder, so a fling
  // overshoots a little and returns.
  if (pos != c) {
    pos += (1.0f - std::exp(-16.0f * dt)) * (c - pos);
    speed *= std::exp(-12.0f * dt);
    if (std::abs(c - pos) < 0.5f) pos = c;
  }
  if (std::abs(speed) < 4.0f) speed = 0.0f;
}

// Needs the chat pane open; all thresholds below are in the g-scaled pixels of Frame.
void chat_sheet_gestures(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  // With the pane gone, a half-done gesture, closing or swipe is dropped, so it cannot carry on
  // when the sheet next opens. Phase 255 means no gesture.
  if (!rect) {
    ChatWin& win = world.resource_mut<ChatWin>();
    win.gesture.phase = 255;
    win.closing.reset();
    win.swipe.reset();
    return;
  }
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  // A long frame counts as 0.1 s at most, which keeps the animations from jumping after a stall.
  const float dt = time ? std::min(time->delta_secs, 0.1f) : 0.0f;
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, ui::placement_env());
  Frame f;
  f.g = upright::upright_scale();
  f.s = fit.scale;
  f.ox = fit.x;
  f.oy = upright::upright_on() ? 0.0f : fit.y;
  ChatWin& win = world.resource_mut<ChatWin>();
  f.X = (rect->x0 * f.s + f.ox) * f.g;
  f.Y = (rect->y0 * f.s + f.oy) * f.g;
  f.Wp = rect->width() * f.s * f.g;
  const float Yb = f.Y + rect->height() * f.s * f.g;
  // The lines end above the 64 px typing row and give way as it rides up: a bottom of 800 with a
  // ride of 300 and g 1 puts R at 436.
  f.R = Yb - 64.0f - f.g * win.ride;
  const float Hl = std::max(f.R - (f.Y + 56.0f), 0.0f);
  win.lines_height = Hl;

  // 1. Layout numbers.
  if (win.content_height) win.scroll_limit = std::max((win.thread_header_shown ? 52.0f : 0.0f) + *win.content_height - Hl, 0.0f);
  const std::vector<Chip> chips = strip_chips(win);
  const std::vector<float> xs = chip_positions(chips, win.current);
  // The strip shows in the width less the 100 px of the two header buttons, and keeps 12 px free
  // after its last chip.
  win.chips_limit = chips.empty() ? 0.0f : std::max(xs.back() + chip_width(chips.back(), chips.back().view == win.current) + 12.0f - (f.Wp - 100.0f), 0.0f);
  // A one-time request to bring the current chip into sight with 24 px around it, moving no
  // further than needed: a chip at 400, 80 wide, on a 400 px sheet gives 504 - 300 = 204, if the
  // limit allows it.
  if (win.show_current_tab) {
    win.show_current_tab = false;
    for (std::size_t i = 0; i < chips.size(); ++i) {
      if (chips[i].view != win.current) continue;
      const float x = xs[i], w = chip_width(chips[i], true);
      float t = win.chips_scroll;
      if (win.chips_scroll > x - 24.0f) t = x - 24.0f;
      else if (x + w + 24.0f - win.chips_scroll > f.Wp - 100.0f) t = x + w + 24.0f - (f.Wp - 100.0f);
      t = std::min(win.chips_limit, std::max(t, 0.0f));
      if (std::abs(t - win.chips_scroll) > 0.5f) win.chips_to = t;
    }
  }

  // 2. The pointer.
  const auto* touches = world.get_resource<engine::Touches>();
  const bool touch_now = touches && !touches->active.empty();
  std::optional<Point> point;
  bool started = false, held = false, released = false;
  // Once a touch has been seen, the mouse branch is never taken again. On the frame the finger
  // lifts there is no active touch, so the last position stands in for it and pointer_was is
  // cleared, which makes the release last one frame.
  if (touch_now || win.pointer_was || win.touch_seen) {
    if (touch_now) point = Point{touches->active.front().position.x * f.g, touches->active.front().position.y * f.g};
    else point = win.pointer_was;
    win.touch_seen = win.touch_seen || touch_now;
    started = touch_now && !win.pointer_was;
    held = touch_now;
    released = !touch_now && win.pointer_was.has_value();
    win.pointer_was = touch_now ? point : std::nullopt;
  } else {
    const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
    if (metrics->pointer_physical)
      point = Point{metrics->pointer_physical->x / metrics->scale_factor * f.g, metrics->pointer_physical->y / metrics->scale_factor * f.g};
    started = mouse && mouse->just_pressed(engine::MouseButton::Left);
    held = mouse && mouse->pressed(engine::MouseButton::Left);
    // Taken from the button's state and not from a release event, so a gesture still ends if that
    // event was missed.
    released = win.gesture.active() && !held;
  }

  // 3. Start.
  if (started && point && !win.name_menu && !win.closing && !win.swipe) {
    const Point p = *point;
    std::optional<std::uint8_t> region;
    // Each self_defence entry, up to two, takes 24 px at the top of the lines, where no drag
    // starts.
    const float top_band = 24.0f * static_cast<float>(std::min<std::size_t>(win.self_defence.size(), 2));
    // Region 0 is the chip strip, 1 the lines, 2 the typing row. An open search shuts off the
    // strip and the open saved tray shuts off the lines.
    if (!win.find_open && p.x >= f.X && p.x < f.X + f.Wp - 100.0f && p.y >= f.Y && p.y < f.Y + 56.0f) region = 0;
    else if (!win.saved_open && p.x >= f.X && p.x < f.X + f.Wp && p.y >= f.Y + 56.0f + top_band && p.y < f.R) region = 1;
    else if (p.x >= f.X && p.x < f.X + f.Wp && p.y >= f.R && p.y < f.R + 64.0f) region = 2;
    if (region) {
      if (*region == 0) {
        // A finger on a moving strip stops it at once; the lines do the same below.
        win.chips_speed = 0.0f;
        win.chips_to.reset();
        const auto chip = chip_at(win, p.x - f.X + win.chips_scroll);
        win.chip_pressed = chip ? std::optional<std::size_t>(chips[*chip].view) : std::nullopt;
        win.strip_dirty = true;
      } else if (*region == 1) {
        win.scroll_speed = 0.0f;
        win.scroll_to.reset();
      }
      // The scroll at the press is kept, and later moves are added to it, so the content stays
      // under the finger. Phase 2 means not yet decided between tap and drag.
      win.gesture = Gesture{p, p, {}, now, now, *region == 0 ? win.chips_scroll : win.scroll, *region, 2};
    }
  }

  // 4. Move.
  Gesture& g = win.gesture;
  if (g.active() && held && point) {
    const Point p = *point;
    const float dx = p.x - g.start.x, dy = p.y - g.start.y;
    // The direction is settled once, on leaving the slop, and holds until release: 1 is sideways,
    // 0 up or down, with a tie going to up or down.
    if (g.phase == 2 && std::hypot(dx, dy) > kSlop) {
      if (win.chip_pressed) win.strip_dirty = true;
      win.chip_pressed.reset();
      g.phase = std::abs(dx) > std::abs(dy) ? 1 : 0;
    }
    // Blends 70% of the newest speed with 30% of the old to smooth out jitter: 12 px in 0.016 s
    // from rest gives 525 px/s. last_time moves only when the pointer does, which is how the rest
    // check below can see a pause.
    if (now > g.last_time && (p.x != g.last.x || p.y != g.last.y)) {
      const float step = now - g.last_time;
      g.velocity = {(p.x - g.last.x) / step * 0.7f + g.velocity.x * 0.3f, (p.y - g.last.y) / step * 0.7f + g.velocity.y * 0.3f};
      g.last = p;
      g.last_time = now;
    } else if (now - g.last_time > kRest) {
      g.velocity = {};
    }
    // Scroll 0 is the newest end, so pulling down raises it and reads back.
    if (g.region == 1 && g.phase == 0) win.scroll = banded(g.start_scroll + dy, win.scroll_limit);
    if ((g.region == 1 || g.region == 2) && g.phase == 1)
      win.swipe_offset = neighbour(win, dx) ? dx : (dx < 0 ? -1.0f : 1.0f) * 40.0f * (1.0f - std::exp(-std::abs(dx) / 240.0f));
    if (g.region == 0 && g.phase == 0) win.pull = std::max(dy, 0.0f);
    if (g.region == 0 && g.phase == 1) win.chips_scroll = banded(g.start_scroll - dx, win.chips_limit);
  }

  // 5. Hold.
  if (g.active() && g.phase == 2 && g.region == 1 && !win.name_menu && now - g.start_time > kHold) {
    if (const NameArea* a = name_at(win, f, g.start)) {
      const std::string name = a->name;
      open_menu(win, *a, f);
      ORV_LOG(info, kLog, "chat: held on {}'s message: name menu", name);
      g.phase = 255;
    }
  }

  // 6. Release.
  if (g.active() && released) {
    // The phase is copied and the gesture ended first, because the animation steps below ask
    // g.active() in this same frame and must find the finger gone.
    const std::uint8_t phase = g.phase;
    g.phase = 255;
    // A finger that paused before lifting does not fling.
    if (now - g.last_time > kRest) g.velocity = {};
    if (win.chip_pressed) win.strip_dirty = true;
    win.chip_pressed.reset();
    const Point p = g.last;
    ui::Fields& fields = world.resource_mut<ui::Fields>();
    if (g.region == 1 && phase == 2) {
      if (const NameArea* a = name_at(win, f, p)) {
        // Copied, since the calls below may change win, which owns the area that a points into.
        const std::string name = a->name;
        const ChatView* v = win.current_view();
        if (v && v->is_thread()) {
          ORV_LOG(info, kLog, "chat: name menu on {}", name);
          open_menu(win, *a, f);
        } else {
          ORV_LOG(info, kLog, "chat: tapped {0}'s message: whisper to {0}", name);
          open_whisper_thread(win, name);
          fields.focus = ui::FieldKey(kPane, kLineField);
          phone::request_keyboard_up("a name tapped: its whisper");
        }
      } else if (fields.has_keyboard(kPane, kLineField)) {
        fields.focus.reset();
        phone::request_keyboard_down("a tap on the lines");
      }
    } else if (g.region == 1 && phase == 0) {
      // Caps a jerky last move, so one odd sample cannot throw the lines far away.
      win.scroll_speed = std::clamp(g.velocity.y, -6000.0f, 6000.0f);
      ORV_LOG(info, kLog, "chat: lines read back {} px, coasting {} px/s", win.scroll, win.scroll_speed);
    } else if ((g.region == 1 || g.region == 2) && phase == 1) {
      const float o = win.swipe_offset;
      const auto target = neighbour(win, o < 0.0f ? -1.0f : 1.0f);
      const float vx = g.velocity.x;
      // A swipe counts past 28% of the width (112 px on a 400 px sheet), or as a flick over 600
      // px/s in the direction already dragged.
      if (target && (std::abs(o) > 0.28f * std::max(f.Wp, 1.0f) || (std::abs(vx) > 600.0f && (vx < 0.0f) == (o < 0.0f)))) {
        // The view does not change yet: the old one slides out for 0.12 s first.
        win.swipe = Swipe{now, o < 0.0f ? 1.0f : -1.0f, *target};
        ORV_LOG(info, kLog, "chat: swiped to {} ({} px, {} px/s)", win.views[*target].label, o, vx);
      } else {
        ORV_LOG(info, kLog, "chat: swipe let go at {} px: back", o);
      }
    } else if (g.region == 0 && phase == 2) {
      if (const auto chip = chip_at(win, p.x - f.X + win.chips_scroll)) {
        const std::size_t view = chips[*chip].view;
        if (view == win.current) {
          // On the current thread's chip the last 40 px close it; a tap elsewhere on that chip
          // does nothing.
          if (chips[*chip].thread && p.x - f.X + win.chips_scroll >= xs[*chip] + chip_width(chips[*chip], true) - 40.0f) {
            ORV_LOG(info, kLog, "chat: thread {} closed from its badge", chips[*chip].label);
            close_view(win, win.current);
          }
        } else {
          ORV_LOG(info, kLog, "chat: view {} (badge tapped)", chips[*chip].label);
          select_view(win, view);
          win.save_needed = true;
        }
      }
    } else if (g.region == 0 && phase == 1) {
      win.chips_speed = std::clamp(-g.velocity.x, -5000.0f, 5000.0f);
      ORV_LOG(info, kLog, "chat: badges slid to {} of {}, coasting {} px/s", win.chips_scroll, win.chips_limit, win.chips_speed);
    } else if (g.region == 0 && phase == 0) {
      // Either a pull of more than 96 px or a quick flick down is enough; otherwise the pull fades
      // away below.
      if (win.pull > 96.0f || g.velocity.y > 700.0f) {
        if (upright::chat_view_on()) {
          ORV_LOG(info, kLog, "chat: pulled down {} px: stays (the upright chat view: only its X leaves)", win.pull);
        } else {
          ORV_LOG(info, kLog, "chat: pulled down {} px: closing", win.pull);
          win.closing = now;
        }
      }
    }
  }

  // 8. Animations.
  if (win.swipe && now - win.swipe->start > 0.12f) {
    const Swipe sw = *win.swipe;
    win.swipe.reset();
    select_view(win, sw.target);
    win.save_needed = true;
    win.view_slide = {std::nullopt, sw.direction, 0.6f * f.Wp};
  }
  float wheel = 0.0f;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) wheel += w.y;
  if (!win.touch_seen && wheel != 0.0f && point && point->x >= f.X && point->x < f.X + f.Wp && point->y >= f.Y + 56.0f && point->y < f.R) {
    // Steps add to a target still being approached, so two quick turns of the wheel go 132 px and
    // not 66.
    const float base = win.scroll_to.value_or(win.scroll) + (wheel > 0.0f ? 66.0f : -66.0f);
    win.scroll_to = std::min(win.scroll_limit.value_or(std::numeric_limits<float>::max()), std::max(base, 0.0f));
  }
  // What the finger drags must not coast, or the spring would pull it back from under the finger.
  const bool strip_sideways = g.active() && g.region == 0 && g.phase == 1;
  const bool lines_dragged = g.active() && g.region == 1 && g.phase == 0;
  if (!strip_sideways) coast(win.chips_scroll, win.chips_speed, win.chips_to, true, win.chips_limit, dt);
  if (!lines_dragged) coast(win.scroll, win.scroll_speed, win.scroll_to, win.scroll_limit.has_value(), win.scroll_limit.value_or(0.0f), dt);
  if (win.swipe) {
    const float t = std::clamp((now - win.swipe->start) / 0.12f, 0.0f, 1.0f), q = 1.0f - t;
    // The share of the gap that is closed grows to 1 at 0.12 s, so the offset ends exactly one
    // sheet width away.
    win.swipe_offset += (f.Wp * -win.swipe->direction - win.swipe_offset) * (1.0f - q * q * q);
  } else if (!(g.active() && (g.region == 1 || g.region == 2) && g.phase == 1)) {
    win.swipe_offset *= std::exp(-18.0f * dt);
    if (std::abs(win.swipe_offset) < 0.5f) win.swipe_offset = 0.0f;
  }
  if (!(g.active() && g.region == 0)) win.pull *= std::exp(-16.0f * dt);
  // ride eases toward lift except while win.riding is set.
  if (!win.riding) {
    win.ride += (1.0f - std::exp(-16.0f * dt)) * (win.lift - win.ride);
    if (std::abs(win.lift - win.ride) < 0.5f) win.ride = win.lift;
  }
  // A slide set up without a start time begins on this frame.
  if (!win.view_slide.start) win.view_slide.start = now;
  // Back at the newest line with the finger off, the unseen count is cleared.
  if (win.scroll < 1.0f && win.unseen > 0 && !g.active()) {
    win.unseen = 0;
    win.dirty = true;
  }
  // Lines are moved without a redraw until they are far from where they were drawn: 228 px for a
  // list 380 px high, and at least 192 px.
  if (std::abs(win.scroll - win.drawn_span[0]) > std::max(Hl, 320.0f) * 0.6f) win.dirty = true;

  // 9. Closing.
  if (win.closing && now - *win.closing >= 0.18f) {
    win.closing.reset();
    win.pull = 0.0f;
    world.resource_mut<ui::Panes>().close(kPane);
    ui::Fields& fields = world.resource_mut<ui::Fields>();
    // The keyboard is asked about before the focus is cleared below.
    if (fields.has_keyboard(kPane, kLineField)) phone::request_keyboard_down("the chat closed");
    fields.focus.reset();
    ORV_LOG(info, kLog, "chat: sheet closed");
  }
}

}  // namespace orv::chatwin
