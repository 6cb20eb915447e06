/*
 * Turns chat messages and notices into stored lines and decides which views receive them.
 * add_chat_message settles kind and channel, unpacks a global post, routes the line, stores it in
 * the full log and then, if the hidden channels and filter words allow, cuts it into pieces for
 * the bottom box. post_notice skips that route: it writes a System line and a ring entry directly.
 * Both work on the ChatLog passed in and set a dirty flag when the box or the ring changes.
 */
#include "chat/chat_log.hpp"

#include "chat/log_target.hpp"
#include "chat/text_cuts.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace orv::chat {

std::string local_stamp(std::time_t now) {
  std::tm parts{};
  if (localtime_r(&now, &parts) == nullptr && gmtime_r(&now, &parts) == nullptr) return "00:00";
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

std::string_view channel_name(std::uint32_t channel) {
  return channel < kChannelCount ? kChannelNames[channel] : std::string_view();
}

// Posts are tested first because the values 0..9 have no enumerators; a value above 17 falls
// through the switch and prints as, say, "Kind(18)".
std::string debug_text(ChatKind kind) {
  if (is_post(kind)) return "Post(" + std::to_string(static_cast<unsigned>(kind)) + ")";
  switch (kind) {
    case ChatKind::Normal: return "Normal";
    case ChatKind::Long: return "Long";
    case ChatKind::Whisper: return "Whisper";
    case ChatKind::Party: return "Party";
    case ChatKind::Guild: return "Guild";
    case ChatKind::Alliance: return "Alliance";
    case ChatKind::Gm: return "Gm";
    case ChatKind::System: return "System";
  }
  return "Kind(" + std::to_string(static_cast<unsigned>(kind)) + ")";
}

const char* debug_text(ChatChannel channel) {
  switch (channel) {
    case ChatChannel::Normal: return "Normal";
    case ChatChannel::Party: return "Party";
    case ChatChannel::Guild: return "Guild";
    case ChatChannel::Whisper: return "Whisper";
  }
  return "Normal";
}

// The default covers Normal, Long and the post kinds. A post's real channel comes from its tag, so
// add_chat_message replaces this result for posts.
std::uint32_t channel_of_kind(ChatKind kind) {
  switch (kind) {
    case ChatKind::Whisper: return kWhisperChannel;
    case ChatKind::Party: return kPartyChannel;
    case ChatKind::Guild:
    case ChatKind::Alliance: return kGuildChannel;
    case ChatKind::Gm: return kAnnouncementsChannel;
    case ChatKind::System: return kSystemChannel;
    default: return kGeneralChannel;
  }
}

void ChatLines::push(ChatLine line) {
  // A serial is never reused, and purging lines keeps the order, so the store stays sorted as the
  // binary search in take_new requires.
  entries_.push_back(Entry{next_++, std::move(line)});
  while (entries_.size() > kCap) entries_.pop_front();
}

std::size_t ChatLines::take_new(LineCursor& cursor, std::uint64_t* dropped) const {
  // Serials rise along the store, so the first unseen line is found by a binary search.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), cursor.next,
                                   [](const Entry& e, std::uint64_t serial) { return e.serial < serial; });
  // Must run before the cursor moves. With serials 10..14 held and a cursor at 3, dropped is 7,
  // the returned index is 0 and the cursor ends at 15. With an empty store the gap is measured up
  // to next_. Lines purged from the middle are not counted, only a gap before the front.
  if (dropped) {
    const std::uint64_t first_held = entries_.empty() ? next_ : entries_.front().serial;
    *dropped = cursor.next < first_held ? first_held - cursor.next : 0;
  }
  cursor.next = next_;
  return static_cast<std::size_t>(it - entries_.begin());
}

const std::vector<ChatTab>& default_chat_tabs() {
  static const std::vector<ChatTab> tabs = [] {
    std::vector<ChatTab> out;
    ChatTab all;
    all.name = "All";
    for (std::uint32_t c = 0; c < kChannelCount; ++c) all.channels.push_back(c);
    out.push_back(std::move(all));
    for (std::uint32_t c : {0u, 7u, 1u, 2u, 8u, 3u, 4u, 5u, 6u}) {
      ChatTab tab;
      tab.channels = {c};
      tab.name = std::string(kChannelNames[c]);
      out.push_back(std::move(tab));
    }
    return out;
  }();
  return tabs;
}

