#pragma once
// The decisions of the cast flow that need no world: which skill a request casts, the costs and
// requirements, the range and what to do out of it, the direction byte, the teleport landing next
// to a target, the tiles an ally may be moved to, the packet's target field and the landing wait.
#include "net/packet.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/skill_kinds.hpp"
#include "skills_core/skills.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::skills {

using TilePair = std::pair<std::int32_t, std::int32_t>;

inline constexpr std::uint16_t kHeroTarget = 512;
inline constexpr float kRefusalHold = 0.25f;
inline constexpr float kCastHold = 0.3f;
inline constexpr double kSafeNoticeEvery = 3.0;
inline constexpr double kTeleportBlock = 2.0;
inline constexpr double kManaWait = 2.5;
inline constexpr float kLandingWaitExtra = 1.8f;

// Whether the skill is one of the list.
inline bool skill_in(std::uint16_t v, std::initializer_list<std::uint16_t> list) {
  for (const std::uint16_t x : list) {
    if (x == v) return true;
  }
  return false;
}

// Whether two aims of the same kind agree: Me always, Ground by tile, Monster and Player by index.
bool aims_agree(const CastAim& a, const CastAim& b);

struct CastChoice {
  std::uint16_t skill = 0;
  bool from_pending = false;
};
// The pending skill when it is bound to this request's aim, else the current skill; none without
// a request or without a skill.
std::optional<CastChoice> choose_cast(const std::optional<CastAim>& request, const std::optional<PendingCast>& pending,
                                      std::optional<std::uint16_t> current_skill);

// The record of the skill, or an empty record (every number 0) when the table has none.
const SkillRecord& record_of(std::span<const SkillRecord> records, std::uint16_t skill);

// The buffs that may go off on the safe tiles of the event and castle maps.
bool safe_tile_buff(std::uint16_t skill, std::uint16_t map);
// Buffs that take no swing token.
bool tokenless_buff(std::uint16_t skill);

struct CastFacts {
  std::uint16_t skill = 0;
  const SkillRecord* record = nullptr;
  std::uint8_t class_number = 0;
  std::uint32_t energy = 0, command = 0;
  std::uint32_t mana = 0, max_mana = 0, ability = 0;
  bool dead = false;
  bool on_safe_tile = false;  // the hero's tile is on the grid with bit 0 set
  std::uint16_t map = 0;
  double now = 0.0;
  const std::map<std::uint16_t, double>* cooldowns = nullptr;
};
struct Requirements {
  bool dead = false, safe = false, cooling = false, short_of_stats = false;
  bool mana_short = false, ability_short = false;
  bool refused = false;
  // Only mana, the ability gauge or the cooldown stand in the way: the automatic attack stays.
  bool keeps_auto_attack = false;
};
Requirements check_requirements(const CastFacts& facts);

// The range in tiles a skill is cast from: the record's distance (skill 9 capped at 4 while the
// wide reach is off), at least 1, and 1.2 times that for the skills that move the hero or carry far.
float cast_range(std::uint16_t skill, std::uint32_t distance, bool wide_evil_spirit);
float skill_range(std::uint16_t skill, std::uint32_t distance, bool wide_evil_spirit);

enum class OutOfRange : std::uint8_t { Walk, CastHere, Stop };
// What a cast out of range does. `actor_aim`: the aim is an actor (index neither 0 nor 512).
OutOfRange out_of_range(player::UseKind kind, bool actor_aim, std::uint32_t record_distance, std::uint16_t skill,
                        bool pending_set);
// Whether the use kind has a range rule at all.
bool has_range_rule(player::UseKind kind);

// Degrees 0..360 of the ground direction (dx, dy), 0 toward -y ("north"), 90 toward +x.
float aim_angle(float dx, float dy);
// trunc(angle / 360 * 255) mod 255.
std::uint8_t direction_byte(float angle);

// The eight neighbours in the order the landing and the ally move try them.
inline constexpr std::array<std::pair<int, int>, 8> kNeighbourOrder{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// The neighbour of the target's tile that passes `landing_ok` nearest to the hero (the earlier in
// order on a tie); the hero's own tile when none does.
TilePair nearest_landing(TilePair target, TilePair hero, const std::function<bool(TilePair)>& landing_ok);

// The hero's neighbours on the grid whose attribute byte is below 2, in order.
std::vector<TilePair> ally_candidates(TilePair hero, std::span<const std::uint8_t> attributes);
// index = trunc(n * u) mod n.
std::size_t draw_candidate(std::size_t n, float u);

// The target field of the cast packet: the aim's index for AroundUs and AtSpot (all ones when it
// is 0 or 512), 512 for Own, else the aim's index (512 for Me).
std::uint16_t packet_target(player::UseKind kind, const CastAim& aim);

// C3 07 B0, ally index little-endian, x, y.
net::Packet ally_move_packet(std::uint16_t ally, std::uint8_t x, std::uint8_t y);

// How long the steps wait for the server after a cast that moves the hero: the 95th percentile
// of the recent step echoes + 0.3 s, within 0.6 .. 3.0 s; 1.5 s before any was measured.
float echo_wait_for(const std::optional<player::EchoSummary>& summary);
// The same from the process-wide step ring.
float echo_wait();

// Texts of the log lines.
std::string aim_text(const CastAim& aim);
std::string tile_text(TilePair tile);
const char* use_kind_name(player::UseKind kind);

}  // namespace orv::skills
