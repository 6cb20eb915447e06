#pragma once
// The window's clicks: every spot pressed this frame (a Hit box) turns into its action; a right
// click on a sender's name opens its thread; a left click anywhere else closes the name menu.
#include "engine/core/world.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

// Whether the list holds the name (ASCII letters without regard to case).
bool name_in_list(const std::vector<std::string>& names, std::string_view name);

void handle_window_clicks(engine::World& world);

}  // namespace orv::chatwin
