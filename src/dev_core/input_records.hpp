#pragma once
// The scripted pointer and what the input script still owes the next frame; read by the drawing
// of the scripted cursor in off-screen pictures.
#include "engine/input/keys.hpp"

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

namespace orv::dev {

// A key or button let go at the start of the next frame; each part is sent on its own.
struct Release {
  std::optional<engine::KeyCode> key;
  std::optional<engine::MouseButton> button;
};

struct FakeCursor {
  std::vector<Release> releases;
  std::optional<glm::vec2> pos;           // logical window pixels
  std::optional<glm::vec2> saved_cursor;  // the real cursor before the override
  std::optional<glm::vec2> tap_end;       // a touch that ends next frame
  bool touch_mode = false;
};

// Set by the script's "minimize", cleared by "restore": a window held at 0x0.
bool window_minimized();
void set_window_minimized(bool on);

// Clock seconds at which the test bot ordered its strike; 0 until then.
float bot_strike_time();
void set_bot_strike_time(float secs);

}  // namespace orv::dev
