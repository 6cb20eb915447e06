#include "chatwin/views.hpp"

#include "chat/text_cuts.hpp"

#include <algorithm>

namespace orv::chatwin {

void select_view(ChatWin& win, std::size_t index) {
  if (index >= win.views.size()) return;
  if (win.current < win.views.size()) {
    const std::string& left = win.views[win.current].label;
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
  if (index != win.current) {
    win.scroll = 0.0f;
    win.arrived_while_up = 0;
    win.swipe_offset = 0.0f;
    win.scroll_to.reset();
    win.scroll_limit.reset();
    win.content_height.reset();
    win.view_slide = {std::nullopt, index > win.current ? 1.0f : -1.0f, 96.0f};
  }
  win.current = index;
  win.dirty = true;
  win.show_current_tab = true;
}

void scroll_list_by(ChatWin& win, std::int64_t step, std::size_t shown) {
  const std::int64_t most = std::max<std::int64_t>(static_cast<std::int64_t>(shown) - 1, 0);
  const auto next = static_cast<std::uint64_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(win.scroll_lines) + step, 0, most));
  if (next != win.scroll_lines) win.dirty = true;
  win.scroll_lines = next;
  if (next == 0) win.unseen = 0;
}

std::optional<std::size_t> find_thread(const ChatWin& win, std::string_view name) {
  for (std::size_t i = 0; i < win.views.size(); ++i)
    if (win.views[i].is_thread() && chat::ascii_iequal(win.views[i].partner, name)) return i;
  return std::nullopt;
}

std::optional<std::size_t> find_view_by_label(const ChatWin& win, std::string_view label) {
  for (std::size_t i = 0; i < win.views.size(); ++i)
    if (chat::ascii_iequal(win.views[i].label, label)) return i;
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
  select_view(win, *index);
  win.save_needed = true;
  if (win.banner && chat::ascii_iequal(win.banner->partner, name)) win.banner.reset();
}

void close_view(ChatWin& win, std::size_t index) {
  if (index >= win.views.size() || !win.views[index].is_thread()) return;
  win.views.erase(win.views.begin() + static_cast<std::ptrdiff_t>(index));
  if (index == win.current) win.current = 0;
  else if (index < win.current) --win.current;
  win.save_needed = true;
  win.dirty = true;
}

}  // namespace orv::chatwin
