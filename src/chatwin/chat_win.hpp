#pragma once
// The chat window's whole state, one resource: its views (tabs), its own copy of the conversation
// kept within caps per group of channels, the scroll positions of the desktop list and of the
// phone line view, search, posting, names and notices, the frame's cache and the phone sheet's
// gestures. Every part of the window reads and writes it; the window is drawn from it whenever
// `dirty` is set.
#include "chat/chat_log.hpp"
#include "engine/core/color.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

// The window's pane and its two text fields.
inline constexpr std::string_view kPane = "chat_win";
inline constexpr std::string_view kLineField = "line";
inline constexpr std::string_view kFindField = "find";

inline constexpr std::size_t kChannelCount = 10;
inline constexpr std::uint8_t kAnnouncements = 7;
inline constexpr std::uint8_t kSystem = 8;
inline constexpr std::uint8_t kWhisper = 9;
// The letters of the history file, by channel number.
inline constexpr std::string_view kChannelLetters = "gpuolbfnsw";

// The channel's name; empty for a number outside 0..9.
std::string_view channel_name(std::uint32_t channel);
// The channel's colour (sRGB bytes); a number outside 0..9 takes General's.
engine::Color channel_colour(std::uint32_t channel);
// Marks a view of several channels and a whisper thread.
engine::Color several_channels_colour();
// 3..6: what is posted there reaches every player online.
constexpr bool is_global_channel(std::uint32_t channel) { return channel >= 3 && channel <= 6; }

// One view (tab): a set of channels, or a whisper thread with one player.
struct ChatView {
  enum class Kind : std::uint8_t { Channels = 0, Whisper = 1 };
  Kind kind = Kind::Channels;
  std::vector<std::uint8_t> channels;  // channel view
  std::string partner;                 // whisper thread
  std::string label;                   // the name shown for the view
  std::uint32_t unread = 0;

  bool is_thread() const { return kind == Kind::Whisper; }
  // A channel view of exactly one channel, that channel.
  std::optional<std::uint8_t> single_channel() const {
    if (kind == Kind::Channels && channels.size() == 1) return channels[0];
    return std::nullopt;
  }
  friend bool operator==(const ChatView&, const ChatView&) = default;
};

// "All" (channels 0..9), then one view per channel in the order 0, 7, 1, 2, 8, 3, 4, 5, 6.
std::vector<ChatView> default_chat_tabs();

// The group of channels whose lines share one cap: 0 General (and any number outside 1..9),
// 1 Party, 2 Guild, 3 the global channels 3..6, 4 Announcements, 5 System, 6 Whisper.
inline constexpr std::size_t kBucketCount = 7;
std::size_t line_bucket(std::uint32_t channel);
inline constexpr std::array<std::size_t, kBucketCount> kBucketCaps = {300, 300, 300, 1000, 2000, 500, 500};

// The window's lines, oldest first. Each group of channels keeps its lines in a queue of its own
// (a full group gives up its oldest line at once, however far back it lies); the arrival order
// across the groups is merged again, once, when a reader asks after a change. Counts per channel
// and per whisper partner are kept as lines come and go.
class WindowLines {
 public:
    struct Entry {
    std::uint64_t seq;
    chat::ChatLine line;
    std::string record;  // its record in the history file, made once
  };
  // A line's place in the arrival order.
  struct Ordered {
    std::uint64_t seq = 0;
    const Entry* entry = nullptr;  // null: dropped, gone at the next read
  };

  WindowLines() = default;
  // The arrival order points into the lines held: a copy merges its own at its first read (a
  // move keeps the lines where they are).
  WindowLines(const WindowLines& other)
      : buckets_(other.buckets_), next_seq_(other.next_seq_), total_(other.total_), counts_(other.counts_), peers_(other.peers_),
        merged_(false) {}
  WindowLines& operator=(const WindowLines& other) {
    if (this != &other) *this = WindowLines(other);
    return *this;
  }
  WindowLines(WindowLines&&) noexcept = default;
  WindowLines& operator=(WindowLines&&) noexcept = default;

