#pragma once
// Which commands the hero may use on a player, and what a command becomes: a refusal notice, or
// the social action the party, guild, trade, store, friends and chat modules carry out.
#include "canvas/canvas.hpp"
#include "cmdwin/commands.hpp"
#include "engine/core/color.hpp"
#include "guild_core/guild.hpp"
#include "party_core/party.hpp"
#include "ui/social.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::cmdwin {

enum class Refusal : std::uint8_t {
  TradeLevel = 0,
  NotLeader = 1,
  InGuild = 2,
  NotMaster = 3,
  WeNotMaster = 4,
  NoGuild = 5,
  DuelLevel = 6,
  InParty = 7,
};
// The refusal byte of an allowed command.
inline constexpr std::uint8_t kAllowed = 255;
// The network index that means the hero itself.
inline constexpr std::uint16_t kSelf = 512;

inline constexpr engine::Color kNoticeBlue = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);
inline constexpr engine::Color kNoticeRed = engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);
inline constexpr engine::Color kNoticeYellow = engine::Color::linear_rgba(1.0f, 204.0f / 255.0f, 0.0f, 1.0f);

std::string_view refusal_name(Refusal refusal);

struct Notice {
  std::string text;
  engine::Color colour;
  friend bool operator==(const Notice&, const Notice&) = default;
};
Notice refusal_notice(Refusal refusal);

// Why `kind` may not be used on the player with network index `target` (512: the hero); none
// when it may.
std::optional<Refusal> command_refusal(CommandKind kind, std::uint16_t target, const canvas::Stats& stats,
                                       const guild::Guild& guild, const party::Party& party);

// The social action a command on a player becomes (Soccer carries the player's guild name).
ui::Social social_for(CommandKind kind, std::uint16_t target, std::string_view name, const guild::Guild& guild);

// The refusal's notice, or the social action to send.
std::variant<ui::Social, Notice> resolve_command(CommandKind kind, std::uint16_t target, std::string_view name,
                                                 const canvas::Stats& stats, const guild::Guild& guild,
                                                 const party::Party& party);

// For the player card: each command with its refusal byte (kAllowed when allowed), and their labels,
// a refused one followed by its refusal's name in parentheses.
std::vector<std::pair<CommandKind, std::uint8_t>> command_refusals(std::span<const CommandKind> kinds, std::uint16_t target,
                                                                   const canvas::Stats& stats, const guild::Guild& guild,
                                                                   const party::Party& party);
std::vector<std::string> command_labels(std::span<const std::pair<CommandKind, std::uint8_t>> rows);

// The action as the log writes it: "Trade(1234)", "Whisper(\"Rowan\")", "Chat".
std::string social_text(const ui::Social& social);

}  // namespace orv::cmdwin
