/*
 * Decides each frame whether the inside of the chat window must be painted again, and if so hands
 * the work to the desktop list or the phone's line view. It keeps a record of what was last drawn,
 * compares it with the current pane, friends and name colours, and returns early when nothing
 * differs. Other systems ask for a repaint by setting the window's dirty flag, which is cleared
 * here.
 */
#include "chatwin/desktop/body.hpp"

#include "actors/names/marks.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/desktop_list.hpp"
#include "chatwin/phone/line_view.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/lines/search.hpp"
#include "engine/log/log.hpp"
#include "friends_core/messenger.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"

#include <array>
#include <utility>
#include <vector>

namespace orv::chatwin {
namespace {

// What the last pass saw, held as the system's local state, so it lasts from frame to frame.
struct Drawn {
  bool open = false;
  std::array<float, 4> rect{};
  std::vector<std::pair<std::string, bool>> friends;
  std::uint32_t draws = 0;
};

// Compares position by position, so a mere change of order counts as a change; of a friend's data
// just the name and online state matter.
bool same_friends(const std::vector<std::pair<std::string, bool>>& kept, const std::vector<friends::Friend>& now) {
  if (kept.size() != now.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (kept[i].first != now[i].name || kept[i].second != now[i].online()) return false;
  return true;
}

}  // namespace

void draw_chat_body(engine::World& world) {
  static const std::vector<friends::Friend> kNone;
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  const bool open = rect.has_value();
  const std::array<float, 4> r = open ? std::array<float, 4>{rect->x0, rect->y0, rect->x1, rect->y1} : std::array<float, 4>{};
  const auto* messenger = world.get_resource<friends::Messenger>();
  const std::vector<friends::Friend>& friends = messenger ? messenger->friend_list : kNone;
  const bool names_changed = world.resource_changed<actors::NameColors>();
  Drawn& drawn = world.local<Drawn>();
  // The rectangle is compared only while the window is open, since a closed one has none and r is
  // then all zeros.
  if (!world.resource<ChatWin>().dirty && open == drawn.open && (!open || r == drawn.rect) && same_friends(drawn.friends, friends) &&
      !names_changed)
    return;
  // Read before the record is overwritten, because the closing frame has to be told apart from a
  // window that was closed all along.
  const bool was_open = drawn.open;
  drawn.open = open;
  drawn.rect = r;
  drawn.friends.clear();
  for (const friends::Friend& f : friends) drawn.friends.emplace_back(f.name, f.online());
  ChatWin& win = world.resource_mut<ChatWin>();
  // Cleared even while the window is closed; nothing is lost, since opening it differs from
  // drawn.open and forces a repaint.
  win.dirty = false;
  if (!open && !was_open) return;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  // The painter begins before the check for a closed window, so the frame that closes it starts
  // the chat_body group and paints nothing into it.
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, "chat_body");
  if (!open) return;
  ++drawn.draws;
  ORV_LOG(info, kLog, "chat: body drawn #{}", drawn.draws);
  const chat::ChatLog* log = world.get_resource<chat::ChatLog>();
  const Place* place = world.get_resource<Place>();
  const float opacity = opacity_of(place ? place->opacity_step : 0);
  const auto* names = world.get_resource<actors::NameColors>();
  const ui::Rect body{rect->x0, rect->y0, rect->width(), rect->height()};
  if (!shell::switch_present("ORV_PHONE")) {
    ListInputs in;
    in.friends = &friends;
    in.muted = log ? &log->ignored : nullptr;
    in.hidden = log ? &log->hidden_channels : nullptr;
    in.opacity = opacity;
    in.names = names;
    in.now = unix_now_secs();
    draw_chat_list(p, body, win, in);
    return;
  }
  win.strip_dirty = true;
  draw_line_view(p, body, win, log ? &log->ignored : nullptr, names, phone_units_per_pixel(world),
                 bold ? bold->font : engine::text::kDefaultFont);
}

}  // namespace orv::chatwin
