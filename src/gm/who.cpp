/*
 * Fetches the list of online players by sending "/who" and reading the "#who" notices that come
 * back. ask_who_for_players sends the question while the Players tab is open and gives up after a
 * timeout; read_console_notices pulls notice texts from raw packets and passes them to
 * take_console_notice. That collects rows in console.incoming and publishes them to
 * console.players on the end line, so the tab does not show a half-received list. The times
 * who_asked_at and who_done_at tell both halves whether a question is open or settled.
 */
#include "gm/who.hpp"

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "gm/command_line.hpp"
#include "gm/command_table.hpp"
#include "gm/helpers.hpp"
#include "gm/log_target.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "online/session_record.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "shell/utf8.hpp"
#include "ui/panes.hpp"

#include <algorithm>
#include <utility>

namespace orv::gm {
namespace {

// Seconds to wait for the end line before the question is given up.
constexpr float kWhoTimeout = 6.0f;

std::optional<PlayerKind> kind_of(std::string_view word) {
  if (word == "gm") return PlayerKind::Gm;
  if (word == "real") return PlayerKind::Real;
  if (word == "ai") return PlayerKind::Ai;
  return std::nullopt;
}

// Lower-cases the haystack only; the needle must already be in lower case.
bool contains_lower(std::string_view haystack, std::string_view needle) {
  return shell::unicode_lower(haystack).find(needle) != std::string::npos;
}

}  // namespace

// Accepts "#who begin <server> <count>", "#who end" and a row of nine words. One bad number or
// unknown kind rejects the whole line, so no row is half filled.
std::optional<WhoLine> parse_who_line(std::string_view text) {
  if (!text.starts_with("#who ")) return std::nullopt;
  const std::vector<std::string_view> w = shell::words(text.substr(5));
  if (w.size() == 3 && w[0] == "begin") {
    auto server = shell::parse_unsigned<std::uint8_t>(w[1]);
    auto count = shell::parse_unsigned<std::uint64_t>(w[2]);
    if (server && count) return WhoBegin{*server, *count};
    return std::nullopt;
  }
  if (w.size() == 1 && w[0] == "end") return WhoEnd{};
  if (w.size() != 9) return std::nullopt;
  auto level = shell::parse_unsigned<std::uint16_t>(w[2]);
  auto cls = shell::parse_unsigned<std::uint8_t>(w[3]);
  auto map = shell::parse_unsigned<std::uint16_t>(w[4]);
  auto x = shell::parse_unsigned<std::uint8_t>(w[5]);
  auto y = shell::parse_unsigned<std::uint8_t>(w[6]);
  auto kind = kind_of(w[7]);
  auto pk = shell::parse_unsigned<std::uint8_t>(w[8]);
  if (!level || !cls || !map || !x || !y || !kind || !pk) return std::nullopt;
  // The record's order differs from the wire's, which sends class before map and the kind after
  // the position. "#who Hero acc 400 16 0 130 120 real 3" has level 400, class 16, map 0 and
  // position 130,120.
  return PlayerRow{std::string(w[0]), std::string(w[1]), *level, *map, *kind, *cls, *x, *y, *pk};
}

std::optional<std::string> notice_text(std::span<const std::uint8_t> packet) {
  // The size is tested first, so the byte reads after it stay in range; at least one byte must
  // follow the 13 of the header.
  if (packet.size() <= 13 || packet[0] != 0xC1 || packet[2] != 0x0D || packet[3] != 0x01) return std::nullopt;
  const auto body = packet.subspan(13);
  // The text ends at the first zero byte, or at the end of the packet if there is none.
  const auto end = std::find(body.begin(), body.end(), std::uint8_t{0});
  const std::string_view bytes(reinterpret_cast<const char*>(body.data()), static_cast<std::size_t>(end - body.begin()));
  return shell::to_utf8(shell::to_chars(bytes));
}

// An empty filter lets everyone through. The exact wire word of a row's kind matches too;
// otherwise the text is looked for in the name, account, class name and map name, so "ai" also
// finds names containing it.
bool player_matches_filter(const PlayerRow& row, std::string_view filter) {
  const std::string f = shell::unicode_lower(shell::trim(filter));
  if (f.empty()) return true;
  if (f == wire_word(row.kind)) return true;
  return contains_lower(row.name, f) || contains_lower(row.account, f) || contains_lower(item_info::class_name(row.class_code), f) ||
         contains_lower(hud::map_display_name(row.map), f);
}

std::size_t shown_players(const Console& console) {
  return static_cast<std::size_t>(
      std::ranges::count_if(console.players, [&](const PlayerRow& r) { return player_matches_filter(r, console.filter); }));
}

// A begin line starts a new list and drops one still being received, a row is added to it, and the
// end line publishes it. Any other text counts as the answer to a command, if one is still
// awaited.
void take_console_notice(Console& console, const std::string& text, float now) {
  const std::optional<WhoLine> line = parse_who_line(text);
  if (line && std::holds_alternative<WhoBegin>(*line)) {
    const WhoBegin& b = std::get<WhoBegin>(*line);
    console.incoming.emplace();
    // The begin line's count is a hint only, capped before it reserves anything.
    console.incoming->reserve(static_cast<std::size_t>(std::min<std::uint64_t>(b.count, kWhoReserveHint)));
    console.server_number = b.server;
    return;
  }
  if (line && std::holds_alternative<PlayerRow>(*line)) {
    // A row that arrives with no list begun is dropped.
    if (!console.incoming) return;
    console.incoming->push_back(std::get<PlayerRow>(*line));
    return;
  }
  if (line) {
    std::vector<PlayerRow> rows = console.incoming ? std::move(*console.incoming) : std::vector<PlayerRow>{};
    console.incoming.reset();
    const auto gm = std::ranges::count_if(rows, [](const PlayerRow& r) { return r.kind == PlayerKind::Gm; });
    const auto ai = std::ranges::count_if(rows, [](const PlayerRow& r) { return r.kind == PlayerKind::Ai; });
    const auto total = static_cast<std::ptrdiff_t>(rows.size());
    // There are three kinds, so whatever is neither GM nor AI is counted as real.
    ORV_LOG(info, kLog, "gm: /who -> {} online on server {}: {} GM, {} real, {} AI", total, console.server_number, gm,
            total - gm - ai, ai);
    // Names and accounts come from the server: escaped, they cannot forge or steer the log. The
    // accounts are other players': the reports learn them before they are logged.
    for (const PlayerRow& r : rows) online::note_listed_account(r.account);
    for (const PlayerRow& r : rows)
      ORV_LOG(info, kLog, "gm: who {} ({}) lv {} {} map {} at {},{} {}", shell::log_safe(r.name), shell::log_safe(r.account), r.level,
              item_info::class_name(r.class_code), r.map, r.x, r.y, debug_name(r.kind));
    // Moved only now, because the logging above still reads the rows.
    console.players = std::move(rows);
    console.who_done_at = now;
    // Clearing the question keeps the timeout in ask_who_for_players from firing for a list that
    // has arrived.
    console.who_asked_at.reset();
    console.server_patched = true;
    const std::size_t shown = shown_players(console);
    // The new list may be shorter under the current filter: a scroll of 25 with 10 players shown
    // becomes 9.
    console.scroll[0] = shown == 0 ? 0 : std::min<std::uint32_t>(console.scroll[0], static_cast<std::uint32_t>(shown - 1));
    console.redraw = true;
    return;
  }
  // Outside this time window an ordinary notice leaves the status line alone.
  if (console.answer_until > now) {
    ORV_LOG(info, kLog, "gm: answer: {}", shell::log_safe(text));
    console.status = Status{text, rgb(100, 150, 255)};
    console.redraw = true;
  }
}

void read_console_notices(engine::World& world) {
  std::vector<std::string> texts;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event))
      if (auto text = notice_text(raw->bytes)) texts.push_back(std::move(*text));
  // Runs without a notice end here, before mutable access to the console is taken.
  if (texts.empty()) return;
  Console& console = world.resource_mut<Console>();
  const float now = console_now(world);
  for (const std::string& t : texts) take_console_notice(console, t, now);
}

