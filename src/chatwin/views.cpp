/*
 * Switches, finds, opens and closes the views and moves the list's scroll place. All functions
 * work on ChatWin alone: they change its fields and set dirty or save_needed for other code to act
 * on. Views are addressed by index, so each erase has to correct the indices still held, as
 * close_view does for current and keep_thread_ceiling for its own. open_whisper_thread runs the
 * whole chain: find or add, select, then trim.
 */
#include "chatwin/views.hpp"

#include "chatwin/log_target.hpp"
#include "engine/log/log.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <limits>

namespace orv::chatwin {

void select_view(ChatWin& win, std::size_t index) {
  if (index >= win.views.size()) return;
  if (win.current < win.views.size()) {
    const std::string& left = win.views[win.current].label;
    // The place is stored under the label of the view being left, and only when scrolled.
    // Selecting the current view again stores and restores the same values.
    if (win.scroll_lines != 0) win.scroll_memory[left] = {win.scroll_lines, win.unseen};
    else win.scroll_memory.erase(left);
  }
  win.views[index].unread = 0;
  if (auto it = win.scroll_memory.find(win.views[index].label); it != win.scroll_memory.end()) {
    win.scroll_lines = it->second.scroll_lines;
    win.unseen = it->second.unseen;
    win.scroll_memory.erase(it);
  } else {
    win.scroll_lines = 0;
    win.unseen = 0;
  }
  // Pixel scroll, swipe and measured heights belong to the old view's content, so they go only on
  // a real change.
  if (index != win.current) {
    win.scroll = 0.0f;
    win.arrived_while_up = 0;
    win.swipe_offset = 0.0f;
    win.scroll_to.reset();
    win.scroll_limit.reset();
    win.content_height.reset();
    // The sign follows the direction: 1 towards a later view, -1 towards an earlier one. It needs
    // the old current, so it comes before the assignment.
    win.view_slide = {std::nullopt, index > win.current ? 1.0f : -1.0f, 96.0f};
  }
  win.current = index;
  win.dirty = true;
  win.show_current_tab = true;
}

void scroll_list_by(ChatWin& win, std::int64_t step, std::size_t shown) {
  // An empty list gives 0. With 20 shown, a step of 5 from 18 ends at 19.
  const std::int64_t most = std::max<std::int64_t>(static_cast<std::int64_t>(shown) - 1, 0);
  const auto next = static_cast<std::uint64_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(win.scroll_lines) + step, 0, most));
  if (next != win.scroll_lines) win.dirty = true;
  win.scroll_lines = next;
  if (next == 0) win.unseen = 0;
}

std::optional<std::size_t> find_thread(const ChatWin& win, std::string_view name) {
  for (std::size_t i = 0; i < win.views.size(); ++i)
    if (win.views[i].is_thread() && shell::equals_ascii_ignoring_case(win.views[i].partner, name)) return i;
  return std::nullopt;
}

std::optional<std::size_t> find_view_by_label(const ChatWin& win, std::string_view label) {
  for (std::size_t i = 0; i < win.views.size(); ++i)
    if (shell::equals_ascii_ignoring_case(win.views[i].label, label)) return i;
  return std::nullopt;
}

std::optional<std::size_t> find_channel_view(const ChatWin& win, std::uint8_t channel) {
  for (std::size_t i = 0; i < win.views.size(); ++i)
    if (win.views[i].single_channel() == channel) return i;
  return std::nullopt;
}

void open_whisper_thread(ChatWin& win, std::string_view name) {
  std::optional<std::size_t> index = find_thread(win, name);
  if (!index) {
    ChatView thread;
    thread.kind = ChatView::Kind::Whisper;
    thread.partner = std::string(name);
    thread.label = std::string(name);
    win.views.push_back(std::move(thread));
    index = win.views.size() - 1;
  }
  // Selecting comes before trimming, because the current view is exempt and the new thread would
  // otherwise be open to removal.
  select_view(win, *index);
  keep_thread_ceiling(win);
  win.save_needed = true;
  if (win.banner && shell::equals_ascii_ignoring_case(win.banner->partner, name)) win.banner.reset();
}

void close_view(ChatWin& win, std::size_t index) {
  if (index >= win.views.size() || !win.views[index].is_thread()) return;
  win.views.erase(win.views.begin() + static_cast<std::ptrdiff_t>(index));
  // With view 4 current, closing 2 moves current to 3, the same view as before.
  if (index == win.current) win.current = 0;
  else if (index < win.current) --win.current;
  win.save_needed = true;
  win.dirty = true;
}

// Closes threads until the ceiling holds: those without unread lines first, and among equals the
// one whose newest line is oldest. Of two idle threads at 40 and 12 and an unread one at 3, the
// one at 12 goes.
void keep_thread_ceiling(ChatWin& win, std::optional<std::size_t> keep) {
  std::size_t threads = 0;
  for (const ChatView& v : win.views) threads += v.is_thread() ? 1 : 0;
  if (threads <= kMaxWhisperThreads) return;
  // Each thread's newest line: its place in the line store, oldest first (none: before them all).
  const auto newest_line = [&](const ChatView& thread) -> std::int64_t {
    for (std::size_t i = win.lines.size(); i-- > 0;) {
      const chat::ChatLine& l = win.lines[i];
      if (l.channel == kWhisper && shell::equals_ascii_ignoring_case(l.peer, thread.partner)) return static_cast<std::int64_t>(i);
    }
    return -1;
  };
  // Runs parallel to win.views; entries of other views stay 0 and are not read.
  std::vector<std::int64_t> age(win.views.size(), 0);
  for (std::size_t i = 0; i < win.views.size(); ++i)
    if (win.views[i].is_thread()) age[i] = newest_line(win.views[i]);
  while (threads > kMaxWhisperThreads) {
    std::optional<std::size_t> drop;
    bool drop_idle = false;
    for (std::size_t i = 0; i < win.views.size(); ++i) {
      if (!win.views[i].is_thread() || i == win.current || i == keep) continue;
      const bool idle = win.views[i].unread == 0;
      if (!drop || (idle && !drop_idle) || (idle == drop_idle && age[i] < age[*drop])) {
        drop = i;
        drop_idle = idle;
      }
    }
    // Only the current and the kept thread can be left here, so the count may stay above the
    // ceiling.
    if (!drop) return;
    ORV_LOG(info, kLog, "chat: thread with {} closed: more than {} threads", win.views[*drop].partner, kMaxWhisperThreads);
    close_view(win, *drop);
    // Age and keep must shift along with the erased view, or the next round would judge the wrong
    // threads.
    age.erase(age.begin() + static_cast<std::ptrdiff_t>(*drop));
    if (keep && *drop < *keep) --*keep;
    --threads;
  }
}

}  // namespace orv::chatwin
