#pragma once
// The chat model of the whole client: the ten channels, the kinds of chat message, one log line,
// the ChatLog every chat view reads (the full log, the bottom box, the notice ring), the messages
// of the chat line, and the operations through which any module writes into it: add_chat_message
// for chat, post_notice for system notices.
//
// The full log (`lines`) is a bounded store read by several views: the bottom box takes its own
// box_lines when a message arrives, and the chat window reads the store as a queue of new lines.
// Each reader keeps a LineCursor (the serial of the next line it has not seen), so one reader
// taking its new lines never empties them for another, and the store can still drop its oldest
// lines (or purge some) without a reader losing its place.
#include "actors/names/speech.hpp"
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::chat {

// Channels, 0..9: the tab names of the chat window and the words of the log lines.
inline constexpr std::uint32_t kChannelCount = 10;
inline constexpr std::uint32_t kGeneralChannel = 0;
inline constexpr std::uint32_t kPartyChannel = 1;
inline constexpr std::uint32_t kGuildChannel = 2;
inline constexpr std::uint32_t kChattingChannel = 3;
inline constexpr std::uint32_t kAnnouncementsChannel = 7;
inline constexpr std::uint32_t kSystemChannel = 8;
inline constexpr std::uint32_t kWhisperChannel = 9;
inline constexpr std::array<std::string_view, kChannelCount> kChannelNames = {
    "General", "Party", "Guild", "#chatting", "#selling", "#buying", "#looking-for-party", "Announcements", "System",
    "Whisper"};
// The channel's name; "" for a number outside 0..9.
std::string_view channel_name(std::uint32_t channel);

inline constexpr std::size_t kBoxLineCap = 200;

// The colours of the chat's notices: blue for information and most refusals, red and orange for
// some refusals.
inline constexpr engine::Color kNoticeBlue = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);
inline constexpr engine::Color kNoticeRed = engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);
inline constexpr engine::Color kNoticeOrange = engine::Color::linear_rgba(1.0f, 120.0f / 255.0f, 80.0f / 255.0f, 1.0f);
inline constexpr std::size_t kNoticeRingSize = 6;

// The kind of a received chat message, one byte: 0..9 a global post in that channel, then the
// named kinds.
enum class ChatKind : std::uint8_t {
  Normal = 10,
  Long = 11,
  Whisper = 12,
  Party = 13,
  Guild = 14,
  Alliance = 15,
  Gm = 16,
  System = 17,
};
constexpr ChatKind post_kind(std::uint32_t channel) { return static_cast<ChatKind>(channel < kChannelCount ? channel : 0); }
constexpr bool is_post(ChatKind kind) { return static_cast<std::uint8_t>(kind) < kChannelCount; }
// "Normal", ... "System"; a post is "Post(3)".
std::string debug_text(ChatKind kind);
// The channel a kind lands in when it is given directly (a post kind: General).
std::uint32_t channel_of_kind(ChatKind kind);

struct ChatLine {
  std::string sender;  // "" for notices
  std::string peer;    // the other side of a whisper, else ""
  std::string text;
  std::string stamp;   // local "HH:MM" when made
  std::uint64_t unix_secs = 0;
  std::uint32_t channel = 0;
  friend bool operator==(const ChatLine&, const ChatLine&) = default;
};

// Where a reader of the full log stands: the serial of the next line it has not seen.
struct LineCursor {
  std::uint64_t next = 0;
};

// The full log, oldest first. Every line gets a serial one above the previous; the store keeps
// the newest kCap lines, enough for every view the chat window keeps (4,900 lines).
class ChatLines {
 public:
  static constexpr std::size_t kCap = 5000;

  void push(ChatLine line);
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const ChatLine& operator[](std::size_t i) const { return entries_[i].line; }
  const ChatLine& front() const { return entries_.front().line; }
  const ChatLine& back() const { return entries_.back().line; }
  std::uint64_t serial_at(std::size_t i) const { return entries_[i].serial; }
  // The serial the next pushed line will get.
  std::uint64_t next_serial() const { return next_; }

  // The index of the first line a reader at `cursor` has not seen (size() when none), and moves
  // the cursor past every line held now. `dropped` (when given) counts the lines the reader
  // missed because the store let them go before it looked.
  std::size_t take_new(LineCursor& cursor, std::uint64_t* dropped = nullptr) const;
  // Removes every line for which `drop` holds; serials of the others stay.
  template <class Drop>
  std::size_t erase_if(Drop drop) {
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return drop(e.line); });
    return before - entries_.size();
  }
  // The same among the lines a reader at `cursor` has not seen yet.
  template <class Drop>
  std::size_t erase_unseen_if(const LineCursor& cursor, Drop drop) {
    return erase_if_entry([&](const Entry& e) { return e.serial >= cursor.next && drop(e.line); });
  }

 private:
  struct Entry {
    std::uint64_t serial;
    ChatLine line;
  };
  template <class Drop>
  std::size_t erase_if_entry(Drop drop) {
    const std::size_t before = entries_.size();
    std::erase_if(entries_, drop);
    return before - entries_.size();
  }
  std::deque<Entry> entries_;
  std::uint64_t next_ = 0;
};

