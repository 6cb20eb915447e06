/*
 * Holds the rules of a cast as functions over plain values, so the flow in cast_skill can ask them
 * step by step: which skill, whether it is allowed, how far it reaches, and what goes into the
 * packet. Times are in seconds and distances in tiles, while a record's delay and the echo figures
 * are in milliseconds. Apart from echo_wait, which reads the shared step ring under its lock, the
 * results depend only on the arguments.
 */
#include "skills/casting/cast_rules.hpp"

#include "player_core/step_ring.hpp"
#include "skills/skill_table.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace orv::skills {

bool aims_agree(const CastAim& a, const CastAim& b) {
  // Only the fields that belong to the kind are compared below, so leftover values in the others
  // do not matter.
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case AimKind::Me: return true;
    case AimKind::Ground: return a.x == b.x && a.y == b.y;
    case AimKind::Monster:
    case AimKind::Player: return a.index == b.index;
  }
  return false;
}

std::optional<CastChoice> choose_cast(const std::optional<CastAim>& request, const std::optional<PendingCast>& pending,
                                      std::optional<std::uint16_t> current_skill) {
  if (!request) return std::nullopt;
  // A pending skill goes before the selected one, but only for its own aim. For another aim it is
  // left pending and the selected skill is cast. The flag tells nova_request that the cast came
  // from a pending one.
  if (pending && aims_agree(pending->aim, *request)) return CastChoice{pending->skill, true};
  if (!current_skill) return std::nullopt;
  return CastChoice{*current_skill, false};
}

const SkillRecord& record_of(std::span<const SkillRecord> records, std::uint16_t skill) {
  // It is static because a reference to it is returned. A record without a name counts as missing,
  // whatever its numbers say.
  static const SkillRecord kEmpty{};
  if (skill >= records.size() || records[skill].name.empty()) return kEmpty;
  return records[skill];
}

// The list serves two rules: cast_skill skips the swing pacing for these skills, and
// safe_tile_buff allows them on safe tiles. An added skill changes both.
bool tokenless_buff(std::uint16_t skill) { return skill_in(skill, {16, 18, 26, 27, 28, 48, 64, 77}); }

bool safe_tile_buff(std::uint16_t skill, std::uint16_t map) {
  const bool event_map = (map >= 11 && map <= 23) || map == 52 || map == 53;
  return event_map && tokenless_buff(skill);
}

Requirements check_requirements(const CastFacts& f) {
  static const SkillRecord kEmpty{};
  const SkillRecord& r = f.record ? *f.record : kEmpty;
  Requirements q;
  q.dead = f.dead;
  q.safe = f.on_safe_tile && !safe_tile_buff(f.skill, f.map);
  if (f.cooldowns) {
    const auto it = f.cooldowns->find(f.skill);
    // The stored value is the time the cooldown ends. A cast at 10.0 with a delay of 1500 ms
    // stores 11.5, and at 11.5 the skill is free again.
    q.cooling = it != f.cooldowns->end() && it->second > f.now;
  }
  q.short_of_stats = f.energy < energy_needed(r, f.class_number) || f.command < r.command;
  q.mana_short = f.mana < r.mana;
  q.ability_short = r.ability != 0 && f.ability < r.ability;
  q.refused = q.safe || q.dead || q.mana_short || q.ability_short || q.cooling || q.short_of_stats;
  // A skill that costs more than the hero's full mana can never be paid by waiting, so a cost of
  // 80 against a maximum of 60 ends the automatic attack.
  q.keeps_auto_attack = !q.dead && !q.safe && !q.short_of_stats && f.max_mana >= r.mana;
  return q;
}

float cast_range(std::uint16_t skill, std::uint32_t distance, bool wide_evil_spirit) {
  if (skill == 9 && !wide_evil_spirit) distance = std::min<std::uint32_t>(distance, 4);
  return static_cast<float>(distance);
}

float skill_range(std::uint16_t skill, std::uint32_t distance, bool wide_evil_spirit) {
  // The floor of 1 lets a record with distance 0 reach the next tile. Skill 19 with distance 6
  // gets 7.2, and skill 41 with distance 0 gets 1.2, which is still short of a diagonal neighbour
  // at 1.41.
  float range = std::max(cast_range(skill, distance, wide_evil_spirit), 1.0f);
  if ((skill >= 19 && skill <= 23) || skill_in(skill, {41, 42, 43, 47, 49, 60, 61, 66, 74, 78})) range *= 1.2f;
  return range;
}

bool has_range_rule(player::UseKind kind) {
  using player::UseKind;
  return kind != UseKind::Own && kind != UseKind::Ally && kind != UseKind::Nova;
}

OutOfRange out_of_range(player::UseKind kind, bool actor_aim, std::uint32_t record_distance, std::uint16_t skill,
                        bool pending_set) {
  using player::UseKind;
  // A record distance of 0 normally means no walk; skills 10 and 14 walk all the same while a cast
  // is pending.
  const bool walk_rule = actor_aim && (record_distance != 0 || ((skill == 10 || skill == 14) && pending_set));
  switch (kind) {
    case UseKind::Target: return actor_aim ? OutOfRange::Walk : OutOfRange::CastHere;
    case UseKind::Buff:
    case UseKind::AroundUs: return walk_rule ? OutOfRange::Walk : OutOfRange::CastHere;
    case UseKind::AtSpot: return walk_rule ? OutOfRange::Walk : OutOfRange::Stop;
    case UseKind::Teleport: return OutOfRange::Stop;
    default: return OutOfRange::CastHere;
  }
}

