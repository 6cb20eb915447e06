// The fortress event's answers (C1 .. BD ..) turned into Brennisk, with the state request on
// arrival, the result sounds and the ballista shots.
#include "audio_core/sfx.hpp"
#include "brennisk/brennisk.hpp"
#include "brennisk/log_target.hpp"
#include "canvas/canvas.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <span>
#include <vector>

namespace orv::brennisk {
namespace {

// The distance between rows. The last field read sits at offset 16, so the final three bytes of a
// row are not used.
constexpr std::size_t kRowBytes = 20;
constexpr std::size_t kMaxRows = 5;

std::int32_t i32_le(std::span<const std::uint8_t> p, std::size_t at) { return static_cast<std::int32_t>(net::le32(p, at)); }

// The whole packet's least length by sub code; 0: a sub code the client does not read.
std::size_t min_length(std::uint8_t sub) {
  // The handlers index the packet without further checks, apart from the rows of 0x08, so reading
  // a field further in means raising the length here. For 0x02 the shield takes bytes 4 to 7 and
  // the altars 8 to 12, which makes 13.
  switch (sub) {
    case 0x00: return 6;
    case 0x02: return 13;
    case 0x03: return 8;
    case 0x04: return 6;
    case 0x05: return 9;
    case 0x07: return 12;
    case 0x08: return 5;
    case 0x09: return 5;
    case 0x0C: return 10;
    default: return 0;
  }
}

// What the answer handlers share during one update; now is read once, so packets handled together
// get the same time.
struct Frame {
  engine::World& world;
  Brennisk& b;
  float now;
};

void tell(engine::World& world, std::string text) { world.resource_mut<ui::Asks>().tell(std::move(text)); }

void event_state(Frame& f, std::uint8_t o, std::uint8_t s) {
  Brennisk& b = f.b;
  // Compares with the stored values, which is why they are overwritten only at the end.
  if (o != b.occupation || s != b.state) ORV_LOG(info, kLog, "brennisk: occupation {} state {}", o, s);
  // The outcome is taken once: a repeated state 5 neither restarts the banner's clock nor plays
  // the sound again. Occupation 0 is a win, 2 gives no outcome here, and any other value is a
  // loss.
  if (s == 5 && o != 2 && !b.result) {
    const bool won = o == 0;
    b.result = won;
    b.result_at = f.now;
    ORV_LOG(info, kLog, "brennisk: the battle is {}", won ? "won" : "lost");
    f.world.write(audio::Sfx{won ? "Sound/w35/BK_win.wav" : "Sound/w35/BK_lose.wav"});
  }
  // Any state up to 4 drops the old outcome, which lets the next state 5 set a new one.
  if (s <= 4) {
    b.result.reset();
    b.result_at = 0.0f;
    // State 3 also clears the figures of the last battle. Health -1 keeps Drezhall's bar off the
    // panel, which draws it only above 0.
    if (s == 3) {
      b.heroes.clear();
      b.timer.reset();
      b.our_rank.reset();
      b.drezhall_health = -1;
      b.dark_elves = 0;
    }
  }
  if (s != 3 && s != 4) b.contract.reset();
  b.occupation = o;
  b.state = s;
}

// The contract kept is the pending one; the altar index in the packet is only logged. The pending
// contract is cleared on either answer, so a later answer cannot take it up again.
void contract_answer(Frame& f, std::span<const std::uint8_t> p) {
  const bool made = p[4] == 1;
  const std::uint16_t altar = net::be_index(p, 6);
  ORV_LOG(info, kLog, "brennisk: contract with altar {}: {} (altar state {})", altar, made ? "made" : "refused", p[5]);
  if (made) {
    tell(f.world, item_info::game_text(1953) + "\n" + item_info::game_text(1954));
    f.b.contract = f.b.pending_contract;
  } else {
    const auto* stats = f.world.get_resource<canvas::Stats>();
    // The level text is used only when the stats are known and below 260; with no stats the
    // general refusal is shown.
    if (stats != nullptr && stats->level < 260)
      tell(f.world, item_info::game_text(2004) + "\nOnly level 260 and above can make a contract.");
    else
      tell(f.world, item_info::game_text(2008));
  }
  f.b.pending_contract.reset();
}

void heroes_answer(Frame& f, std::span<const std::uint8_t> p) {
  // The count byte comes from the server and may exceed the list, so it is capped at five rows.
  const std::size_t rows = std::min<std::size_t>(p[4], kMaxRows);
  std::vector<HeroEntry> heroes;
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t at = 5 + kRowBytes * i;
    // The byte at offset 16 is the last one read, so row 1, which starts at 25, needs a packet of
    // at least 42 bytes. Returning here leaves the earlier heroes list in place.
    if (p.size() <= at + 16) return;  // a row cut short: the whole answer goes
    const std::span<const std::uint8_t> field = p.subspan(at + 1, 10);
    // A name ends at its first zero byte or after ten bytes, so a full-length name needs no
    // terminator.
    std::size_t len = 0;
    while (len < field.size() && field[len] != 0) ++len;
    heroes.push_back(HeroEntry{net::utf8_lossy(field.first(len)), i32_le(p, at + 12), p[at], p[at + 16]});
  }
  std::vector<std::string> shown;
  for (const HeroEntry& h : heroes) shown.push_back(fmt::format("({:?}, {})", h.name, h.score));
  ORV_LOG(info, kLog, "brennisk: heroes [{}]", fmt::join(shown, ", "));
  f.b.heroes = std::move(heroes);
}

void answer(Frame& f, std::span<const std::uint8_t> p) {
  Brennisk& b = f.b;
  switch (p[3]) {
    case 0x00: event_state(f, p[4], p[5]); break;
    case 0x02: {
      const std::int32_t shield = i32_le(p, 4);
      // Only the log depends on this comparison; it has to be made before the new values are
      // stored.
      const bool same = shield == b.shield && std::equal(p.begin() + 8, p.begin() + 13, std::begin(b.altars));
      if (!same)
        ORV_LOG(info, kLog, "brennisk: statue shield {} %, altars [{}]", shield, fmt::join(p.subspan(8, 5), ", "));
      b.shield = shield;
      std::copy(p.begin() + 8, p.begin() + 13, std::begin(b.altars));
      break;
    }
    case 0x03: contract_answer(f, p); break;
    case 0x04: {
      // Bytes 4 and 5 are hours and minutes: 1 and 30 give 90.
      const std::int32_t minutes = p[4] * 60 + p[5];
      std::uint8_t repeats = 0;
      // Counts how often the same minute value has come again, stopping at 255 instead of wrapping
      // to 0. panel_clock picks its starting seconds from this count, and a new value starts again
      // at 0.
      if (b.timer && b.timer->minutes == minutes) repeats = b.timer->repeats == 255 ? 255 : b.timer->repeats + 1;
      b.timer = Countdown{minutes, repeats, f.now};
      break;
    }
    case 0x05: {
      const std::int32_t health = i32_le(p, 4);
      // Logged when Drezhall's health crosses 0 or the number of dark elves changes, not on each
      // loss of health.
      if ((health > 0) != (b.drezhall_health > 0) || p[8] != b.dark_elves)
        ORV_LOG(info, kLog, "brennisk: Drezhall {} %, {} dark elves", health, p[8]);
      b.drezhall_health = health;
      b.dark_elves = p[8];
      break;
    }
    case 0x07: {
      const std::uint32_t experience = net::le32(p, 8);
      ORV_LOG(info, kLog, "brennisk: our rank {} with {} experience", rank_letter(p[4]), experience);
      b.our_rank = std::pair{p[4], experience};
      break;
    }
    case 0x08: heroes_answer(f, p); break;
    case 0x09:
      ORV_LOG(info, kLog, "brennisk: zaldrin machine bonus +{} %", p[4]);
      b.bonus = p[4];
      break;
    case 0x0C: {
      const std::uint16_t id = net::be16(p, 4);
      ORV_LOG(info, kLog, "brennisk: ballista {} shoots from ({}, {}) at ({}, {})", id, p[6], p[7], p[8], p[9]);
      f.world.write(effects::TankerShot{p[8], p[9], p[6]});
      break;
    }
    default: break;
  }
}

}  // namespace

