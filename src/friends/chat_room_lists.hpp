#pragma once
// Pieces of the chat-room windows: the side lists of names (friends to invite, the room's
// members), the window's title and the message lines cut to the room the window has.
#include "friends/messenger.hpp"
#include "ui/painter.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::friends {

struct ListRow {
  std::string text;
  std::optional<std::size_t> id;  // a person who can be chosen; none: plain text
};

// The rows that fit an area `height` high: floor((h - 18) / 13), 0 when negative.
std::size_t list_row_count(float height);

// A side list at x over (top, height): a separator, the rows 13 units apart, the chosen one on a
// grey bar, and a click area (kind 26, with the room's pane) over each row with an id.
void friends_list_rows(ui::Painter& p, float top, float height, std::int32_t z, const friends::ChatRoom& room,
                       std::vector<ListRow> rows, std::optional<std::size_t> selection, float x);

// The click area of a list row: a transparent box at z + 5 carrying the click record.
engine::Entity friends_hit_area(ui::Painter& p, ui::Rect rect, const friends::ClickRecord& record, std::int32_t z);

std::string chat_room_title(const friends::ChatRoom& room);

// At most `count` lines, newest first: each message wrapped at (w - 10) / 0.8 and handed out from
// its last line; older messages that do not fit are never wrapped.
std::vector<std::pair<std::string, bool>> room_chat_lines(const std::vector<friends::RoomMessage>& messages, float w,
                                                          std::size_t count);

}  // namespace orv::friends
