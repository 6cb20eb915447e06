/*
 * Lays out one chat room's window and registers its clickable parts. The width left for chat
 * shrinks as the side panels take theirs, the invite column first at the right edge, then the
 * member column beside it, so both have to be laid out before the lines are wrapped. Everything is
 * layered on a base taken from the window's place among the open room windows.
 */
#include "friends/room_window.hpp"

#include "canvas/text_metrics.hpp"
#include "friends/act.hpp"
#include "friends/rooms.hpp"
#include "item_info/game_text.hpp"
#include "ui/widgets.hpp"

#include "engine/ui/interaction.hpp"

#include <algorithm>
#include <cmath>

namespace orv::friends {
namespace {

constexpr engine::Color kSystemLine = ui::rgb255(70, 165, 210);

}  // namespace

std::size_t list_row_count(float height) {
  // A height of 144 gives 126 / 13 = 9.69, so 9 rows. The sign is checked before the cast because
  // converting a negative whole float to an unsigned type is undefined.
  const float n = std::floor((height - 18.0f) / 13.0f);
  return n > 0.0f ? static_cast<std::size_t>(n) : 0;
}

void friends_list_rows(ui::Painter& p, float top, float height, std::int32_t z, std::string_view window,
                       const std::vector<ListRow>& rows, std::optional<std::size_t> highlighted, float c) {
  p.fill({c - 5, top, 1, height - 16}, kEdge, z + 2);
  const std::size_t n = list_row_count(height);
  for (std::size_t i = 0; i < rows.size() && i < n; ++i) {
    const ListRow& row = rows[i];
    const float y = top + 2 + 13.0f * static_cast<float>(i);
    // The index is the friend's place in the friend list, not the row's place in this column, so
    // highlight and click stay right when friends are left out.
    const bool lit = row.index && highlighted && *highlighted == *row.index;
    if (lit) p.fill({c - 4, y, 79, 13}, kSelection, z + 1);
    small_text(p, row.text, {c, y + 1, 75}, lit ? kBlack : kBodyText, ui::Justify::Left, z + 3);
    if (row.index)
      friends_hit_area(p, {c - 4, y, 79, 13}, {ActKind::RoomFriend, static_cast<std::int64_t>(*row.index), window}, z);
  }
}

std::vector<std::pair<std::string, bool>> room_chat_lines(const std::vector<RoomLine>& lines, float w, std::size_t count) {
  std::vector<std::pair<std::string, bool>> out;
  // With count 3 and two lines of two pieces each, the result is the newer line's second and first
  // piece, then the older line's second.
  for (auto it = lines.rbegin(); it != lines.rend() && out.size() < count; ++it) {
    std::vector<std::string> pieces = canvas::wrap_text(it->text, canvas::WrapFont::Regular, (w - 10.0f) / 0.8f);
    for (auto piece = pieces.rbegin(); piece != pieces.rend() && out.size() < count; ++piece)
      out.emplace_back(std::move(*piece), it->system);
  }
  return out;
}

std::int32_t room_z_base(const ui::Panes& panes, std::string_view window) {
  int after = 0;
  bool seen = false;
  for (const ui::PaneEntry& e : panes.entries) {
    if (e.name == window) seen = true;
    else if (seen && room_window_name(e.name)) ++after;
  }
  // Only room windows later in the entries count: with two after it a window gets 33 - 12 = 21,
  // and with three or more it gets 15.
  return 33 - 6 * std::min(after, 3);
}

void draw_room_window(ui::Painter& p, const Messenger& m, const ChatRoom& room, const ui::Panes& panes, ui::Rect r) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  const std::int32_t a = room_z_base(panes, room.window);
  window_title_buttons(p, r, chat_room_title(room), a, true);
  // An invisible fill over the whole window that turns a click on it into a RoomFocus act.
  const engine::Entity focus = p.fill(r, engine::colors::transparent, a + 1);
  p.commands.entity(focus).insert(engine::Button{}, Act{ActKind::RoomFocus, 0, room.window});
  p.fill({x + 5, y + h - 21, w - 10, 1}, kEdge, a + 2);
  p.fill({x + 5, y + h - 20, w - 10, 15}, kBlack, a + 1);
  const float top = y + 21, height = h - 26;
  float lines_w = w - 10;
  if (room.invite_panel) {
    std::vector<ListRow> rows;
    for (std::size_t i = 0; i < m.friend_list.size(); ++i) {
      const Friend& f = m.friend_list[i];
      const bool member = std::ranges::any_of(room.members, [&](const RoomMember& rm) { return rm.name == f.name; });
      if (f.status <= 252 && !member) rows.push_back({f.name, i});
    }
    friends_list_rows(p, top, height, a, room.window, rows, room.invite_selection, x + w - 80);
    lines_w -= 80;
  }
  if (room.members.size() > 2 || room.invite_panel) {
    std::vector<ListRow> rows;
    for (const RoomMember& rm : room.members) rows.push_back({rm.name, std::nullopt});
    // In a window 250 wide this column starts 170 from the left edge; with the invite panel open
    // lines_w is already down to 160, so it starts at 90 and leaves 170 to the panel.
    friends_list_rows(p, top, height, a, room.window, rows, std::nullopt, x + 5 + lines_w - 75);
    lines_w -= 80;
  }
  // The height is tested first to keep a negative value out of the cast; a window 170 high gives 9
  // lines, the newest lowest.
  const std::size_t n = h < 44 ? 0 : static_cast<std::size_t>(std::floor((h - 44) / 13));
  const auto pieces = room_chat_lines(room.lines, lines_w, n);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    small_text(p, pieces[i].first, {x + 9, y + h - 36 - 13.0f * static_cast<float>(i), lines_w - 8},
               pieces[i].second ? kSystemLine : kBodyText, ui::Justify::Left, a + 3);
  // At width 250 the button starts 191 from the left and the field is 178 wide; the open panel
  // makes that 111 and 98.
  const float right = x + w - 59 - (room.invite_panel ? 80.0f : 0.0f);
  p.field_box("line", {x + 8, y + h - 19, right - x - 13, 12}, 149, false, a + 3);
  act_button(p, item_info::game_text(room.invite_panel ? 996 : 993), {right, y + h - 19, 53, 13},
             {ActKind::InvitePanel, 0, room.window}, a);
  if (room.invite_panel)
    act_button(p, item_info::game_text(993), {x + w - 79, y + h - 19, 73, 13}, {ActKind::Invite, 0, room.window}, a);
}

}  // namespace orv::friends
