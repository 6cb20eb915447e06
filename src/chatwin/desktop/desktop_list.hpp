#pragma once
// The desktop window's body beside the view column: the search row, the self-defence rows, the
// lines of the current view as small rows (newest at the bottom, a speaker's run under one head),
// the empty state, the new-lines marker, the scroll bar, the send-target chip with the post
// countdown, the settings panel and the name menu.
#include "actors/names/marks.hpp"
#include "chatwin/chat_win.hpp"
#include "friends_core/messenger.hpp"
#include "ui/painter.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::chatwin {

struct ListRow {
  enum class Kind : std::uint8_t { Head, Text, Plain, Gap };
  Kind kind = Kind::Gap;
  std::string text;
  std::string colour_sender;  // whose colours the row takes; empty for none
  std::optional<std::string> stamp;
  std::optional<std::string> click_sender;
  bool own = false;
  std::uint32_t channel = 0;
  std::size_t line = 0;  // index into the window's lines
  float height() const { return kind == Kind::Gap ? 5.0f : 13.0f; }
};

// A line with a speaker: a sender that does not begin with "[", on a channel other than 7 and 8.
bool is_speaker_line(const chat::ChatLine& line);
// The hero's line (ASCII case ignored), never a System line.
bool is_own_line(const chat::ChatLine& line, std::string_view hero);

// The rows that fit `height` units of a list `width` wide, from the newest shown line up (the
// visible lines oldest first, the newest `skip` passed over); bottom row first.
std::vector<ListRow> list_rows(const ChatWin& win, const std::vector<std::size_t>& shown, std::size_t skip, float width,
                               float height);

struct ListInputs {
  const std::vector<friends::Friend>* friends = nullptr;
  const std::vector<std::string>* muted = nullptr;
  const std::vector<std::uint32_t>* hidden = nullptr;
  float opacity = 1.0f;
  const actors::NameColors* names = nullptr;
  std::optional<std::uint64_t> now;
};

void draw_chat_list(ui::Painter& p, ui::Rect body, const ChatWin& win, const ListInputs& in);

}  // namespace orv::chatwin
