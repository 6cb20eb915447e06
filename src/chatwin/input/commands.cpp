/*
 * Opens, closes and redirects the chat window in answer to Social events, and in the phone layout
 * puts it away on a tap beside it. chat_window_commands handles the events in the order they are
 * read and works through ui::Panes and ChatWin. tap_outside_chat is a row of guards, and only a
 * tap that passes them all is used up and closes the pane. covered_now gives it the key areas that
 * do not count as outside.
 */
#include "chatwin/input/commands.hpp"

#include "canvas/canvas.hpp"
#include "chat/covered_areas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "chatwin/views.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"

#include <vector>

namespace orv::chatwin {

chat::CoveredRects covered_now(engine::World& world, const ui::WindowMetrics& metrics) {
  chat::CoverInputs cover;
  cover.panes = world.get_resource<ui::Panes>();
  cover.pet_panel = hud::pet_panel_bottom();
  return chat::covered_rects(metrics, ui::placement_env(), cover);
}

void chat_window_commands(engine::World& world) {
  std::vector<ui::Social> socials;
  // The events are copied first because handling them needs mutable access to the same world. The
  // Friend and Party actions are not handled here.
  for (const ui::Social& s : world.read<ui::Social>())
    if (s.action == ui::SocialAction::Chat || s.action == ui::SocialAction::Thread || s.action == ui::SocialAction::Whisper)
      socials.push_back(s);
  if (socials.empty()) return;
  const bool phone = shell::switch_present("ORV_PHONE");
  const Place place = world.get_resource<Place>() ? world.resource<Place>() : Place{};
  for (const ui::Social& s : socials) {
    ui::Panes& panes = world.resource_mut<ui::Panes>();
    ChatWin& win = world.resource_mut<ChatWin>();
    switch (s.action) {
      case ui::SocialAction::Whisper:
      case ui::SocialAction::Thread:
        open_whisper_thread(win, s.target);
        // Thread differs from Whisper only in asking for the keyboard. grant_line_on_request drops
        // that request if the pane is not open, so the pane is opened in the same step.
        if (s.action == ui::SocialAction::Thread) win.focus_line = true;
        if (!panes.is_open(kPane)) open_chat_window(panes, place);
        break;
      default:
        if (panes.is_open(kPane)) {
          if (phone && upright::chat_view_on()) {
            ORV_LOG(info, kLog, "chat: stays (the upright chat view: only its X leaves)");
          } else {
            panes.close(kPane);
            ORV_LOG(info, kLog, "chat: window closed");
          }
          break;
        }
        open_chat_window(panes, place);
        if (!phone) break;
        // On the phone, a thread or a global channel's view is kept as it is. From any other view
        // the sheet moves to the view of channel 3, if there is one.
        if (const ChatView* v = win.current_view()) {
          const auto c = v->single_channel();
          if (v->is_thread() || (c && is_global_channel(*c))) break;
        }
        if (auto chatting = find_channel_view(win, 3)) {
          select_view(win, *chatting);
          ORV_LOG(info, kLog, "chat: the sheet opens on #chatting");
        }
        break;
    }
  }
}

void tap_outside_chat(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  auto* mouse = world.get_resource_mut<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse || !mouse->just_pressed(engine::MouseButton::Left)) return;
  if (const auto* typing = world.get_resource<canvas::Typing>(); typing && typing->chat_typing) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const ChatWin& win = world.resource<ChatWin>();
  // A tap right after the sheet appears is ignored: shown at 10.0 s, a tap at 10.3 s leaves it
  // open, so the tap that opened it cannot also close it.
  if (now - win.shown_at < 0.4f) return;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics || upright::upright_on() || split_wanted(*metrics, split_setting(world))) return;
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  if (!rect || !metrics->pointer_physical) return;
  const auto at = ui::cursor_virtual_pos(*metrics, ui::placement_env());
  if (!at) return;
  if (at->x >= rect->x0 && at->x < rect->x1 && at->y >= rect->y0 && at->y < rect->y1) return;
  // The pane test above uses virtual coordinates, but the key areas are compared in physical
  // pixels divided by the scale factor: physical x 600 at scale 2 becomes 300. The two must not be
  // mixed.
  const float lx = metrics->pointer_physical->x / metrics->scale_factor, ly = metrics->pointer_physical->y / metrics->scale_factor;
  const chat::CoveredRects keys = covered_now(world, *metrics);
  for (const chat::CoveredRect& c : {keys.top_right, keys.chat_key, keys.fan_key})
    if (lx >= c.x0 && lx <= c.x1 && ly >= c.y0 && ly <= c.y1) return;
  ORV_LOG(info, kLog, "chat: a tap outside puts the chat and its keyboard away");
  // Cleared only after the last guard, so a tap this function ignores still reaches other code.
  // Dropping the focus takes the keyboard from whichever field had it.
  mouse->clear_just_pressed(engine::MouseButton::Left);
  world.resource_mut<ui::Panes>().close(kPane);
  world.resource_mut<ui::Fields>().focus.reset();
}

}  // namespace orv::chatwin
