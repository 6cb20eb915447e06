/*
 * Decides whom the helper's support casts can reach and when they are due, reading its arguments
 * and changing nothing. Members are matched to actors by name, and the timing of a buff rests
 * first on the log of the helper's casts.
 */
#include "helper/support.hpp"

#include "helper/notices.hpp"
#include "party_core/party.hpp"

#include <algorithm>

namespace orv::helper {

std::vector<MemberInReach> party_in_reach(const TickView& v, std::span<const party::PartyMember> members, const Setup& s,
                                          Tile home) {
  std::vector<MemberInReach> out;
  // A hunting range of 6 gives 9 + 1 = 10 tiles.
  const std::int32_t home_limit = scaled_radius(s.hunt_range) + 1;
  for (const party::PartyMember& m : members) {
    const auto seen = std::find_if(v.actors.begin(), v.actors.end(), [&](const MonsterView& a) { return a.player && a.name == m.name; });
    if (seen == v.actors.end() || seen->dead || tile_distance(seen->tile, v.hero) > 10) continue;
    if (s.home && m.name != v.hero_name && tile_distance(seen->tile, home) > home_limit) continue;
    out.push_back({seen->index, m.name, m.hp_tenths});
  }
  return out;
}

std::vector<std::uint16_t> summon_buff_candidates(const Setup& s) {
  std::vector<std::uint16_t> out;
  const auto take = [&](const std::array<std::uint16_t, 3>& slots) {
    for (std::uint16_t skill : slots)
      if ((skill == 27 || skill == 28) && std::find(out.begin(), out.end(), skill) == out.end()) out.push_back(skill);
  };
  if (s.party_buff) take(s.party_buffs);
  take(s.buffs);
  return out;
}

bool buff_due(const Helper& h, const Setup& s, std::uint16_t skill, std::uint16_t target, bool shows, float now) {
  const auto logged = h.buff_log.find({skill, target});
  if (logged == h.buff_log.end()) return !shows;
  const auto [cast_at, secs] = logged->second;
  // A 60 s buff is renewed with under 6 s left, a 20 s one with under 5 s.
  if (cast_at + secs - now < std::max(0.1f * secs, 5.0f)) return true;
  // With the timer in use, whether the buff still shows is not asked, so a missing one waits for
  // the timer too.
  if (!s.recast_before_out && s.recast_every_secs > 0) return now - cast_at >= static_cast<float>(s.recast_every_secs);
  return !shows && now - cast_at > 3.0f;
}

}  // namespace orv::helper