Routing route_chat_line(const std::vector<ChatTab>& tabs, const ChatLine& line, const std::vector<std::uint32_t>& hidden,
                        const std::vector<std::string>& ignored) {
  Routing out;
  // An ignored sender leaves with no tabs and in_box false; add_chat_message reads the empty tab
  // list as "drop the line".
  if (!line.sender.empty() && std::any_of(ignored.begin(), ignored.end(), [&](const std::string& n) {
        return shell::equals_ascii_ignoring_case(n, line.sender);
      }))
    return out;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (std::find(tabs[i].channels.begin(), tabs[i].channels.end(), line.channel) != tabs[i].channels.end())
      out.tabs.push_back(i);
  out.in_box = std::find(hidden.begin(), hidden.end(), line.channel) == hidden.end();
  return out;
}

PostLine parse_post_line(std::string_view text) {
  PostLine out;
  std::string_view rest = text;
  out.name = "[POST]";
  // The part before the first ": " counts as a name only if it has no space: "Ann: [#selling]
  // ring" gives Ann, channel 4 and "ring", while "see this: ok" keeps the whole text under
  // "[POST]".
  if (const std::size_t colon = text.find(": "); colon != std::string_view::npos && colon > 0 &&
                                                  text.substr(0, colon).find(' ') == std::string_view::npos) {
    out.name = std::string(text.substr(0, colon));
    rest = text.substr(colon + 2);
  }
  out.channel = kChattingChannel;
  out.text = std::string(rest);
  if (rest.size() >= 2 && rest.starts_with("[#")) {
    const std::size_t close = rest.find(']', 2);
    if (close != std::string_view::npos) {
      const std::string_view tag = rest.substr(2, close - 2);
      std::optional<std::uint32_t> channel;
      if (shell::equals_ascii_ignoring_case(tag, "buying")) channel = 5;
      else if (shell::equals_ascii_ignoring_case(tag, "selling")) channel = 4;
      else if (shell::equals_ascii_ignoring_case(tag, "chatting")) channel = 3;
      else if (shell::equals_ascii_ignoring_case(tag, "looking-for-party")) channel = 6;
      // An unknown tag is left in the text and the channel stays #chatting, so nothing the player
      // wrote is lost.
      if (channel) {
        out.channel = *channel;
        out.text = std::string(trim_leading_space(rest.substr(close + 1)));
      }
    }
  }
  return out;
}

ChatLine new_chat_line(std::uint32_t channel, std::string sender, std::string peer, std::string text) {
  const std::time_t now = std::time(nullptr);
  return ChatLine{std::move(sender), std::move(peer), std::move(text), local_stamp(now),
                  now > 0 ? static_cast<std::uint64_t>(now) : 0, channel};
}

std::vector<std::string> box_pieces(std::string_view name, std::string_view text) {
  const std::size_t name_chars = char_count(name);
  // Lengths are in characters, and the name takes its own length plus 3 out of a line of 50: "Ann"
  // leaves 44. A text under 20 characters is never split, however long the name.
  const std::size_t limit = name.empty() ? 50 : (name_chars + 3 > 50 ? 0 : 50 - (name_chars + 3));
  const std::size_t chars = char_count(text);
  if (chars < 20 || chars <= limit) return {std::string(text)};
  std::size_t cut = byte_after_chars(text, limit);
  // Cuts at the last space inside the limit so that a word stays whole. A space at position 0 is
  // passed over, since it would leave the first piece empty. The second piece is not split again,
  // whatever its length.
  const std::size_t space = cut == 0 ? std::string_view::npos : text.substr(0, cut).rfind(' ');
  if (space != std::string_view::npos && space > 0) cut = space;
  return {std::string(text.substr(0, cut)), std::string(trim_leading_space(text.substr(cut)))};
}

std::size_t visible_box_lines(const ChatLog& log) {
  if (!log.whispers_only) return log.box_lines.size();
  return static_cast<std::size_t>(std::count_if(log.box_lines.begin(), log.box_lines.end(),
                                                [](const BoxLine& l) { return l.kind == ChatKind::Whisper; }));
}

