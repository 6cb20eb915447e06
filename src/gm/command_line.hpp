#pragma once
// Turning a template into the chat line that carries a server command, and sending it.
#include "gm/console.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <variant>

namespace engine {
class World;
}

namespace orv::gm {

inline constexpr std::size_t kChatLineLimit = 60;

struct LineError {
  std::string message;
  friend bool operator==(const LineError&, const LineError&) = default;
};
using FilledLine = std::variant<std::string, LineError>;
using ValueSource = std::function<std::string(std::string_view name)>;

// The template with its placeholders filled from `values` (trimmed): an empty optional one ends
// the line, an empty required one fails it, and a line past the chat limit fails.
FilledLine fill_template(std::string_view text, const ValueSource& values);

// Logs and sends the line as the hero's chat line. The status shows "Sent ..." (display only:
// nothing here assumes the server accepted it), or, in the error colour, that it did not go
// out. True when it went out.
bool send_console_command(engine::World& world, Console& console, std::string_view label, const std::string& line);
// The hero's chat line to the session; false when it did not go out (no session, not logged in).
bool send_console_line(engine::World& world, const std::string& line);

}  // namespace orv::gm
