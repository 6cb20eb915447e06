#pragma once
// The guild window ("guild", key G): our guild's page (mark, score, members, rival, notices),
// its member list and its alliance list; and guild_windows, which draws every guild pane.
#include "engine/core/world.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::guild {

inline constexpr std::string_view kGuildPane = "guild";

// The pane "guild" when it is open (called by guild_windows).
void draw_guild_pane(ui::Painter& p, engine::World& world);
// Draws the guild panes in order ("guildmaster", "guild", "guildcode", "guildrank",
// "guildscore") in frames where the panes, the guild or the dialog's page changed.
void guild_windows(engine::World& world);
// G opens and closes the window; any opening shows the member list from the top and asks for it.
void guild_key(engine::World& world);
// The wheel over the member list, and its scroll bar's thumb.
void scroll_member_list(engine::World& world);

}  // namespace orv::guild
