#pragma once
// The chat's /warp and /move: a game master's coordinates go to the server as typed; anyone
// else is checked (outlaws, the Move list by a forgiving name, the map's data, mounts and wings
// for two lands, level and pelk) before the Move-list warp is sent.
#include "engine/core/world.hpp"
#include "menu/move_lands.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::items {
struct Item;
}

namespace orv::chat {

// The characters except spaces and underscores, lowered.
std::string move_land_key(std::string_view text);

// An exact key; else one of seven fixed names by its entry number; else (for more than two
// bytes) the first land whose key starts with it.
std::optional<menu::MoveLand> find_move_land(std::span<const menu::MoveLand> lands, std::string_view text);

// Whether the wings (slot 7) or the mount (slot 8) let the hero fly.
bool hero_can_fly(const std::optional<items::Item>& wings, const std::optional<items::Item>& mount);

using menu::warp_level;

// The warp command for the whole line and its argument.
void warp_command(engine::World& world, std::string_view line, std::string_view argument);

}  // namespace orv::chat
