#pragma once
// The rules behind the helper's support casts: the party members a heal or a buff can reach, the
// buffs the summon takes, and when a buff the helper gave another is due again.
#include "helper/tick_view.hpp"
#include "helper_core/helper.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::party {
struct PartyMember;
}

namespace orv::helper {

inline constexpr std::uint16_t kHeroTarget = 512;  // the hero in the buff log

struct MemberInReach {
  std::uint16_t index = 0;  // the member's actor
  std::string name;
  std::uint8_t share = 0;   // life in tenths, as the party list has it
};

// In party-list order: the members seen alive within 10 tiles of the hero (the first player of the
// member's name stands for them) and, with the home mode on, no farther from home than the hunting
// circle's radius + 1 (the hero's own name is not held to home).
std::vector<MemberInReach> party_in_reach(const TickView& v, std::span<const party::PartyMember> members, const Setup& s,
                                          Tile home);

// The summon's buffs to try, in order: skills 27 and 28 among the party buffs (while the party is
// buffed), then among the own buffs, each once.
std::vector<std::uint16_t> summon_buff_candidates(const Setup& s);

// Whether the helper's buff `skill` on `target` is due: near its end by the log (within a tenth of
// its length, at least 5 s), on the recast timer, or missing on the target 3 s after the cast;
// never given yet and missing.
bool buff_due(const Helper& h, const Setup& s, std::uint16_t skill, std::uint16_t target, bool shows, float now);

}  // namespace orv::helper
