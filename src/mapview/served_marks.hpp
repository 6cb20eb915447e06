#pragma once
// The NPC and gate marks of the server's own maps, asked of the web front once per map while the
// full map is open (or the wiki look-up is armed), cached per map and in force over the marks
// file's; a failed request is asked again on the next pick.
#include "engine/core/world.hpp"
#include "mapview/map_state.hpp"

#include <string_view>
#include <vector>

namespace orv::mapview {

// The answer's "gate" and "npc" lines (TAB fields, LF lines); others are skipped.
std::vector<MapMark> parse_served_marks(std::string_view text, bool tier3);

void pick_served_marks(engine::World& world);
void read_served_marks(engine::World& world);
void forget_served_marks(engine::World& world);

}  // namespace orv::mapview
