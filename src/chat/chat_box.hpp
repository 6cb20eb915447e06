#pragma once
// The chat box: the bottom box's lines in the LogBox node with the frame parts in frame mode,
// line colours by kind, the hover highlight, mouse-wheel scrolling and a right click on a line
// to answer its sender.
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace orv::chat {

inline constexpr auto kRecentLine = std::chrono::seconds(15);
inline constexpr std::size_t kAllRecent = std::numeric_limits<std::size_t>::max();

struct KindColours {
  engine::Color background;
  engine::Color text;
};
// The background and text colours of a line of that kind (Normal and Long are lighter in frame mode).
KindColours kind_colours(ChatKind kind, bool box_open);

// The lines shown at once: page_rows, or 4 on a small touch screen while the line is open.
std::uint32_t rows_shown(std::uint32_t page_rows, bool small_screen);

// The recent lines counted from the newest up to the first 15 s old (kAllRecent in frame mode).
std::size_t recent_count(const ChatLog& log, std::chrono::steady_clock::time_point now);

// The entries of box_lines that pass the whisper filter, oldest first, as indexes, and the view
// [first, last) of them with `scroll` lines scrolled back and `rows` shown.
struct BoxView {
  std::vector<std::size_t> lines;
  std::size_t first = 0, last = 0;
};
BoxView box_view(const ChatLog& log, std::uint32_t rows);

// The thumb's fraction: 1 at the bottom (the newest lines), 0 scrolled back to the oldest.
float thumb_fraction(std::size_t visible, std::uint32_t rows, std::uint32_t scroll);

// Each frame in the world.
void draw_chat_box(engine::World& world);
void colour_box_lines(engine::World& world);
void scroll_chat_box(engine::World& world);

}  // namespace orv::chat
