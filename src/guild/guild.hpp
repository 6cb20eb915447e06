#pragma once
// Least form of the guild state (the guild module fills it from the server once it is built):
// the members in view, the guild records, the hero's own entry and the two hostility names.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace orv::guild {

// Member status bytes; any other value is a plain member.
inline constexpr std::uint8_t kGuildMaster = 128;
inline constexpr std::uint8_t kOfficerHigh = 64;
inline constexpr std::uint8_t kOfficerLow = 32;

struct Member {
  std::int32_t guild_id = 0;
  std::uint8_t status = 0;
};

struct GuildRecord {
  std::int32_t id = 0;
  std::string name;
  std::string alliance;  // empty without an alliance
};

struct Guild {
  std::unordered_map<std::uint16_t, Member> members;       // network index -> membership
  std::unordered_map<std::int32_t, GuildRecord> guilds;    // guild id -> record
  bool hero_in_guild = false;
  std::int32_t hero_guild_id = 0;
  std::uint8_t hero_status = 0;
  std::optional<std::string> hostile_name;  // the guild at war with ours
  std::string hostile_second;               // a second hostile guild or alliance name ("" none)
};

}  // namespace orv::guild