  std::size_t size() const { return total_; }
  bool empty() const { return total_ == 0; }
  const chat::ChatLine& operator[](std::size_t i) const { return order()[i].entry->line; }
  const chat::ChatLine& back() const { return order().back().entry->line; }
  // The history file's record of line i (history_record).
  const std::string& record(std::size_t i) const { return order()[i].entry->record; }

  class Iterator {
   public:
    using value_type = chat::ChatLine;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(std::vector<Ordered>::const_iterator it) : it_(it) {}
    const chat::ChatLine& operator*() const { return it_->entry->line; }
    const chat::ChatLine* operator->() const { return &it_->entry->line; }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    std::vector<Ordered>::const_iterator it_;
  };
  Iterator begin() const { return Iterator(order().begin()); }
  Iterator end() const { return Iterator(order().end()); }

  // Lines of channel 0..9; index 10 counts the numbers outside that range.
  std::uint32_t channel_count(std::uint32_t channel) const { return counts_[channel < kChannelCount ? channel : kChannelCount]; }
  std::size_t bucket_count(std::size_t bucket) const { return buckets_[bucket].size(); }
  // Whispers whose other side is `peer` (ASCII case ignored).
  std::uint32_t peer_count(std::string_view peer) const;

  void push_back(chat::ChatLine line);
  void clear();
  // Removes the oldest line of the bucket; false when it has none.
  bool drop_oldest_of_bucket(std::size_t bucket);
  template <class Drop>
  std::size_t erase_if(Drop drop) {
    std::size_t removed = 0;
    for (auto& bucket : buckets_)
      removed += std::erase_if(bucket, [&](const Entry& e) {
        if (!drop(e.line)) return false;
        forget(e.line);
        return true;
      });
    if (removed > 0) merged_ = false;
    return removed;
  }

 private:
  void forget(const chat::ChatLine& line);
  const std::vector<Ordered>& order() const;

  std::array<std::deque<Entry>, 7> buckets_;
  std::uint64_t next_seq_ = 0;
  std::size_t total_ = 0;
  std::array<std::uint32_t, kChannelCount + 1> counts_{};
  std::map<std::string, std::uint32_t, std::less<>> peers_;  // ASCII-lower-cased partner -> whispers
  // The arrival order: rebuilt by merging the buckets after a purge; a dropped oldest line only
  // leaves a hole, closed at the next read.
  mutable std::vector<Ordered> order_;
  mutable std::size_t holes_ = 0;
  mutable bool merged_ = true;
};

// The line's "L" record of the history file, with its line feed.
std::string history_record(const chat::ChatLine& line);

struct Point {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const Point&, const Point&) = default;
};

// The whisper banner's state: the newest whisper from someone else.
struct Banner {
  std::string partner;
  std::string text;
  std::uint32_t count = 0;
  std::uint32_t serial = 0;
};

