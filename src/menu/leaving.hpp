#pragma once
// Leaving the world through the menu: a five-second countdown (longer while the hero waits for the
// respawn, at most twelve), then the logout and the exit, the server list, or the character list
// with a bounded wait for the server's answer.
#include "engine/core/app.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::menu {

enum class LeaveKind : std::uint8_t { ExitGame = 0, SelectServer = 1, SwitchCharacter = 2 };

struct Leaving {
  std::optional<LeaveKind> kind;  // none: no leave pending
  float since = 0.0f;             // engine clock seconds
  std::uint8_t count_shown = 0;   // the seconds the countdown shows
};

// A logout back to the character list waits this long for the server before the login screen.
inline constexpr float kBackWaitSeconds = 10.0f;

struct BackWait {
  bool waiting = false;
  float since = 0.0f;
};

// The countdown box's words with the seconds left, as drawn and logged.
std::string leave_countdown_text(LeaveKind kind, std::uint8_t left);

void start_leave(engine::World& world, LeaveKind kind);
void leave_countdown(engine::World& world);
void back_wait_timeout(engine::World& world);
// While a leave counts down, no key or mouse button reaches the interface or the world.
void swallow_input_while_leaving(engine::World& world);
void close_menu_on_exit(engine::World& world);

void add_leaving(engine::App& app);

}  // namespace orv::menu
