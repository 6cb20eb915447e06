#pragma once
// The hero's buff clocks: when each buff on the hero started (engine seconds) and, when it can be
// known, how long it lasts; the buffs the hero gave itself; the bonus the server sent with a buff.
// Kept by the HUD's buff tracker; the buff icons, tips, the automatic helper and the character
// window read them. Also the length a buff is known to last, which the helper asks for its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace orv::hud {

struct ClockEntry {
  double start = 0.0;                     // engine seconds at the last (re)start
  std::optional<std::uint32_t> duration;  // seconds; absent when not known
  friend bool operator==(const ClockEntry&, const ClockEntry&) = default;
};

struct BuffClock {
  std::map<std::uint8_t, ClockEntry> clocks;  // by buff type
};

struct OwnBuffs {
  std::set<std::uint8_t> types;
};

struct BuffAmounts {
  std::map<std::uint8_t, std::uint32_t> amounts;  // by buff type
};

// Who cast the skill behind a buff, as buff_duration_secs takes it.
enum class Caster : std::uint8_t { Other = 0, Hero = 1, Unknown = 2 };


// The bonus of the hero's own cast of buff 1 or 2 at this energy (0 for any other buff).
constexpr std::uint32_t own_buff_amount(std::uint8_t type, std::uint32_t energy) {
  if (type == 2) return energy / 8 + 2;
  if (type == 1) return energy / 7 + 3;
  return 0;
}

// How many seconds a buff lasts, when the client can know it.
inline std::optional<std::uint32_t> buff_duration_secs(std::uint8_t type, std::uint16_t skill, Caster caster,
                                                       std::uint16_t strength, std::uint16_t agility,
                                                       std::uint16_t vitality, std::uint16_t energy) {
  const bool by_hero = caster == Caster::Hero;
  const std::uint32_t e = energy;
  switch (type) {
    case 1: return by_hero && skill == 28 ? 60 + (15 * e) / 1000 : 60;
    case 2: return by_hero && skill == 27 ? 60 + (15 * e) / 1000 : 60;
    case 3: return 3600;
    case 4: return by_hero && skill == 16 ? 60 + e / 40 : 60;
    case 5: return by_hero && skill == 64 ? static_cast<std::uint32_t>(60.0f + 0.1f * static_cast<float>(e)) : 60;
    case 6: return 600;
    case 8: {
      if (!(by_hero && skill == 48)) return 60;
      const float sum = static_cast<float>(std::uint32_t{strength} + agility + vitality + energy);
      return static_cast<std::uint32_t>(std::min(60.0f + 0.06f * sum, 180.0f));
    }
    case 10: return 120;
    case 11: return 60;
    case 55:
      if (caster == Caster::Unknown) return std::nullopt;
      if (skill == 1) return 20;
      if (skill == 38) return 10;
      return std::nullopt;
    case 56: case 58: return 10;
    case 57: return 7;
    case 61: return 2;
    default: return std::nullopt;
  }
}

// Buffs that outlast a logout: the run book keeps when their run began (the tips show it) and
// the timer looks leave them alone.
constexpr bool is_long_buff(std::uint8_t type, bool timed, std::uint32_t secs) {
  switch (type) {
    case 41: case 44: case 45: case 46: case 47: case 48: case 49: case 89: case 90: case 121: return true;
    default: return timed && secs >= 3601;
  }
}

}  // namespace orv::hud
