#pragma once
// The client's picture of the Brennisk fortress event (map 34), written by the fortress event's
// packet system from the server's BD answers and read by the talk, the music, the effects, the
// fortress HUD and its intro.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::brennisk {

inline constexpr std::uint16_t kFortressMap = 34;

struct HeroEntry {
  std::string name;  // at most 10 bytes
  std::int32_t score = 0;
  std::uint8_t rank = 0;
  std::uint8_t class_code = 0;
  bool operator==(const HeroEntry&) const = default;
};

// The event clock: whole minutes as the server counts them, how often the same value came in a
// row (the HUD runs its seconds from that) and when it last came.
struct Countdown {
  std::int32_t minutes = 0;
  std::uint8_t repeats = 0;
  float received_at = 0.0f;
  bool operator==(const Countdown&) const = default;
};

struct AltarContract {
  std::uint16_t altar = 0;  // the altar's server object id
  std::int32_t x = 0, y = 0;
  bool operator==(const AltarContract&) const = default;
};

struct Brennisk {
  std::vector<HeroEntry> heroes;
  std::optional<Countdown> timer;
  std::optional<AltarContract> pending_contract;
  std::optional<AltarContract> contract;
  std::optional<bool> result;  // true: the fortress held
  float result_at = 0.0f;
  std::optional<std::pair<std::uint8_t, std::uint32_t>> our_rank;  // rank byte, experience
  std::optional<std::uint16_t> last_map;
  std::int32_t shield = 0;
  std::int32_t drezhall_health = -1;  // -1: not reported yet
  std::optional<std::uint8_t> walk_map;  // the occupation whose walk map was last applied
  std::uint8_t occupation = 0;           // 0 the fortress holds, 1 occupied, 2 war
  std::uint8_t state = 0;                // 3 starts a battle, 5 ends it; 3 and 4 let the hero onto an altar
  std::uint8_t altars[5] = {};           // high nibble the altar's state, low nibble contracts left
  std::uint8_t dark_elves = 0;
  std::uint8_t bonus = 0;
};

// The hero walked onto an altar of the fortress (NPC classes 205..209).
struct AltarClick {
  std::int32_t x = 0, y = 0;  // the altar's tile
  std::uint16_t index = 0;    // its object id
  std::uint16_t class_number = 0;
};

}  // namespace orv::brennisk