// Where the last phone draw put another player's bubble (pixels; y from the list's bottom edge,
// scroll not applied).
struct NameArea {
  std::string name;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// A run of bubble rows under one head, as the last phone draw laid it out.
struct SenderGroup {
  std::string label;
  engine::Color colour;
  std::string stamp;
  float bottom = 0.0f;
  float top = std::numeric_limits<float>::max();
};

// The frame's last drawn key.
struct FrameKey {
  bool drawn = false;
  std::array<float, 4> rect{};
  float label = 0.0f;  // the target label's width, or the units per pixel of the phone sheet
  std::uint8_t opacity_step = 0;
  std::uint32_t layout = 0;
  friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

// A finger or mouse gesture over the phone sheet. Phase 255 none, 2 undecided, 1 sideways, 0 up-down.
struct Gesture {
  Point start, last;
  Point velocity;
  float start_time = 0.0f, last_time = 0.0f;
  float start_scroll = 0.0f;
  std::uint8_t region = 0;  // 0 strip, 1 lines, 2 input row
  std::uint8_t phase = 255;
  bool active() const { return phase != 255; }
};

struct Swipe {
  float start = 0.0f;
  float direction = 0.0f;  // +1 to the next view, -1 to the previous
  std::size_t target = 0;
};

// The slide after a view change; the start time is set by the next draw.
struct ViewSlide {
  std::optional<float> start;
  float direction = 0.0f;
  float distance = 0.0f;
};

struct ScrollMemory {
  std::uint64_t scroll_lines = 0;
  std::uint32_t unseen = 0;
};

struct ChatWin {
  // Views, lines and saving.
  std::vector<ChatView> views = default_chat_tabs();
  std::size_t current = 0;
  WindowLines lines;
  std::string hero_name;
  std::map<std::string, ScrollMemory> scroll_memory;
  bool save_needed = false;
  // The character's history file is there but could not be read: it is not written over (the
  // window keeps this run's lines in memory only).
  bool history_unreadable = false;
  bool dirty = true;

  // The desktop list and the view column.
  std::uint64_t scroll_lines = 0;
  std::uint32_t unseen = 0;
  std::uint64_t column_scroll = 0;

  // The phone line view.
  float scroll = 0.0f;
  float scroll_speed = 0.0f;
  std::optional<float> scroll_to;
  std::optional<float> scroll_limit;
  std::optional<float> content_height;
  std::uint32_t arrived_while_up = 0;
  std::array<float, 4> drawn_span{};  // scroll of the last draw, span start, span end, width
  float lines_height = 0.0f;
  std::vector<NameArea> name_areas;
  std::vector<SenderGroup> sender_groups;
  bool thread_header_shown = false;

  // Search.
  std::string find;
  bool find_every_channel = false;
  std::uint8_t find_window = 2;  // 0 ten minutes, 1 an hour, 2 any time
  bool find_open = false;

  // Posting and the input line.
  std::uint8_t post_channel = 0;  // where typing goes from a view of several channels (0..6)
  bool post_wait_shown = false;
  std::uint32_t post_wait_secs = 0;
  std::uint8_t keyboard_hold = 0;
  bool focus_line = false;
  std::uint8_t row_mode = 0;  // the phone's input row: 0 open, 1 shut, 2 read only
  std::optional<std::pair<std::string, float>> note;
  std::optional<std::size_t> editing_saved;
  bool saved_open = false;
  std::size_t line_len = 0;

  // Names and notices.
  std::optional<std::string> name_menu;
  Point name_menu_at;
  std::vector<std::pair<std::string, float>> self_defence;  // name, until (clock seconds)
  std::vector<std::uint32_t> self_defence_secs;
  std::optional<Banner> banner;

  // The frame and its settings.
  FrameKey frame_key;
  bool settings_open = false;
  float shown_at = 0.0f;
  bool was_closed = false;

  // The phone sheet, its gestures and the chip strip.
  std::optional<std::size_t> chip_pressed;
  std::optional<Swipe> swipe;
  std::optional<float> chips_to;
  std::optional<float> closing;  // the time the sheet began to close
  std::optional<float> lift_since;
  Gesture gesture;
  std::optional<Point> pointer_was;
  bool touch_seen = false;
  std::optional<std::size_t> pinned_head;
  float chips_scroll = 0.0f, chips_speed = 0.0f, chips_limit = 0.0f;
  float ride = 0.0f, lift = 0.0f, keyboard_seen = 0.0f;
  ViewSlide view_slide;
  float pull = 0.0f;
  float swipe_offset = 0.0f;
  bool riding = false;
  bool riding_logged = false;
  bool strip_dirty = false;
  bool waiting_turn = false;
  bool show_current_tab = true;

  const ChatView* current_view() const { return current < views.size() ? &views[current] : nullptr; }
};

}  // namespace orv::chatwin
