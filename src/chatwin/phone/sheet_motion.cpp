/*
 * Places the sheet's drawn parts each frame from the values held in ChatWin, by shifting their
 * transforms in place of a redraw. move_chat_sheet adds up the entry, closing, pull, swipe and
 * typing row offsets and applies them by each part's Ride kind. pin_chat_head finds the sender
 * whose messages cross the top of the lines and shows that name and stamp there, using the
 * lines_height that chat_sheet_gestures stores.
 */
#include "chatwin/phone/sheet_motion.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "shell/switches.hpp"
#include "ui/components.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::chatwin {
namespace {

float cube(float v) { return v * v * v; }

// Keeps the transform's other fields, such as a bar's rotation, and writes only on a real change,
// so a sheet at rest causes no updates.
void translate(engine::World& world, engine::Entity e, float x, float y) {
  const engine::UiTransform* now = world.get<engine::UiTransform>(e);
  engine::UiTransform next = now ? *now : engine::UiTransform{};
  next.translation = {engine::Val::px(x), engine::Val::px(y)};
  if (!now || !(*now == next)) world.insert(e, next);
}

}  // namespace

// Offsets are summed in g-scaled pixels, as in the gesture code, and divided by g only when
// written.
void move_chat_sheet(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const ChatWin& win = world.resource<ChatWin>();
  const float g = upright::upright_scale();
  const float H = metrics->height();
  const float s = ui::ui_canvas_fit(*metrics, ui::placement_env()).scale;
  // Opening starts 32 px low and settles within 0.22 s; halfway through, 4 px are left.
  const float entry = 32.0f * cube(1.0f - std::clamp((now - win.shown_at) / 0.22f, 0.0f, 1.0f));
  // Closing speeds up as it goes: a quarter of the window height at half time, all of it at 0.18
  // s.
  const float out = win.closing ? H * g * std::pow(std::clamp((now - *win.closing) / 0.18f, 0.0f, 1.0f), 2.0f) : 0.0f;
  // While waiting_turn is set the sheet is held a full window height down, out of sight.
  const float Y = entry + out + win.pull + (win.waiting_turn ? H * g : 0.0f);
  float X = win.swipe_offset;
  if (win.view_slide.start) {
    const float u = std::clamp((now - *win.view_slide.start) / 0.22f, 0.0f, 1.0f);
    X += cube(1.0f - u) * win.view_slide.direction * win.view_slide.distance;
  }
  const auto px = [g](float v) { return std::round(v / g); };
  // Entities are gathered first and changed afterwards, since inserting components while a query
  // is being walked can upset it.
  std::vector<engine::Entity> parts;
  for (auto [e, part] : world.query<const ui::Part>(engine::Without<Ride>{}))
    if (upright::is_chat_view_part(part.pane) && part.pane != "chat_banner") parts.push_back(e);
  for (engine::Entity e : parts) translate(world, e, 0.0f, px(Y));
  struct Moved {
    engine::Entity e;
    Ride ride;
  };
  std::vector<Moved> rides;
  for (auto [e, ride] : world.query<const Ride>()) rides.push_back({e, ride});
  for (const Moved& m : rides) {
    switch (m.ride.kind) {
      case 0: translate(world, m.e, px(-win.chips_scroll), 0.0f); break;  // inside the strip's area, which drops with the sheet
      // The lines were laid out for the scroll in drawn_span[0], so only the difference since then
      // is applied.
      case 1: translate(world, m.e, px(X), px(Y + win.scroll - win.drawn_span[0])); break;
      case 2: translate(world, m.e, 0.0f, px(Y - win.ride * g)); break;
      case 3:
        translate(world, m.e, 0.0f, px(Y));
        // The panel's top follows the sheet while its bottom gives way to the raised row. The
        // height is always taken from the stored base, so the cuts do not add up over frames: base
        // 480, ride 100 and s 0.5 leave 280.
        if (const canvas::Virt* v = world.get<canvas::Virt>(m.e)) {
          canvas::Virt next = *v;
          next.y1 = v->y0 + std::max(m.ride.base - win.ride / s, 0.0f);
          if (std::abs(next.y1 - v->y1) > 0.01f) world.insert(m.e, next);
        }
        break;
      // Half the ride keeps a part in the middle of a list whose bottom edge has risen by the
      // whole ride.
      default: translate(world, m.e, px(X), px(Y - 0.5f * win.ride * g)); break;
    }
  }
}

// Does nothing until a draw has spawned Sticky parts.
void pin_chat_head(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  std::vector<std::pair<engine::Entity, std::uint8_t>> sticky;
  for (auto [e, st] : world.query<const Sticky>()) sticky.emplace_back(e, st.part);
  if (sticky.empty()) return;
  const ChatWin& win = world.resource<ChatWin>();
  std::optional<std::size_t> group;
  const float y = std::max(win.scroll, 0.0f) + win.lines_height - (win.thread_header_shown ? 52.0f : 0.0f) - 13.0f;
  // The first match is pinned. A group lets go 22 px before its lower end: one from 300 to 450 is
  // pinned between 322 and 450.
  for (std::size_t i = 0; i < win.sender_groups.size() && !group; ++i)
    if (win.sender_groups[i].bottom + 22.0f < y && y < win.sender_groups[i].top) group = i;
  // The parts a draw spawns start hidden with no head pinned, so an unchanged result has nothing to write.
  if (win.pinned_head == group) return;
  world.resource_mut<ChatWin>().pinned_head = group;
  const float g = upright::upright_scale();
  float x = 32.0f;
  const SenderGroup* head = group ? &win.sender_groups[*group] : nullptr;
  if (head) {
    ORV_LOG(info, kLog, "chat: pinned head {} {}", head->label, head->stamp);
    // The label's bold width plus 32 px puts the stamp just after the name: an advance sum of 3000
    // gives 43.3 + 32, about 75 px.
    x = static_cast<float>(canvas::advance_sum(head->label, canvas::WrapFont::Bold)) * 10.0f / 1000.0f * 13.0f / 9.0f + 24.0f + 8.0f;
  }
  for (auto [e, part] : sticky) {
    world.set_if_neq(e, head ? engine::Visibility::Inherited : engine::Visibility::Hidden);
    if (!head) {
      // With no head the stamp still goes back to its starting place of 32 px, hidden.
      if (part == 2) {
        engine::Node n = *world.get<engine::Node>(e);
        n.left = engine::Val::px(x / g);
        world.set_if_neq(e, n);
      }
      continue;
    }
    // Part 1 takes the sender's name and colour, part 2 the stamp; any other part is only shown or
    // hidden.
    if (part == 1) {
      world.set_if_neq(e, engine::Text{head->label});
      world.set_if_neq(e, engine::TextColor{head->colour});
    } else if (part == 2) {
      world.set_if_neq(e, engine::Text{head->stamp});
      engine::Node n = *world.get<engine::Node>(e);
      n.left = engine::Val::px(x / g);
      world.set_if_neq(e, n);
    }
  }
}

}  // namespace orv::chatwin
