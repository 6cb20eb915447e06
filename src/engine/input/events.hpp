#pragma once
// Input messages, written by the window backend (or by tests and scripted input).
#include "engine/core/entity.hpp"
#include "engine/input/keys.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// One key going down or up. `text` is what the key typed (paired from the text-input event that
// followed it), absent for keys that type nothing. Systems may edit these in place or append new
// ones (a paste appends its text).
struct KeyboardInput {
  KeyCode key_code = KeyCode::Unidentified;
  LogicalKey logical_key;
  ButtonState state = ButtonState::Pressed;
  std::optional<std::string> text;
  bool repeat = false;
  Entity window;
};

struct MouseButtonInput {
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Pressed;
  Entity window;
};

enum class MouseScrollUnit : std::uint8_t { Line, Pixel };

struct MouseWheel {
  MouseScrollUnit unit = MouseScrollUnit::Line;
  float x = 0.0f;
  float y = 0.0f;  // positive: away from the user
  Entity window;
};

// The pointer moved over a window; positions are logical pixels from the window's top-left.
struct CursorMoved {
  Entity window;
  glm::vec2 position{0.0f};
  std::optional<glm::vec2> delta;
};
struct CursorLeft {
  Entity window;
};

// Raw pointer motion, independent of the cursor (for camera drags).
struct MouseMotion {
  glm::vec2 delta{0.0f};
};

enum class TouchPhase : std::uint8_t { Started, Moved, Ended, Canceled };

struct TouchInput {
  TouchPhase phase = TouchPhase::Started;
  glm::vec2 position{0.0f};  // logical pixels
  std::uint64_t id = 0;
  Entity window;
};

// The window lost keyboard focus: held keys and buttons are released.
struct KeyboardFocusLost {};

struct ModifiersChanged {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool super_key = false;
  friend bool operator==(const ModifiersChanged&, const ModifiersChanged&) = default;
};

}  // namespace engine
