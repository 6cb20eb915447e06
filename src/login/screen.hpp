#pragma once
// The top-level screen of the client. Boot pictures and the showcase are overlays over the first
// frames, not screens of their own; systems bind to a screen with engine::in_state(Screen::X) and
// to its changes with OnEnter/OnExit.
#include "engine/core/app.hpp"

#include <cstdint>

namespace orv::login {

enum class Screen : std::uint8_t { Login = 0, Select = 1, Playing = 2 };

// Registers the Screen state, starting at Login, unless it is registered already (so the login
// feature and start-up may both ask for it).
void init_screen_state(engine::App& app);

}  // namespace orv::login
