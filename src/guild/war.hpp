#pragma once
// A guild war on the screen: the score box ("guildscore") with both guilds' scores, marks and
// names in their team colours, and the rival flag on every character of the enemy guild (and on
// the match ball in a ball-game war).
#include "engine/core/world.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::guild {

inline constexpr std::string_view kScorePane = "guildscore";

void draw_score_box(ui::Painter& p, engine::World& world);
void mark_rivals(engine::World& world);

}  // namespace orv::guild
