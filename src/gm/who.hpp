#pragma once
// The player list from the server: "/who" goes out as a chat line and a server that knows the
// console answers with type-1 notices starting "#who "; other notices inside the answer window
// are the server's answers to the last command.
#include "gm/console.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {
class World;
}

namespace orv::gm {

struct WhoBegin {
  std::uint8_t server = 0;
  std::uint64_t count = 0;
};
struct WhoEnd {};
using WhoLine = std::variant<WhoBegin, PlayerRow, WhoEnd>;

std::optional<WhoLine> parse_who_line(std::string_view text);
// The text of a type-1 server notice packet; nothing for any other packet.
std::optional<std::string> notice_text(std::span<const std::uint8_t> packet);

// The most rows the begin line's count may reserve room for: the count is the server's word only.
inline constexpr std::size_t kWhoReserveHint = 2000;

bool player_matches_filter(const PlayerRow& row, std::string_view filter);
std::size_t shown_players(const Console& console);

void ask_who_for_players(engine::World& world);
void read_console_notices(engine::World& world);
// The notice's effect on the console (what read_console_notices does per notice).
void take_console_notice(Console& console, const std::string& text, float now);

}  // namespace orv::gm
