#pragma once
// The command window's rows as the touch player menu shows them.
#include "cmdwin/commands.hpp"
#include "engine/core/entity.hpp"

#include <span>
#include <string>
#include <utility>

namespace engine {
class Commands;
}

namespace orv::cmdwin {

inline constexpr float kMenuRowHeight = 33.0f;

// Under `parent`: a title line and one full-width row button per (command, label number), each
// carrying touch::MenuRow; the Trade row is greyed while the player is out of a trade's reach.
void spawn_cmd_button(engine::Commands& commands, engine::Entity parent, const std::string& title, bool trade_in_reach,
                      std::span<const std::pair<CommandKind, std::int32_t>> rows);

}  // namespace orv::cmdwin
