/*
 * Fills a command template word by word into a chat line and sends that line through the
 * net::Server resource. fill_template yields either the text or a LineError, so a caller has to
 * check which one it got before passing a line to send_console_command, which logs, sends and
 * reports through Console.
 */
#include "gm/command_line.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "gm/command_table.hpp"
#include "gm/log_target.hpp"
#include "net/server.hpp"
#include "shell/text.hpp"

namespace orv::gm {

FilledLine fill_template(std::string_view text, const ValueSource& values) {
  std::string line;
  for (std::string_view word : shell::words(text)) {
    std::string piece;
    if (auto p = placeholder_of(word)) {
      // raw has to outlive value, which is a view into it.
      const std::string raw = values ? values(p->name) : std::string();
      const std::string_view value = shell::trim(raw);
      if (value.empty()) {
        // "/move {char} {map} {x?} {y?}" with Bob, 3 and no x gives "/move Bob 3", even when y has
        // a value.
        if (p->optional) break;
        return LineError{std::string(placeholder_label(p->name)) + " is needed"};
      }
      piece = value;
    } else {
      piece = word;
    }
    if (!line.empty()) line += ' ';
    line += piece;
  }
  if (line.size() > kChatLineLimit)
    return LineError{"too long for chat (" + std::to_string(line.size()) + " of " + std::to_string(kChatLineLimit) + " characters)"};
  return line;
}

bool send_console_line(engine::World& world, const std::string& line) {
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* server = world.get_resource<net::Server>();
  return server && net::send_chat_line(*server, stats ? stats->name : std::string(), line);
}

bool send_console_command(engine::World& world, Console& console, std::string_view label, const std::string& line) {
  ORV_LOG(info, kLog, "gm: {} -> {}", label, line);
  if (!send_console_line(world, line)) {
    ORV_LOG(info, kLog, "gm: {} not sent: not connected", line);
    set_console_status(console, "Not sent (not connected): " + line, kErrorColour);
    return false;
  }
  const auto* time = world.get_resource<engine::Time>();
  // Sent at 10.0, the line sets answer_until to 14.0. A failed send has returned by now and leaves
  // it alone.
  console.answer_until = (time ? time->elapsed_secs : 0.0f) + 4.0f;
  set_console_status(console, "Sent " + line, kSentColour);
  return true;
}

}  // namespace orv::gm
