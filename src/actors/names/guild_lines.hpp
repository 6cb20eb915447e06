#pragma once
// What the interface shows of a character's guild, by network index (512 the hero, answered from
// the hero's own entry): its name, its two label lines and the colours of its relation to ours.
#include "engine/core/color.hpp"
#include "guild_core/guild.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::actors {

struct GuildColors {
  engine::Color name;
  engine::Color background;
  friend bool operator==(const GuildColors&, const GuildColors&) = default;
};

inline constexpr GuildColors kFriendlyColors{engine::Color::linear_rgba(200.0f / 255.0f, 1.0f, 0.0f, 1.0f),
                                             engine::Color::linear_rgba(20.0f / 255.0f, 50.0f / 255.0f, 80.0f / 255.0f, 1.0f)};
inline constexpr GuildColors kNeutralColors{engine::Color::linear_rgba(230.0f / 255.0f, 230.0f / 255.0f, 1.0f, 1.0f),
                                            engine::Color::linear_rgba(10.0f / 255.0f, 30.0f / 255.0f, 50.0f / 255.0f, 1.0f)};
inline constexpr GuildColors kHostileColors{engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f),
                                            engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f)};

struct GuildLines {
  std::optional<std::string> alliance;  // "<alliance> relation"
  std::optional<std::string> guild;     // "[guild] rank"
  friend bool operator==(const GuildLines&, const GuildLines&) = default;
};

// The guild's name; none without a known guild.
std::optional<std::string_view> guild_name_of_index(const guild::Guild& guild, std::uint16_t index);
// Friendly for the hero and allies or our own guild, hostile for hostile guilds, else neutral.
GuildColors guild_colors_of_index(const guild::Guild& guild, std::uint16_t index);
// Both none without a known member and guild record.
GuildLines guild_lines_of_index(const guild::Guild& guild, std::uint16_t index);

}  // namespace orv::actors
