#pragma once
// Which of the window's lines the current view shows: the view's own lines, or with a search
// text the lines that hold it, from this view or every channel within a recent time window; and
// the empty states the phone line view shows when there are none.
#include "chatwin/chat_win.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::chatwin {

// A whisper thread holds the channel-9 lines whose other side is its partner (ASCII case
// ignored); a channel view the lines of its channels. No view takes nothing.
bool line_in_view(const ChatView* view, const chat::ChatLine& line);

// Scope every channel, or the view; `earliest` 0 for no time limit; `find` already lower-cased.
bool line_matches_find(bool every_channel, const ChatView* view, std::uint64_t earliest, std::string_view find,
                       const chat::ChatLine& line);

// The search windows by find_window modulo 3: "10m", "1h", "Any"; their seconds (0 no limit).
std::string_view find_window_label(std::uint8_t window);
std::uint64_t find_window_secs(std::uint8_t window);
// The Unix second before which a search leaves lines out: 0 for no limit or an unreadable clock.
std::uint64_t find_earliest(std::uint8_t window, std::optional<std::uint64_t> now);

// The indexes into win.lines of the lines to show, oldest first. `now` is the wall clock's Unix
// seconds (none when it cannot be read).
std::vector<std::size_t> visible_lines(const ChatWin& win, std::optional<std::uint64_t> now);
// The same, only the newest `most` of them (oldest first); without a search text only those lines
// are looked at.
std::vector<std::size_t> newest_visible_lines(const ChatWin& win, std::optional<std::uint64_t> now, std::size_t most);
// How many lines visible_lines gives, without listing them when no search text is set.
std::size_t visible_count(const ChatWin& win, std::optional<std::uint64_t> now);
// The search text trimmed of Unicode white space.
std::string_view trimmed_find(const ChatWin& win);

struct EmptyState {
  std::string title;
  std::string subtitle;  // may be empty
};
EmptyState empty_state(const ChatWin& win);

// The wall clock as Unix seconds; none before 1970.
std::optional<std::uint64_t> unix_now_secs();

}  // namespace orv::chatwin