std::string_view rank_letter(std::uint8_t rank) {
  static constexpr std::string_view kLetters[] = {"D", "C", "B", "A", "S"};
  return rank < 5 ? kLetters[rank] : "?";
}

void update_brennisk(engine::World& world) {
  Brennisk& b = world.resource_mut<Brennisk>();
  bool switched = false;
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) switched = true;
  // Cleared before the packets are handled, so an answer that arrives in the same update as the
  // switch still counts.
  if (switched) {
    b.walk_map.reset();
    b.pending_contract.reset();
    b.contract.reset();
  }
  const auto* map = world.get_resource<world::TerrainMap>();
  // Having no terrain counts as map 0, so losing the fortress terrain and getting it back is a new
  // arrival and asks for the state again.
  const std::uint16_t now_map = map != nullptr ? map->record.map : 0;
  if (b.last_map != now_map) {
    b.last_map = now_map;
    if (now_map == kFortressMap) {
      ORV_LOG(info, kLog, "brennisk: entered the fortress, asking the state (BD 00)");
      if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x04, 0xBD, 0x00});
    }
  }

  // Matching packets are copied out before any is answered, as the answers themselves write
  // messages and change resources.
  std::vector<std::vector<std::uint8_t>> packets;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&e);
    // The size test stands before the byte tests, since they and the sub code below need four
    // bytes.
    if (raw == nullptr || raw->bytes.size() < 4 || raw->bytes[0] != 0xC1 || raw->bytes[2] != 0xBD) continue;
    const std::size_t least = min_length(raw->bytes[3]);
    // Unread sub codes and packets that are too short are dropped here without a log line.
    if (least != 0 && raw->bytes.size() >= least) packets.push_back(raw->bytes);
  }
  Frame f{world, b, world.resource<engine::Time>().elapsed_secs};
  for (const auto& p : packets) answer(f, p);
}

}  // namespace orv::brennisk
