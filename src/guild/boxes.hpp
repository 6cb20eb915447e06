#pragma once
// The guild's small boxes and its requests: the security-code box ("guildcode") and the rank
// chooser ("guildrank"), the guild buttons' actions, the answers to every guild question, Enter
// in the code field, and the guild actions aimed at another player (Social 4 to 8).
#include "engine/core/world.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::guild {

inline constexpr std::string_view kCodePane = "guildcode";
inline constexpr std::string_view kRankPane = "guildrank";

void draw_code_box(ui::Painter& p, engine::World& world);
void draw_rank_box(ui::Painter& p, engine::World& world);

// One pressed guild button per frame.
void guild_buttons(engine::World& world);
// Sends the typed security code for the code box's target: the field is taken (nothing of the
// code stays behind) and the code never logged.
void code_ok(engine::World& world);
void guild_answers(engine::World& world);
void code_submit(engine::World& world);
void guild_social(engine::World& world);

}  // namespace orv::guild
