/*
 * Lists or counts the chat lines a view shows, as indexes into win.lines. A pass runs from the
 * newest line back and reverses its result, so callers get oldest first and can ask for just the
 * newest few. Without a search text the lines go through a channel mask made once for the pass;
 * with one, they are tested for scope, time and lower-cased text. The count takes the line store's
 * own tallies where it can and otherwise lists the lines.
 */
#include "chatwin/lines/search.hpp"

#include "chatwin/desktop/text_fit.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <chrono>

namespace orv::chatwin {

bool line_in_view(const ChatView* view, const chat::ChatLine& line) {
  if (view == nullptr) return false;
  if (view->is_thread()) return line.channel == kWhisper && shell::equals_ascii_ignoring_case(line.peer, view->partner);
  return std::find(view->channels.begin(), view->channels.end(), line.channel) != view->channels.end();
}

// The tests on scope and time come first, so that only lines that pass them are lower-cased. A
// line with unix_secs 0 fails under a time limit.
bool line_matches_find(bool every_channel, const ChatView* view, std::uint64_t earliest, std::string_view find,
                       const chat::ChatLine& line) {
  if (!every_channel && !line_in_view(view, line)) return false;
  if (earliest != 0 && line.unix_secs < earliest) return false;
  if (shell::unicode_lower(line.text).find(find) != std::string::npos) return true;
  return shell::unicode_lower(line.sender).find(find) != std::string::npos;
}

std::string_view find_window_label(std::uint8_t window) {
  switch (window % 3) {
    case 0: return "10m";
    case 1: return "1h";
    default: return "Any";
  }
}

std::uint64_t find_window_secs(std::uint8_t window) {
  switch (window % 3) {
    case 0: return 600;
    case 1: return 3600;
    default: return 0;
  }
}

std::uint64_t find_earliest(std::uint8_t window, std::optional<std::uint64_t> now) {
  const std::uint64_t secs = find_window_secs(window);
  // The subtraction is unsigned, so a clock smaller than the window gives no limit instead of
  // wrapping to a huge second. With now 10000, window 0 gives 9400 and window 1 gives 6400; with
  // now 1000, window 1 gives 0.
  if (secs == 0 || !now || *now < secs) return 0;
  return *now - secs;
}

// The result looks into win.find and holds only while that string is unchanged.
std::string_view trimmed_find(const ChatWin& win) { return shell::trim_white_space(win.find); }

namespace {

// A view's filter, worked out once for a pass over the lines.
struct ViewFilter {
  const ChatView* view = nullptr;
  std::uint32_t mask = 0;  // channel views: bit c for channel c (0..31)
  bool wide = false;       // a channel number past 31: the slow test
  bool operator()(const chat::ChatLine& line) const {
    if (view == nullptr) return false;
    if (view->is_thread() || wide) return line_in_view(view, line);
    // Channels 1 and 4 make the mask 18, and 18 >> 4 leaves the low bit set, so a channel-4 line
    // passes. The test below 32 comes first because shifting a 32-bit value by 32 or more is
    // undefined.
    return line.channel < 32 && (mask >> line.channel & 1u) != 0;
  }
};

ViewFilter filter_of(const ChatView* view) {
  ViewFilter f{view};
  if (view)
    for (std::uint8_t c : view->channels) {
      if (c < 32) f.mask |= 1u << c;
      else f.wide = true;
    }
  return f;
}

}  // namespace

std::vector<std::size_t> visible_lines(const ChatWin& win, std::optional<std::uint64_t> now) {
  return newest_visible_lines(win, now, win.lines.size());
}

std::vector<std::size_t> newest_visible_lines(const ChatWin& win, std::optional<std::uint64_t> now, std::size_t most) {
  std::vector<std::size_t> out;
  const ChatView* view = win.current_view();
  const std::string_view find = trimmed_find(win);
  if (find.empty()) {
    const ViewFilter in_view = filter_of(view);
    // i goes from size - 1 down to 0; an empty list ends the loop before any index is used.
    for (std::size_t i = win.lines.size(); i-- > 0 && out.size() < most;)
      if (in_view(win.lines[i])) out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
  }
  const std::uint64_t earliest = find_earliest(win.find_window, now);
  const std::string lower = shell::unicode_lower(find);
  for (std::size_t i = win.lines.size(); i-- > 0 && out.size() < most;)
    if (line_matches_find(win.find_every_channel, view, earliest, lower, win.lines[i])) out.push_back(i);
  std::reverse(out.begin(), out.end());
  return out;
}

std::size_t visible_count(const ChatWin& win, std::optional<std::uint64_t> now) {
  const ChatView* view = win.current_view();
  if (!trimmed_find(win).empty()) return visible_lines(win, now).size();
  if (view == nullptr) return 0;
  // This has to agree with line_in_view for the same partner: draw_line_view compares the count
  // with the lines it listed to tell whether it reached the oldest.
  if (view->is_thread()) return win.lines.peer_count(view->partner);
  std::size_t n = 0;
  std::array<bool, kChannelCount + 1> seen{};
  for (std::uint8_t c : view->channels) {
    // A channel listed twice shows its lines once; a number past 9 matches only that number.
    if (c >= kChannelCount) return visible_lines(win, now).size();
    if (!seen[c]) n += win.lines.channel_count(c), seen[c] = true;
  }
  return n;
}

// The search text is asked about first, so a search without results inside a thread reports the
// search and not the thread.
EmptyState empty_state(const ChatWin& win) {
  using i18n::fill_placeholders;
  using i18n::tr;
  const std::string_view find = trimmed_find(win);
  const ChatView* view = win.current_view();
  if (!find.empty()) {
    const std::string quoted = fit_text_at(find, 160.0f, 14.0f);
    const std::string all = win.find_every_channel ? std::string() : std::string(tr("chatwin.in_this_view"));
    return {std::string(tr("chatwin.nothing_found")),
            fill_placeholders(tr("chatwin.no_messages_with_a_find"), {{"a", quoted}, {"find_all", all}})};
  }
  if (view && view->is_thread())
    return {fill_placeholders(tr("chatwin.say_hi_to_who"), {{"who", view->partner}}),
            std::string(tr("chatwin.whispers_are_only_between_you"))};
  if (view) {
    if (auto c = view->single_channel(); c && is_global_channel(*c))
      return {fill_placeholders(tr("chatwin.no_posts_in_title_yet"), {{"title", view->label}}),
              std::string(tr("chatwin.posts_here_reach_every_player"))};
  }
  return {std::string(tr("chatwin.nothing_here_yet_2")), {}};
}

std::optional<std::uint64_t> unix_now_secs() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Checked before the cast, which would turn a negative time into a huge unsigned one.
  if (since.count() < 0) return std::nullopt;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

}  // namespace orv::chatwin
