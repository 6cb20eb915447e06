#pragma once
// Least form of the chat model: the full log's lines and the notice ring of the system box, with
// post_notice, through which every module posts a system notice. The system box draws the ring
// (notice_ring.hpp); the chat panel, the bottom box and the centre lines join with the chat module.
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace orv::chat {

inline constexpr std::uint32_t kSystemChannel = 8;
inline constexpr std::size_t kNoticeRingSize = 6;

struct ChatLine {
  std::string sender;  // "" for notices
  std::string peer;    // the other side of a whisper, else ""
  std::string text;
  std::string stamp;   // local "HH:MM" when made
  std::uint64_t unix_secs = 0;
  std::uint32_t channel = 0;
};

struct NoticeLine {
  std::string text;
  engine::Color colour;
  std::chrono::steady_clock::time_point pushed_at;
};

struct ChatLog {
  std::vector<ChatLine> lines;          // the full log, oldest first
  std::deque<NoticeLine> notice_ring;   // the system box, oldest first, at most 6
  bool notices_shown = true;            // the system box is shown
  bool notices_dirty = true;            // the ring changed since its rows were built
};

ChatLine new_chat_line(std::uint32_t channel, std::string sender, std::string peer, std::string text);

// Pushes the notice on the ring, dropping the oldest beyond six.
void push_notice_ring(ChatLog& log, std::string text, engine::Color colour);

// A System line in the full log and, always, an entry of the notice ring; an empty text does
// nothing. A text that ends with " " and game text 918 (but not with " " + 224 + " " + 918) stays
// out of the full log; while game text 918 is empty every text reaches the log.
void post_notice(ChatLog& log, std::string text, engine::Color colour);

// Least form of what the chat box shows this frame, as the hero camera's wheel reads it: whether
// the log box is displayed and how many lines it shows. The chat box's drawing fills it once the
// chat panel is built; until then no box is shown.
struct ChatBoxShown {
  bool shown = false;
  std::uint32_t lines = 0;
};

// Message: an NPC's or actor's speech line, shown as a balloon over `speaker`.
struct NpcSay {
  std::string text;
  engine::Entity speaker = engine::Entity::null();
};

// Marks a speech balloon's root node; names the entity that speaks.
struct Balloon {
  engine::Entity speaker = engine::Entity::null();
};

}  // namespace orv::chat
