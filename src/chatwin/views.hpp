#pragma once
// The three operations that change the window's view list and the shown view; every part of the
// window that switches views goes through them. They keep a view's scroll position while another
// is shown, zero a view's unread count when it shows, start the view-change slide and mark what
// must be saved and redrawn.
#include "chatwin/chat_win.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orv::chatwin {

// Shows view `index`; an index beyond the list does nothing.
void select_view(ChatWin& win, std::size_t index);
// Shows the thread with `name` (ASCII case ignored), adding it at the end when there is none.
void open_whisper_thread(ChatWin& win, std::string_view name);
// Closes a whisper thread; a channel view or an index beyond the list does nothing.
void close_view(ChatWin& win, std::size_t index);

// The most whisper threads the window keeps: every partner would otherwise add a thread that is
// saved and loaded again, so anyone could grow a character's file without end.
inline constexpr std::size_t kMaxWhisperThreads = 50;
// Closes threads beyond kMaxWhisperThreads: the idle ones (nothing unread) first, among them the
// one whose newest line is the oldest (a thread with no line at all before it); then, when every
// thread has unread lines, the oldest of those. Never the shown view, nor view `keep` (a thread
// just opened for a line still to come).
void keep_thread_ceiling(ChatWin& win, std::optional<std::size_t> keep = std::nullopt);

// The desktop list scrolled by `step` lines (older when above 0), within the `shown` lines of the
// view; back at the newest line the unseen count goes.
void scroll_list_by(ChatWin& win, std::int64_t step, std::size_t shown);

// The first thread whose partner is `name` (ASCII case ignored).
std::optional<std::size_t> find_thread(const ChatWin& win, std::string_view name);
// The first view whose label is `label` (ASCII case ignored).
std::optional<std::size_t> find_view_by_label(const ChatWin& win, std::string_view label);
// The first channel view of exactly the one channel.
std::optional<std::size_t> find_channel_view(const ChatWin& win, std::uint8_t channel);

}  // namespace orv::chatwin
