#pragma once
// The social commands the window answers (Chat toggles it, Whisper and Thread open a player's
// thread), and in the phone layout the tap outside the sheet that puts it away.
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"

namespace orv::chatwin {

void chat_window_commands(engine::World& world);
// The touch keys' rectangles over the window as they stand now.
chat::CoveredRects covered_now(engine::World& world, const ui::WindowMetrics& metrics);
void tap_outside_chat(engine::World& world);

}  // namespace orv::chatwin
