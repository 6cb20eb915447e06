#pragma once
// The sending side of the bottom chat line: the line being typed with its two fields and
// histories, the keys while the line is open, and the two roads by which a line reaches the game
// server (send_typed_line for typed lines and macros, send_whisper for whispers).
#include "caret/caret.hpp"
#include "chat/chat_log.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/world.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::canvas {
struct Stats;
}
namespace orv::net {
struct Server;
}

namespace orv::chat {

inline constexpr std::size_t kHistorySize = 12;
inline constexpr std::uint16_t kPostLevel = 10;
inline constexpr float kPostWaitSecs = 10.0f;

// The chat line being typed.
struct Chat {
  std::string text;          // the message field
  std::string whisper_name;  // the whisper name field
  std::vector<std::string> line_history, name_history;  // newest last
  caret::Caret text_caret, name_caret;
  std::size_t line_history_index = 0, name_history_index = 0;
  bool name_focused = false;
  bool whisper_mode = true;  // the name field is in use
  bool whispers_blocked = false;  // "/whisper off"
  std::uint8_t channel = 0;  // 0 normal, 1 party, 2 guild
};

// Removes every entry equal to the text, appends it, keeps the newest twelve.
void push_history(std::vector<std::string>& history, std::string_view text);

// Whole seconds still to wait before the next global post (rounded up), none when there is no
// wait (ORV_POST_NOWAIT set, no post yet, or ten seconds passed).
std::optional<std::uint32_t> post_wait_left(bool posted, float last, float now);

// The stat commands written short (/str 10, /addstr 10, /add com 5) as the server reads them:
// "/add str 10", "/add cmd 5"; any other line as it is.
std::string rewrite_stat_command(std::string_view line);

// One typed line (or a macro) to the game server, after the stat-command and post-channel
// rewrites and the level and wait gates of global posts.
void send_typed_line(const net::Server* server, const canvas::Stats* hero, std::string_view text, chatwin::PostGate& gate,
                     ChatLog& log, float now);

// The whisper packet C1 size 02 name[10] text 00 (sent while online), and the echo in the log.
void send_whisper(const net::Server* server, ChatLog& log, std::string_view hero_name, std::string_view target,
                  std::string_view text);

// The chat line's keys each frame in the world (see the chat plugin).
void chat_line_input(engine::World& world);

// Closes the chat line, keeping what was typed: the open flag, the name focus and frame mode go.
void close_chat_line(engine::World& world);

}  // namespace orv::chat
