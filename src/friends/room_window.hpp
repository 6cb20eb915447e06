#pragma once
// A chat room's window: stacked among the other room windows, its title, the newest lines that
// fit, the invite panel (online friends not in the room) and the member panel, the line field and
// its buttons.
#include "friends_core/messenger.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::friends {

struct ListRow {
  std::string text;
  std::optional<std::size_t> index;  // a friend who can be picked; none: a plain row
};

// The rows that fit an area `height` high: floor((h - 18) / 13), 0 when negative.
std::size_t list_row_count(float height);

// A column of names with its left edge at c, in the area (top, height): a separator, the rows 13
// apart, the highlighted one on a grey bar, a RoomFriend area over each row that can be picked.
void friends_list_rows(ui::Painter& p, float top, float height, std::int32_t z, std::string_view window,
                       const std::vector<ListRow>& rows, std::optional<std::size_t> highlighted, float c);

// The newest `count` display lines, newest first: each line wrapped at (w - 10) / 0.8 and taken
// from its last piece; older lines that do not fit are never wrapped.
std::vector<std::pair<std::string, bool>> room_chat_lines(const std::vector<RoomLine>& lines, float w, std::size_t count);

// 33 for the room window listed last in the panes, 27, 21 and 15 for those before it.
std::int32_t room_z_base(const ui::Panes& panes, std::string_view window);

void draw_room_window(ui::Painter& p, const Messenger& messenger, const ChatRoom& room, const ui::Panes& panes,
                      ui::Rect rect);

}  // namespace orv::friends