// One line of the bottom chat box.
struct BoxLine {
  std::string name;  // the speaker, "" on a continuation line
  std::string text;
  std::chrono::steady_clock::time_point pushed_at;
  ChatKind kind = ChatKind::Normal;
};

// One entry of the notice ring shown in the system box.
struct NoticeLine {
  std::string text;
  engine::Color colour;
  std::chrono::steady_clock::time_point pushed_at;
};

struct ChatLog {
  ChatLines lines;                          // the full log
  std::deque<BoxLine> box_lines;            // the bottom box, oldest first, at most 200
  std::deque<NoticeLine> notice_ring;       // the system box, oldest first, at most 6
  std::vector<std::string> filter_words;    // set by /filter
  std::vector<std::string> ignored;         // players whose lines are dropped
  std::vector<std::uint32_t> hidden_channels{kSystemChannel};  // kept out of the bottom box
  std::uint32_t page_rows = 6;              // 3..15 in steps of 3
  std::uint32_t scroll = 0;                 // lines scrolled back from the newest
  float box_opacity = 0.6f;                 // 0.2..0.8
  bool frame_hidden = false;                // the box is hidden
  bool whispers_only = false;               // the box shows whispers only
  bool box_dirty = true;                    // the box must be redrawn
  bool box_open = false;                    // frame mode: background, scroll bar, every line of the page
  bool notices_shown = true;                // the system box is shown
  bool notices_dirty = true;                // the ring changed since its rows were built
};

// A tab of the chat window: channel numbers and a name; the two numbers are the window's own.
struct ChatTab {
  std::uint64_t number = 0;
  std::vector<std::uint32_t> channels;
  std::string name;
  std::uint32_t extra = 0;
};
// "All" (0..9), then one tab per channel in the order 0, 7, 1, 2, 8, 3, 4, 5, 6.
const std::vector<ChatTab>& default_chat_tabs();

struct Routing {
  std::vector<std::size_t> tabs;
  bool in_box = false;
};
// No tab for a line whose (non-empty) sender is ignored (ASCII case ignored); else the tabs
// holding its channel, and the box unless the channel is hidden.
Routing route_chat_line(const std::vector<ChatTab>& tabs, const ChatLine& line, const std::vector<std::uint32_t>& hidden,
                        const std::vector<std::string>& ignored);

struct PostLine {
  std::string name;
  std::uint32_t channel = kChattingChannel;
  std::string text;
  friend bool operator==(const PostLine&, const PostLine&) = default;
};
// "Name: [#tag] text" of a global post: a one-word name before ": ", else "[POST]"; the tags
// buying, selling, chatting and looking-for-party pick the channel, anything else is #chatting.
PostLine parse_post_line(std::string_view text);

// "HH:MM" of the local time (UTC when the local time cannot be had).
std::string local_stamp(std::time_t unix_secs);

// Stamped with the local hour and minute and the wall clock's Unix seconds.
ChatLine new_chat_line(std::uint32_t channel, std::string sender, std::string peer, std::string text);

// A received or echoed chat message: into the full log, and (unless its channel is hidden or a
// filter keeps it out) into the bottom box, split in two when long.
void add_chat_message(ChatLog& log, ChatKind kind, std::string sender, std::string peer, std::string text);

// The bottom box's split of a text after a name: one piece, or two (the second without its
// leading white space).
std::vector<std::string> box_pieces(std::string_view name, std::string_view text);

// The number of box lines that pass the whisper filter.
std::size_t visible_box_lines(const ChatLog& log);

// Pushes the notice on the ring, dropping the oldest beyond six.
void push_notice_ring(ChatLog& log, std::string text, engine::Color colour);

// A System line in the full log and, always, an entry of the notice ring; an empty text does
// nothing. A text that ends with " " and game text 918 (but not with " " + 224 + " " + 918) stays
// out of the full log; while game text 918 is empty every text reaches the log.
void post_notice(ChatLog& log, std::string text, engine::Color colour);

// What the chat box shows this frame, for the wheel of the hero's camera: whether the box is
// displayed and how many lines it shows.
struct ChatBoxShown {
  bool shown = false;
  std::uint32_t lines = 0;
  friend bool operator==(const ChatBoxShown&, const ChatBoxShown&) = default;
};

// The players seen carrying the game-master mark.
struct Gms {
  std::unordered_set<std::string> names;
};

// Message: a line the player sent from the chat line; `to` set for a whisper.
struct Said {
  std::string text;
  std::optional<std::string> to;
};

enum class ChatChannel : std::uint8_t { Normal = 0, Party = 1, Guild = 2, Whisper = 3 };
const char* debug_text(ChatChannel channel);

// Message: open the chat line on a channel.
struct SayTo {
  ChatChannel channel = ChatChannel::Normal;
};

// The NPC and actor systems write their speech lines; the chat shows them in balloons.
using NpcSay = actors::NpcSay;

// Message: the hero plays a gesture (the player module plays the action and tells the server).
struct Gesture {
  std::uint8_t direction = 0;
  std::uint64_t action = 0;
  std::uint8_t code = 0;
};

}  // namespace orv::chat
