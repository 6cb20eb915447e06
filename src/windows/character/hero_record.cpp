/*
 * Keeps the Hero resource in step with the session's raw packets. track_hero_record copies Hero
 * when the first usable packet turns up, runs the packets through apply_hero_packet in order, and
 * writes the copy back once if it differs. Order matters: a class change finds its character by
 * name in the classes that an earlier character list filled in.
 */
#include "windows/character/hero_record.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "net/wire.hpp"
#include "shell/switches.hpp"
#include "windows_core/log_target.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace orv::windows {
namespace {

constexpr std::uint8_t kHeadC1 = 0xC1, kHeadC3 = 0xC3;

// Low byte first: 0x34, 0x12 gives 0x1234. There is no bounds check, so callers must have tested
// the packet's length.
std::uint16_t le16_at(std::span<const std::uint8_t> p, std::size_t at) {
  return static_cast<std::uint16_t>(p[at] | p[at + 1] << 8);
}

std::array<std::uint16_t, 4> fruits_at(std::span<const std::uint8_t> p, std::size_t at) {
  return {le16_at(p, at), le16_at(p, at + 2), le16_at(p, at + 4), le16_at(p, at + 6)};
}

std::string classes_text(const Hero& hero) {
  std::string out = "[";
  for (const Hero::Character& c : hero.classes) {
    if (out.size() > 1) out += ", ";
    out += fmt::format("{} {}", c.name, c.class_code);
  }
  return out + "]";
}

void read_character_list(Hero& hero, std::span<const std::uint8_t> p, const std::optional<std::string>& vault_switch) {
  // A list with no characters, or one too short for its header, gives no classes rather than an
  // entry size worked out from nothing.
  const std::size_t n = p.size() > 6 ? p[6] : 0;
  // Cleared before the length checks, so a list that cannot be read leaves no stale classes
  // behind.
  hero.classes.clear();
  if (n != 0 && p.size() >= 8) {
    // The entry size comes from the packet's length: 76 bytes with 2 characters give (76 - 8) / 2
    // = 34.
    const std::size_t s = (p.size() - 8) / n;
    // s > 15 keeps entry[15] inside the entry; the other test keeps the whole entry inside the
    // packet.
    for (std::size_t i = 0; s > 15 && 8 + s * (i + 1) <= p.size(); ++i) {
      const std::span<const std::uint8_t> entry = p.subspan(8 + s * i, s);
      // In 34-byte entries the code sits in the upper five bits, so 0x60 gives 12; other sizes
      // hold it unshifted.
      const std::uint8_t code = s == 34 ? static_cast<std::uint8_t>(entry[15] >> 3) : entry[15];
      hero.classes.push_back({net::string_from_field(entry, 1, 10), code});
    }
  }
  // A non-zero byte in the packet wins over the switch. Otherwise any switch value but "0" counts
  // as on, even an empty one.
  if (p.size() > 7 && p[7] != 0) hero.vault_extended = true;
  else hero.vault_extended = vault_switch && *vault_switch != "0";
  ORV_LOG(info, kLog, "windows: classes {}, vault {}", classes_text(hero), hero.vault_extended ? "extended" : "normal");
}

}  // namespace

bool apply_hero_packet(Hero& hero, std::span<const std::uint8_t> p, std::string_view hero_name,
                       const std::optional<std::string>& vault_switch) {
  if (p.size() < 4 || (p[0] != kHeadC1 && p[0] != kHeadC3)) return false;
  const std::uint8_t code = p[2], sub = p[3];
  if (code == 0xA3) {
    // The top bit of p[3] is masked off, so 0x02 and 0x82 followed by 0x00 both read as 2.
    if (p.size() < 7 || (p[3] & 0x7F) + 256 * p[4] != 2 || (p[5] != 201 && p[5] != 204)) return false;
    for (Hero::Character& c : hero.classes) {
      if (c.name != hero_name) continue;
      // Only the low two bits change: code 4 becomes 6 on 201 and then 7 on 204, while code 12
      // becomes 13 on 204.
      const std::uint8_t step = p[5] == 201 ? 2 : c.class_code < 12 ? 3 : 1;
      c.class_code = static_cast<std::uint8_t>((c.class_code & 0xFC) | step);
      ORV_LOG(info, kLog, "windows: {} is now class {}", c.name, c.class_code);
      break;
    }
    return true;
  }
  if (code != 0xF3) return false;
  if (sub == 0x00) {
    read_character_list(hero, p, vault_switch);
    return true;
  }
  // The last fruit count ends at byte 81, hence at least 82 bytes.
  if (sub == 0x03 && p.size() >= 82) {
    hero.pk_level = p[72];
    hero.fruits = fruits_at(p, 74);
    // Used for the log line only; it is not stored in Hero.
    const std::uint64_t next_exp = p.size() >= 24 ? net::be64(p, 16) : 0;
    ORV_LOG(info, kLog, "windows: hero state {} fruits [{}, {}, {}, {}], next exp {}", hero.pk_level, hero.fruits[0],
            hero.fruits[1], hero.fruits[2], hero.fruits[3], next_exp);
    return true;
  }
  if (sub == 0x05 && p.size() >= 32) {
    hero.fruits = fruits_at(p, 24);
    return true;
  }
  if (sub == 0x08 && p.size() >= 7 && (p[4] & 0x7F) + 256 * p[5] == 2) {
    hero.pk_level = p[6];
    return true;
  }
  return false;
}

void track_hero_record(engine::World& world) {
  std::optional<Hero> next;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&event);
    if (!raw || raw->bytes.size() < 4) continue;
    // Copied on first need, so a run without raw packets copies nothing, and later packets build
    // on the changes of earlier ones.
    if (!next) {
      const Hero* hero = world.get_resource<Hero>();
      if (!hero) return;
      next = *hero;
    }
    const std::vector<std::uint8_t>& p = raw->bytes;
    // The switch is read each time a character list comes.
    std::optional<std::string> vault_switch;
    if (p[2] == 0xF3 && p[3] == 0x00 && shell::switch_present("ORV_VAULT_EXT"))
      vault_switch = shell::env_text("ORV_VAULT_EXT").value_or("");
    const canvas::Stats* stats = world.get_resource<canvas::Stats>();
    apply_hero_packet(*next, p, stats ? std::string_view(stats->name) : std::string_view(), vault_switch);
  }
  if (next && *next != world.resource<Hero>()) world.resource_mut<Hero>() = std::move(*next);
}

}  // namespace orv::windows