float aim_angle(float dx, float dy) {
  // Swapping the arguments and negating dy puts 0 at -y: (1, 0) gives 90, (0, 1) gives 180, and
  // (-1, 0) gives -90, which becomes 270.
  float a = std::atan2(dx, -dy) * 180.0f / 3.14159265358979f;
  if (a < 0.0f) a += 360.0f;
  // Adding 360 to a tiny negative angle can round to exactly 360, which is wrapped to 0 here.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

std::uint8_t direction_byte(float angle) {
  const float t = std::trunc(angle / 360.0f * 255.0f);
  // The negated test catches NaN and negative values, and the upper bound keeps the conversion in
  // range. An angle of 90 gives 63.75 and so 63; 360 gives 255, which wraps to 0.
  if (!(t >= 0.0f) || t >= 255.0f * 255.0f) return 0;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(t) % 255u);
}

TilePair nearest_landing(TilePair target, TilePair hero, const std::function<bool(TilePair)>& landing_ok) {
  std::optional<TilePair> best;
  std::int64_t best_sq = std::numeric_limits<std::int64_t>::max();
  for (const auto& [dx, dy] : kNeighbourOrder) {
    const TilePair t{target.first + dx, target.second + dy};
    if (!landing_ok(t)) continue;
    const std::int64_t ex = t.first - hero.first, ey = t.second - hero.second;
    const std::int64_t sq = ex * ex + ey * ey;
    // The strict comparison keeps the earlier neighbour on a tie. For target (10, 10) and hero (5,
    // 10), tile (9, 10) wins with 16; if it is closed, (9, 9) and (9, 11) both have 17 and (9, 9)
    // is taken.
    if (sq < best_sq) {
      best = t;
      best_sq = sq;
    }
  }
  // The fallback has not passed landing_ok, so the caller has to test the landing itself.
  return best.value_or(hero);
}

std::vector<TilePair> ally_candidates(TilePair hero, std::span<const std::uint8_t> attributes) {
  std::vector<TilePair> out;
  for (const auto& [dx, dy] : kNeighbourOrder) {
    const std::int64_t x = std::int64_t{hero.first} + dx, y = std::int64_t{hero.second} + dy;
    if (x < 0 || y < 0 || x > 255 || y > 255) continue;
    // The grid is stored row by row, 256 tiles wide, so (3, 2) is byte 515. A short or empty grid
    // gives no candidates.
    const auto at = static_cast<std::size_t>(x + 256 * y);
    if (at >= attributes.size() || attributes[at] >= 2) continue;
    out.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  }
  return out;
}

std::size_t draw_candidate(std::size_t n, float u) {
  if (n == 0) return 0;
  const auto i = static_cast<std::size_t>(std::trunc(static_cast<double>(n) * std::clamp(u, 0.0f, 1.0f)));
  // A draw of exactly 1 gives n, which the remainder wraps to the first candidate instead of
  // running past the end.
  return i % n;
}

std::uint16_t packet_target(player::UseKind kind, const CastAim& aim) {
  using player::UseKind;
  const std::uint16_t index = aim.kind == AimKind::Me ? kHeroTarget : aim.index;
  if (kind == UseKind::AroundUs || kind == UseKind::AtSpot) {
    // A ground aim gets all ones whatever its index field holds.
    return (index == 0 || index == kHeroTarget || aim.kind == AimKind::Ground) ? std::uint16_t{0xFFFF} : index;
  }
  if (kind == UseKind::Own) return kHeroTarget;
  return index;
}

net::Packet ally_move_packet(std::uint16_t ally, std::uint8_t x, std::uint8_t y) {
  return {0xC3, 0x07, 0xB0, static_cast<std::uint8_t>(ally & 0xFF), static_cast<std::uint8_t>(ally >> 8), x, y};
}

float echo_wait_for(const std::optional<player::EchoSummary>& summary) {
  if (!summary) return 1.5f;
  // A p95 of 400 ms gives 0.7 s, 100 ms is raised to 0.6 s, and 5000 ms is cut to 3 s.
  return std::clamp(static_cast<float>(summary->p95) / 1000.0f + 0.3f, 0.6f, 3.0f);
}

float echo_wait() {
  std::optional<player::EchoSummary> summary;
  {
    // The lock covers the copy of the ring and its summary, since both read shared data.
    std::lock_guard lock(player::step_ring_lock());
    const player::StepRing& ring = player::step_ring();
    const std::vector<float> samples(ring.rtt.begin(), ring.rtt.end());
    summary = player::step_echo_summary(samples, ring.stalls);
  }
  return echo_wait_for(summary);
}

std::string tile_text(TilePair tile) { return fmt::format("[{}, {}]", tile.first, tile.second); }

std::string aim_text(const CastAim& aim) {
  switch (aim.kind) {
    case AimKind::Monster: return fmt::format("Monster({})", aim.index);
    case AimKind::Player: return fmt::format("Player({})", aim.index);
    case AimKind::Me: return "Me";
    case AimKind::Ground: return fmt::format("Ground({}, {})", aim.x, aim.y);
  }
  return "?";
}

const char* use_kind_name(player::UseKind kind) {
  // The names are looked up by the enum's number, so their order has to follow UseKind.
  static constexpr const char* kNames[] = {"Target", "Buff", "Own", "AroundUs", "AtSpot", "Teleport", "Ally", "Nova"};
  const auto i = static_cast<std::size_t>(kind);
  return i < 8 ? kNames[i] : "?";
}

}  // namespace orv::skills
