/*
 * Moves new lines from the chat log into the window and keeps everything that depends on them in
 * step: whisper threads, the banner, unread counts, scroll positions and the per-bucket caps.
 * take_new_lines feeds add_window_line one line at a time, oldest first. Inside it the thread is
 * made before anything is counted, and the line is stored last, because storing moves it away.
 */
#include "chatwin/lines/intake.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/views.hpp"
#include "shell/text.hpp"

namespace orv::chatwin {
namespace {

// Names match without regard to ASCII case, so "Maelis" and "maelis" share one thread.
bool thread_of(const ChatView& view, std::string_view peer) {
  return view.is_thread() && shell::equals_ascii_ignoring_case(view.partner, peer);
}

// Views that show the line: channel views holding its channel, and a whisper's thread.
bool view_shows(const ChatView& view, const chat::ChatLine& line) { return line_in_view(&view, line); }

std::size_t lines_shown_by(const ChatWin& win, const ChatView& view) {
  if (!view.is_thread()) {
    std::size_t n = 0;
    for (std::uint8_t c : view.channels) n += win.lines.channel_count(c);
    return n;
  }
  return win.lines.peer_count(view.partner);
}

}  // namespace

// Keeps an unread count from exceeding the lines the view still holds: 7 unread with 5 lines left
// becomes 5. Needed whenever lines are removed.
void limit_unread(ChatWin& win) {
  for (ChatView& view : win.views)
    if (view.unread != 0) view.unread = static_cast<std::uint32_t>(std::min<std::size_t>(view.unread, lines_shown_by(win, view)));
}

void add_window_line(ChatWin& win, chat::ChatLine line, std::string_view hero) {
  const bool whisper = line.channel == kWhisper;
  if (whisper && !line.peer.empty()) {
    bool have = false;
    for (const ChatView& v : win.views) have = have || thread_of(v, line.peer);
    if (!have) {
      ChatView thread;
      thread.kind = ChatView::Kind::Whisper;
      thread.partner = line.peer;
      thread.label = line.peer;
      win.views.push_back(std::move(thread));
      // The new thread's index goes along so that the ceiling can tell it from the older ones.
      keep_thread_ceiling(win, win.views.size() - 1);
    }
  }
  const bool own = !hero.empty() && shell::equals_ascii_ignoring_case(line.sender, hero);
  const bool open = !win.was_closed;
  // Fetched only now, since adding a thread may move the views in memory and leave an earlier
  // pointer dangling.
  const ChatView* current = win.current_view();
  // Stays empty while the window is closed, so even the current view then counts the line as
  // unread.
  std::optional<std::size_t> looked_at;
  if (open && current && whisper && thread_of(*current, line.peer)) {
    looked_at = win.current;
  } else {
    // A banner is only for someone else's whisper whose thread is not being looked at. Two
    // whispers from Maelis and then one from Rowan, with no banner before, give counts 1, 2, 1 and
    // serials 1, 2, 3: the count starts over with a new partner, the serial goes on.
    if (whisper && !own && !line.peer.empty()) {
      if (win.banner && shell::equals_ascii_ignoring_case(win.banner->partner, line.peer)) {
        win.banner->text = line.text;
        ++win.banner->count;
        ++win.banner->serial;
      } else {
        const std::uint32_t serial = win.banner ? win.banner->serial + 1 : 1;
        win.banner = Banner{line.peer, line.text, 1, serial};
      }
    }
    if (open) looked_at = win.current;
  }

  // The hero's own lines count nowhere: the sender byte for byte (an empty hero: an empty sender).
  if (line.channel != kSystem && line.sender != hero) {
    for (std::size_t k = 0; k < win.views.size(); ++k) {
      if (looked_at == k) continue;
      ChatView& v = win.views[k];
      if (v.single_channel() == line.channel) ++v.unread;
      else if (whisper && thread_of(v, line.peer)) ++v.unread;
    }
  }

  // scroll_lines is measured from the newest line, so a list that is scrolled up must grow by one
  // for each line added below it, or its text would shift. A list at 0 stays there and follows the
  // newest line. Views not on show get the same through scroll_memory, found by label.
  for (std::size_t k = 0; k < win.views.size(); ++k) {
    const ChatView& v = win.views[k];
    if (!view_shows(v, line)) continue;
    if (k == win.current) {
      if (win.scroll_lines > 0) {
        ++win.scroll_lines;
        ++win.unseen;
      } else if (win.scroll > 1.0f) {
        ++win.arrived_while_up;
        ++win.unseen;
      }
    } else if (auto it = win.scroll_memory.find(v.label); it != win.scroll_memory.end() && it->second.scroll_lines != 0) {
      ++it->second.scroll_lines;
      ++it->second.unseen;
    }
  }

  const std::size_t bucket = line_bucket(line.channel);
  // Makes room before the line goes in, so that the oldest line is the one that leaves and not the
  // new one.
  const bool capped = win.lines.bucket_count(bucket) >= kBucketCaps[bucket] && win.lines.drop_oldest_of_bucket(bucket);
  win.lines.push_back(std::move(line));
  // Runs after the new line is stored, so that it is included in the totals the unread counts are
  // held to.
  if (capped) limit_unread(win);
  win.save_needed = true;
  win.dirty = true;
}

void take_new_lines(engine::World& world) {
  const chat::ChatLog* log = world.get_resource<chat::ChatLog>();
  if (log == nullptr) return;
  Intake& intake = world.init_resource<Intake>();
  if (intake.cursor.next == log->lines.next_serial()) return;
  const std::size_t first = log->lines.take_new(intake.cursor);
  ChatWin& win = world.resource_mut<ChatWin>();
  // The cursor has already moved on, so lines that arrive before a character's window is loaded
  // are passed over and not added later.
  if (win.hero_name.empty()) return;
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::string hero = stats ? stats->name : win.hero_name;
  for (std::size_t i = first; i < log->lines.size(); ++i) add_window_line(win, log->lines[i], hero);
}

}  // namespace orv::chatwin
