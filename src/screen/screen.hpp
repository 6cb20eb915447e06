#pragma once
// The top-level screen of the client: the login front, the character selection, or the world.
// Boot pictures, the showcase, the server list, the login box and the account form all run on the
// front, each gated by its own resource. Systems bind to a screen with in_screen(Screen::X) and to
// its changes with OnEnter/OnExit.
#include "engine/core/app.hpp"

#include <cstdint>

namespace orv::screen {

enum class Screen : std::uint8_t {
  Front = 0,
  Select = 1,
  World = 2,
  // Older names other modules still use.
  Login = Front,
  Playing = World,
};

// Asks the client to go back to the server list (the game menu, the selection's Back to servers,
// the world's disconnection handling write it).
struct ToServerList {};

// Set while something covers the front (the showcase): the front's input, builder and the login
// box's slide wait.
struct FrontCovered {
  bool covered = false;
};

// Written when the player asks to enter the world: the world raises its loading screen, which
// covers the screen and holds the input until the world shows.
struct RaiseLoading {};

// Registers the Screen state, starting at Front, unless it is registered already (start-up code
// and tests may both ask for it). Silent.
void init_screen_state(engine::App& app);

// The login plugin's registration: as above, but a second registration leaves the current value
// and only logs a warning.
void register_screen_state(engine::App& app);

// Run conditions: the current screen is (or is not) the given one; false while the state is not
// registered.
engine::Condition in_screen(Screen screen);
engine::Condition not_in_screen(Screen screen);

// The current screen, or Front when the state is not registered.
Screen current_screen(const engine::World& world);
// Asks for the next screen (applied at the frame's next state transition).
void set_next_screen(engine::World& world, Screen screen);

}  // namespace orv::screen
