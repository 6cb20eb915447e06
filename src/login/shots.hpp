#pragma once
// ORV_SHOTS (a folder): headless and scripted test runs keep one picture of each screen once it
// has settled: "front.png" (the server list answered, nothing moving), "login-box.png" (the login
// box up), "select.png" and "world.png"; a `shot NAME` line of the input file (ORV_INPUT_FILE) adds
// "NAME.png" of that frame with the pointer drawn in. Each saved picture logs
// "login: screenshot {file} saved".
#include "engine/core/app.hpp"
#include "login/front/front_state.hpp"
#include "screen/screen.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::login {

// Adds the two systems when ORV_SHOTS names a folder (and ORV_SHOT, whose count it is then, is unset).
void add_screen_shots(engine::App& app);

// The settling rule, apart from the engine: what the frame shows and how long it has shown it.
struct ShotWatch {
  std::optional<screen::Screen> screen;
  int frames_on_screen = 0;
  int quiet_frames = 0;       // frames since the front state last changed
  std::uint64_t last_look = 0;
  bool taken[4] = {false, false, false, false};
};
// One frame; returns the picture's name ("front", "login-box", "select", "world") when it is time
// to take it. `front_covered`: something covers the front (the showcase), which is then not
// settled, and its quiet count starts when the cover goes.
std::optional<std::string> watch_screen(ShotWatch& watch, screen::Screen screen, const FrontState* state,
                                        bool front_covered = false);

}  // namespace orv::login