void add_chat_message(ChatLog& log, ChatKind kind, std::string sender, std::string peer, std::string text) {
  if (kind == ChatKind::Long) kind = ChatKind::Normal;
  const bool post = sender == "[POST]";
  std::uint32_t channel = channel_of_kind(kind);
  // The sender "[POST]" marks a global post whatever kind was passed; the real name, channel and
  // kind all come out of the text.
  if (post) {
    PostLine parsed = parse_post_line(text);
    sender = std::move(parsed.name);
    channel = parsed.channel;
    text = std::move(parsed.text);
    kind = post_kind(channel);
  }
  if (kind == ChatKind::Whisper) {
    if (peer.empty()) peer = sender;
  } else {
    peer.clear();
  }
  ChatLine line = new_chat_line(channel, sender, std::move(peer), text);
  const Routing routing = route_chat_line(default_chat_tabs(), line, log.hidden_channels, log.ignored);
  // The "All" tab holds every channel, so an empty list here can only mean an ignored sender.
  if (routing.tabs.empty()) return;
  // The post's text is chat: the log (which goes into bug reports) keeps only its length.
  if (post) ORV_LOG(info, kLog, "chat: post in {} from {} ({} bytes)", channel_name(channel), sender, text.size());
  log.lines.push(std::move(line));
  if (!routing.in_box) {
    ORV_LOG(info, kLog, "chat: {}, line kept out of the log (Show in chat off)", channel_name(channel));
    return;
  }
  // The filter words let lines in: a Normal line reaches the box only if its sender or text
  // contains one of them, in the same letter case. The full log already has the line by now.
  if (kind == ChatKind::Normal && !log.filter_words.empty()) {
    const bool hit = std::any_of(log.filter_words.begin(), log.filter_words.end(), [&](const std::string& w) {
      return sender.find(w) != std::string::npos || text.find(w) != std::string::npos;
    });
    if (!hit) return;
  }

  const auto now = std::chrono::steady_clock::now();
  std::vector<std::string> pieces = box_pieces(sender, text);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    log.box_lines.push_back(BoxLine{i == 0 ? sender : std::string(), std::move(pieces[i]), now, kind});
    // While the player is scrolled back, each new visible piece moves the offset by one so the
    // same lines stay in view: a message in two pieces takes scroll 4 to 6. At scroll 0 the box
    // keeps following the newest line.
    if (log.scroll > 0 && (kind == ChatKind::Whisper || !log.whispers_only)) ++log.scroll;
  }
  while (log.box_lines.size() > kBoxLineCap) log.box_lines.pop_front();
  const std::size_t visible = visible_box_lines(log);
  // Dropping old lines can leave the offset too large, so it is clamped last: 8 visible lines with
  // 6 rows allow at most 2.
  const std::size_t top = visible > log.page_rows ? visible - log.page_rows : 0;
  log.scroll = static_cast<std::uint32_t>(std::min<std::size_t>(log.scroll, top));
  log.box_dirty = true;
}

void push_notice_ring(ChatLog& log, std::string text, engine::Color colour) {
  log.notice_ring.push_back(NoticeLine{std::move(text), colour, std::chrono::steady_clock::now()});
  while (log.notice_ring.size() > kNoticeRingSize) log.notice_ring.pop_front();
  log.notices_dirty = true;
}

void post_notice(ChatLog& log, std::string text, engine::Color colour) {
  if (text.empty()) return;
  const std::string ring = item_info::game_text(918);
  const std::string quiet_tail = " " + ring;
  const std::string kept_tail = " " + item_info::game_text(224) + " " + ring;
  const std::string_view t = text;
  // Without the check for an empty ring text, the quiet tail would be a single space and match any
  // text ending in one. The kept tail also ends with the quiet tail, hence the second test. t
  // views text, so it must be used before text is moved into the ring.
  const bool log_quiet = !ring.empty() && t.ends_with(quiet_tail) && !t.ends_with(kept_tail);
  if (!log_quiet) log.lines.push(new_chat_line(kSystemChannel, "", "", text));
  push_notice_ring(log, std::move(text), colour);
}

}  // namespace orv::chat
