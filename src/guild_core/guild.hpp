#pragma once
// The guild state: the guild of every player in view (their membership, and what the server told
// of each guild), our own membership, and our guild's member list, alliance, notices and war.
// The guild feature (guild) fills it from the server; the actors, the chat and the command
// window read it.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::guild {

// Member status bytes; any other value is a plain member.
inline constexpr std::uint8_t kGuildMaster = 128;
inline constexpr std::uint8_t kOfficerHigh = 64;
inline constexpr std::uint8_t kOfficerLow = 32;

// A player in view: its guild number and role.
struct Member {
  std::int32_t guild_id = 0;
  std::uint8_t status = 0;
  friend bool operator==(const Member&, const Member&) = default;
};

// What the server told of one guild.
struct GuildRecord {
  std::int32_t id = 0;
  std::string name;
  std::string alliance;  // the name of the guild that heads its alliance; empty without one
  std::vector<std::uint8_t> mark;  // 64 cells, colour numbers 0..15; empty until known
  std::optional<engine::Handle<engine::Image>> image;  // the mark as an 8x8 picture
  friend bool operator==(const GuildRecord&, const GuildRecord&) = default;
};

// One member of our own guild's list.
struct RosterMember {
  std::string name;
  bool online = false;
  std::uint8_t server = 0;  // meaningful while online
  std::uint8_t role = 0;
  friend bool operator==(const RosterMember&, const RosterMember&) = default;
};

struct AllianceEntry {
  std::vector<std::uint8_t> mark;  // 64 cells
  std::optional<engine::Handle<engine::Image>> image;
  std::uint8_t members = 0;
  std::string name;
  friend bool operator==(const AllianceEntry&, const AllianceEntry&) = default;
};

struct War {
  std::string name;  // the enemy guild
  std::uint8_t ours = 0;
  std::uint8_t theirs = 0;
  bool kind_one = false;  // the ball-game match
  std::uint8_t team = 0;
  friend bool operator==(const War&, const War&) = default;
};

// The guild window shows our guild's newest notices, this many.
inline constexpr std::size_t kNoticesShown = 6;

struct Guild {
  // Players in view and the guilds they belong to.
  std::unordered_map<std::uint16_t, Member> members;       // network index -> membership ("around")
  std::unordered_map<std::int32_t, GuildRecord> guilds;    // guild id -> record ("infos")
  std::unordered_map<std::int32_t, std::pair<float, std::uint8_t>> asked;  // guild id -> (clock, requests sent)
  // Our own membership ("me"): none while we have no guild.
  bool hero_in_guild = false;
  std::int32_t hero_guild_id = 0;
  std::uint8_t hero_status = 0;
  std::optional<std::string> hostile_name;  // the guild at war with ours
  std::string hostile_second;               // a second hostile guild or alliance name ("" none)
  // Our guild's lists, in rank order for the members.
  std::vector<RosterMember> roster;
  std::vector<AllianceEntry> alliance;
  std::vector<std::string> notices;  // oldest first, only appended to (the window shows the newest)
  std::optional<std::size_t> selected_member;
  std::optional<std::size_t> selected_ally;
  std::string rival;  // from the member list packet
  std::uint32_t score = 0;
  bool list_ok = false;
  std::string target_name;  // whose leave or expel the security-code box confirms
  std::optional<War> war;
  std::uint32_t tab = 0;        // the guild window's tab: 0 guild, 1 members, 2 alliance
  std::uint32_t first_row = 0;  // the member list's scroll position
  std::size_t rank_row = 0;     // the row whose rank chooser is open
  bool alliance_asked = false;
  friend bool operator==(const Guild&, const Guild&) = default;
};

}  // namespace orv::guild
