#pragma once
// The desktop window's view column: every view in four sections (Channels, Whispers, Global,
// Friends), the unread badges, a thread's close cross and the friends that open a thread.
#include "chatwin/chat_win.hpp"
#include "friends_core/messenger.hpp"
#include "ui/painter.hpp"

#include <string>
#include <vector>

namespace orv::chatwin {

struct ColumnRow {
  enum class Kind : std::uint8_t { Header, View, Friend };
  Kind kind = Kind::Header;
  std::string text;          // a header's title, a friend's name
  std::size_t view = 0;      // a view row's index
  bool online = false;       // a friend, or a thread whose partner is an online friend
  friend bool operator==(const ColumnRow&, const ColumnRow&) = default;
};

std::vector<ColumnRow> column_rows(const std::vector<ChatView>& views, const std::vector<friends::Friend>& friends);

// The badge's width; its right edge at `right`.
float draw_unread_badge(ui::Painter& p, std::uint32_t count, float right, float top);
// "99+" above 99.
std::string badge_text(std::uint32_t count);

// The column of the body rectangle (x, y, w, h), skipping `column_scroll` rows.
void draw_column(ui::Painter& p, ui::Rect body, const ChatWin& win, const std::vector<friends::Friend>& friends);

}  // namespace orv::chatwin
