/*
 * Translates key codes to their names and back through one table, so both directions agree on the
 * spelling.
 */
#include "engine/input/keys.hpp"

#include <array>

namespace engine {

// The names stand in the order of the KeyCode enumerators, because the code's number is the index:
// a key added to the enum needs its name at the same place, or later names shift. A value of Count
// or above gives "Unidentified".
std::string_view key_code_name(KeyCode key) {
  static constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> names = {
      "Unidentified",
      "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL", "KeyM",
      "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ",
      "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
      "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
      "Escape", "Enter", "Tab", "Backspace", "Space",
      "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
      "Home", "End", "PageUp", "PageDown", "Insert", "Delete",
      "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight", "SuperLeft", "SuperRight",
      "Minus", "Equal", "BracketLeft", "BracketRight", "Backslash", "Semicolon", "Quote", "Backquote", "Comma",
      "Period", "Slash",
      "IntlBackslash", "CapsLock", "NumLock", "ScrollLock", "PrintScreen", "Pause", "ContextMenu",
      "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",
      "NumpadAdd", "NumpadSubtract", "NumpadMultiply", "NumpadDivide", "NumpadDecimal", "NumpadEnter", "NumpadEqual",
      "Paste", "BrowserBack",
  };
  auto i = static_cast<std::size_t>(key);
  return i < names.size() ? names[i] : "Unidentified";
}

// Tries the codes in turn and compares whole names, case included: "KeyB" matches at i = 2, "keyb"
// matches nothing. Starting at 1 leaves out Unidentified, so that name gives nullopt like an
// unknown one.
std::optional<KeyCode> key_code_from_name(std::string_view name) {
  for (std::uint16_t i = 1; i < static_cast<std::uint16_t>(KeyCode::Count); ++i)
    if (key_code_name(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace engine
