/*
 * Plays two timed scripts, each with a cursor that survives between frames, so an entry is used up
 * once. Fake entries pass through fake_bytes, which asks the world for tiles and monster indexes
 * by way of the lookups, and end as network events inside the client. Entries to send hold plain
 * hex bytes and go to net::send_packet. Both systems wait for a character, though ORV_MAP also
 * lets the fake script start, and both do nothing while acts_here refuses.
 */
#include "dev_view/packets.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "dev_core/acts_here.hpp"
#include "dev_core/switches.hpp"
#include "dev_view/switches.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "net/parse.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <string>

namespace orv::dev {
namespace {

float script_clock(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

bool character_loaded(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats != nullptr && !stats->name.empty();
}

std::optional<std::pair<std::int32_t, std::int32_t>> hero_tile(engine::World& world) {
  for (auto [e, hero] : world.query<const player::Player>()) return hero.tile;
  return std::nullopt;
}

// Dying monsters are passed over, so a script that names the same class twice can reach the next
// one once the first is dying.
std::optional<std::uint16_t> monster_of_class(engine::World& world, std::uint16_t class_number) {
  for (auto [e, actor] : world.query<const actors::Actor>())
    if (actor.is_monster() && actor.class_number == class_number && !actor.dying) return actor.index;
  return std::nullopt;
}

// Entries before next are played or skipped for good. Only the fake script uses started and
// offset; the send script runs on the unshifted clock.
struct ScriptCursor {
  std::size_t next = 0;
  bool started = false;
  float offset = 0.0f;
};

}  // namespace

// Leading zeros add nothing, so "00C1" gives 0xC1. "1FF" grows 1, 31, 511 and is refused at the
// last digit; testing inside the loop also keeps a long token from overflowing value.
std::optional<std::uint8_t> hex_byte(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : token) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + unsigned(digit);
    if (value > 0xFF) return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

// Tokens that fit no form are dropped without a word, so a typing error shortens the packet
// instead of stopping it.
FakeBytes fake_bytes(const std::vector<std::string_view>& tokens, const FakeLookups& lookups) {
  FakeBytes out;
  for (std::string_view t : tokens) {
    if (t.size() > 2 && (t.starts_with("px") || t.starts_with("py"))) {
      if (const auto delta = parse_i32(t.substr(2))) {
        const auto tile = lookups.hero_tile ? lookups.hero_tile() : std::nullopt;
        // Without a hero tile the number counts from 0. With the hero at x 250, px10 gives 260,
        // whose low byte is 4.
        const std::int32_t base = tile ? (t[1] == 'x' ? tile->first : tile->second) : 0;
        // The low byte of the sum, which may pass the 32-bit range.
        out.bytes.push_back(static_cast<std::uint8_t>((std::uint32_t(base) + std::uint32_t(*delta)) & 0xFF));
        continue;
      }
    }
    if (t.starts_with("id:")) {
      const auto class_number = shell::parse_unsigned<std::uint16_t>(t.substr(3));
      const auto index = class_number && lookups.monster_of_class ? lookups.monster_of_class(*class_number) : std::nullopt;
      // The bytes gathered so far stay in the result, so the caller must test no_such_monster
      // before it uses them.
      if (!index) {
        out.no_such_monster = true;
        return out;
      }
      // The index goes in high byte first: 0x0123 becomes 01 23.
      out.bytes.push_back(static_cast<std::uint8_t>(*index >> 8));
      out.bytes.push_back(static_cast<std::uint8_t>(*index & 0xFF));
      continue;
    }
    if (const auto b = hex_byte(t)) out.bytes.push_back(*b);
  }
  return out;
}

void play_fake_packets(engine::World& world) {
  const auto script = text("ORV_FAKE");
  if (!script) return;
  std::size_t heroes = 0;
  for ([[maybe_unused]] auto [e, hero] : world.query<const player::Player>()) ++heroes;
  // Checked before the cursor is touched, so the script stands still while there is no hero or
  // more than one.
  if (heroes != 1) return;
  ScriptCursor& s = world.local<ScriptCursor>();
  if (!acts_here(world, "ORV_FAKE")) return;
  const std::vector<std::string_view> entries = split(*script, ';');
  const float t = script_clock(world);
  if (!s.started) {
    // started stays false here, so the start is tried again on the next frame.
    if (!character_loaded(world) && !present("ORV_MAP")) return;
    // The first entry that has a readable time sets t0; entries without one are ignored here as
    // they are below.
    float t0 = 0.0f;
    for (std::string_view entry : entries) {
      const auto w = shell::words(entry);
      if (const auto first = w.empty() ? std::nullopt : parse_f32(w.front())) {
        t0 = *first;
        break;
      }
    }
    // Puts the first entry at least one second after the start. With t0 5 and the world reached at
    // 12, the offset is 8 and the entry plays at 13; reached at 3, the sum is -1 and the script
    // keeps its own times.
    s.offset = std::max(t + 1.0f - t0, 0.0f);
    s.started = true;
    if (s.offset > 0.0f) ORV_LOG(info, kLog, "fake packets: world reached late, script moved {:.1f} s later", s.offset);
  }
  const FakeLookups lookups{[&world] { return hero_tile(world); },
                            [&world](std::uint16_t c) { return monster_of_class(world, c); }};
  while (s.next < entries.size()) {
    const std::string_view entry = entries[s.next];
    const auto tokens = shell::words(entry);
    const auto at = tokens.empty() ? std::nullopt : parse_f32(tokens.front());
    // An entry without a time is passed over, such as the empty piece after a closing ";".
    if (!at) {
      ++s.next;
      continue;
    }
    // The first entry not yet due ends the frame's work, so entries play in written order: one
    // with an earlier time placed after it has to wait. Entries already due all play in the same
    // frame.
    if (*at + s.offset > t) break;
    ++s.next;
    const FakeBytes made = fake_bytes({tokens.begin() + 1, tokens.end()}, lookups);
    if (made.no_such_monster) {
      ORV_LOG(info, kLog, "fake packet skipped (no such monster in view): {}", entry);
      continue;
    }
    if (made.bytes.size() < 3) continue;
    ORV_LOG(info, kLog, "fake packet: {}", entry);
    auto parsed = net::parse_server_packet(made.bytes);
    // The raw bytes go out ahead of the events parsed from them, and go out alone when parsing
    // gives nothing.
    world.write(net::NetEvent{net::Raw{made.bytes}});
    if (parsed)
      for (net::NetEvent& e : *parsed) world.write(std::move(e));
  }
}

void send_raw_packets(engine::World& world) {
  const auto script = text("ORV_SEND");
  if (!script || !character_loaded(world)) return;
  ScriptCursor& s = world.local<ScriptCursor>();
  if (!acts_here(world, "ORV_SEND")) return;
  const std::vector<std::string_view> entries = split(*script, ';');
  const float t = script_clock(world);
  while (s.next < entries.size()) {
    const std::string_view entry = entries[s.next];
    const auto tokens = shell::words(entry);
    // Unlike in the fake script, a missing or unreadable time counts as 0, so the entry is due at
    // once. The first token is never sent as a byte, whether it was a number or not.
    const float at = tokens.empty() ? 0.0f : parse_f32(tokens.front()).value_or(0.0f);
    if (at > t) break;
    ++s.next;
    std::vector<std::uint8_t> bytes;
    for (std::size_t k = 1; k < tokens.size(); ++k)
      if (const auto b = hex_byte(tokens[k])) bytes.push_back(*b);
    if (bytes.size() < 3) continue;
    ORV_LOG(info, kLog, "dev: ORV_SEND {}", entry);
    if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(bytes));
  }
}

}  // namespace orv::dev
