#pragma once
// Least form of the game menu's Move list: the lands the Move window offers, in their order. The
// menu reads them from the game's data once its Move window is built; until then the list is
// whatever a tool or a test provides, and empty in the running client.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::menu {

struct MoveLand {
  std::string name;
  std::uint32_t cost = 0;  // pelk
  std::uint16_t entry = 0;
  std::uint16_t min_level = 0;
  std::uint32_t map = 0;
};

std::span<const MoveLand> move_land_list();
// Replaces the list (tools and tests, before the frame loop reads it).
void provide_move_land_list(std::vector<MoveLand> lands);

}  // namespace orv::menu
