#pragma once
// The centre notice lines: up to six announcement lines across the middle of the canvas. Lines
// come in through push_wrapped_line; with no new text an empty line scrolls them out every 12 s.
#include "engine/core/world.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chat {

inline constexpr std::size_t kCentreLineCount = 6;
inline constexpr float kCentreIdleSecs = 12.0f;

struct CentreLine {
  std::string text;
  bool highlight = false;
};

struct Notices {
  std::deque<CentreLine> lines;  // oldest first, at most 6
  float idle = 0.0f;             // seconds since the last push
};

// Marks a centre row node; `index` is the line it shows, counted from the oldest.
struct NoticeRow {
  std::uint32_t index = 0;
};

// A text of fewer than 20 characters whole; else cut at the first space at or after the middle
// character (else the last space before it, else the middle) into two trimmed halves.
std::vector<std::string> split_in_two(std::string_view text);

// Adds the text (two lines when it has 64 characters or more), dropping the oldest lines beyond
// six, and restarts the idle time.
void push_wrapped_line(Notices& notices, std::string_view text, bool highlight);

// The blink of a highlighted line at `elapsed` seconds of the run: 255 or 128.
std::uint8_t centre_blink_alpha(double elapsed);

// Spawns the six centre rows with their empty texts, once.
void spawn_centre_rows(engine::World& world);

// Each frame in the world: ages the lines, scrolls one out every 12 idle seconds while any line has
// text, and writes each row's text and colours where they changed.
void tick_centre_notices(engine::World& world);

}  // namespace orv::chat
