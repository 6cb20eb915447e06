#pragma once
// Physical keys (where a key sits on the keyboard) and logical keys (what it means in the layout).
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint16_t {
  Unidentified,
  KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
  Escape, Enter, Tab, Backspace, Space,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
  Home, End, PageUp, PageDown, Insert, Delete,
  ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight, SuperLeft, SuperRight,
  Minus, Equal, BracketLeft, BracketRight, Backslash, Semicolon, Quote, Backquote, Comma, Period, Slash,
  IntlBackslash, CapsLock, NumLock, ScrollLock, PrintScreen, Pause, ContextMenu,
  Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
  NumpadAdd, NumpadSubtract, NumpadMultiply, NumpadDivide, NumpadDecimal, NumpadEnter, NumpadEqual,
  Paste,  // no key of its own on most keyboards; pastes are injected as it
  BrowserBack,  // a phone's back button
  Count,
};

enum class NamedKey : std::uint16_t {
  Unidentified,
  Character,  // the key's meaning is the text in LogicalKey::character
  Enter, Tab, Space, Backspace, Escape, Delete, Insert,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Home, End, PageUp, PageDown,
  Shift, Control, Alt, Super, CapsLock, NumLock, ScrollLock, PrintScreen, Pause, ContextMenu,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
  Paste,
  BrowserBack,
};

struct LogicalKey {
  NamedKey named = NamedKey::Unidentified;
  std::string character;  // the layout's character for NamedKey::Character ("a", "A", "é")
  friend bool operator==(const LogicalKey&, const LogicalKey&) = default;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward, Other };

enum class ButtonState : std::uint8_t { Pressed, Released };

std::string_view key_code_name(KeyCode key);
// The key code of a name as key_code_name writes it; nothing for an unknown name.
std::optional<KeyCode> key_code_from_name(std::string_view name);

}  // namespace engine
