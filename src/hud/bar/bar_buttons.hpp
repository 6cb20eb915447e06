#pragma once
// The main bar's five menu buttons: a press opens or closes the window a button stands for (the
// cash shop, the character and inventory windows, the friends pane, the game menu), and each
// button shows the frame of its picture for its pointer state and whether its window is open.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::hud {

// The picture frame 0..3: 0 normal, 1 under the pointer, 2 pressed or open, 3 under the pointer
// while open.
std::uint8_t bar_button_frame(bool pressed, bool hovered, bool open);

// Each frame in the world screen.
void press_bar_buttons(engine::World& world);

}  // namespace orv::hud
