#pragma once
// The drawn stand-in of a skill icon whose sheet is missing from the game data: a framed dark
// cell with the skill's number, dimmed when the skill is greyed. The skill bar and the skill list
// draw it the same way.
#include "engine/core/color.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"

#include <cstdint>
#include <string>

namespace orv::skills {

struct StandInLook {
  engine::Color fill;
  engine::Color frame;
  engine::Color text;
  std::string label;  // the skill's number
};
StandInLook icon_stand_in_look(std::uint16_t skill, bool greyed);

// Turns the icon node `icon` into the stand-in: its background and a one-pixel frame, and one
// child with the number in canvas-sized text (`text_size` canvas units). The node keeps its size
// and place; remove the child (it carries IconStandIn) when a real picture comes.
struct IconStandIn {};
void draw_icon_stand_in(engine::Commands& commands, engine::Entity icon, std::uint16_t skill, bool greyed,
                        float text_size);

}  // namespace orv::skills