// With neither time set the question is sent; with who_asked_at set it waits for an answer or the
// timeout; with only who_done_at set it stays quiet.
void ask_who_for_players(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const Console* seen = world.get_resource<Console>();
  if (!panes || !seen || !panes->is_open(kPane) || seen->tab != ConsoleTab::Players) return;
  const float now = console_now(world);
  if (seen->who_asked_at) {
    const float t = *seen->who_asked_at;
    // Asked at 10.0, the question is given up once the clock passes 16.0, provided no list was
    // finished after it was asked.
    if (now - t > kWhoTimeout && (!seen->who_done_at || t > *seen->who_done_at)) {
      Console& console = world.resource_mut<Console>();
      console.who_asked_at.reset();
      // Counts as settled even without an answer, or the next run would ask again at once.
      console.who_done_at = now;
      // A server that has answered before keeps its mark, so one lost reply does not disable
      // "/give".
      if (console.server_patched != true) {
        console.server_patched = false;
        ORV_LOG(info, kLog, "gm: no /who answer: the server lacks gm-console.patch");
        set_console_status(console, "No answer to /who: this server doesn't have it yet (gm-console.patch). Type a name below.",
                           kErrorColour);
      }
    }
    return;
  }
  if (seen->who_done_at) return;
  Console& console = world.resource_mut<Console>();
  ORV_LOG(info, kLog, "gm: -> /who");
  if (send_console_line(world, "/who")) {
    // Set only after a successful send, as this starts the timeout.
    console.who_asked_at = now;
  } else {
    // Nothing went out: no answer is awaited, and the server is judged by nothing. Refresh asks again.
    console.who_done_at = now;
    ORV_LOG(info, kLog, "gm: /who not sent: not connected");
    set_console_status(console, "Not sent (not connected): /who", kErrorColour);
  }
  console.redraw = true;
}

}  // namespace orv::gm
