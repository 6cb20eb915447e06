/*
 * Translates key names from the script into key codes, and key codes into full keyboard messages.
 * key_from_name picks the physical key, and key_message adds the logical key and the text by
 * asking named_of first and falling back to the key's own character.
 */
#include "dev/script_keys.hpp"

#include "shell/text.hpp"

#include <array>
#include <utility>

namespace orv::dev {
namespace {

using engine::KeyCode;
using engine::NamedKey;

constexpr std::array<std::pair<std::string_view, KeyCode>, 18> kNamed{{
    {"Up", KeyCode::ArrowUp},         {"Down", KeyCode::ArrowDown},       {"Left", KeyCode::ArrowLeft},
    {"Right", KeyCode::ArrowRight},   {"Alt", KeyCode::AltLeft},          {"Ctrl", KeyCode::ControlLeft},
    {"Shift", KeyCode::ShiftLeft},    {"Tab", KeyCode::Tab},              {"End", KeyCode::End},
    {"Home", KeyCode::Home},          {"Enter", KeyCode::Enter},          {"Space", KeyCode::Space},
    {"Escape", KeyCode::Escape},      {"PageUp", KeyCode::PageUp},        {"PageDown", KeyCode::PageDown},
    {"Delete", KeyCode::Delete},      {"Backspace", KeyCode::Backspace},  {"PrintScreen", KeyCode::PrintScreen},
}};

// Left and right modifiers share one meaning. Space is left out on purpose of the result:
// key_message handles it apart because it also carries text.
std::optional<NamedKey> named_of(KeyCode key) {
  switch (key) {
    case KeyCode::AltLeft: case KeyCode::AltRight: return NamedKey::Alt;
    case KeyCode::ControlLeft: case KeyCode::ControlRight: return NamedKey::Control;
    case KeyCode::ShiftLeft: case KeyCode::ShiftRight: return NamedKey::Shift;
    case KeyCode::Backspace: return NamedKey::Backspace;
    case KeyCode::Enter: return NamedKey::Enter;
    case KeyCode::Tab: return NamedKey::Tab;
    case KeyCode::Delete: return NamedKey::Delete;
    case KeyCode::End: return NamedKey::End;
    case KeyCode::Home: return NamedKey::Home;
    case KeyCode::PageDown: return NamedKey::PageDown;
    case KeyCode::PageUp: return NamedKey::PageUp;
    case KeyCode::ArrowUp: return NamedKey::ArrowUp;
    case KeyCode::ArrowDown: return NamedKey::ArrowDown;
    case KeyCode::ArrowLeft: return NamedKey::ArrowLeft;
    case KeyCode::ArrowRight: return NamedKey::ArrowRight;
    case KeyCode::Escape: return NamedKey::Escape;
    case KeyCode::PrintScreen: return NamedKey::PrintScreen;
    default: break;
  }
  // The offset arithmetic needs F1 to F12 to be consecutive in both enums: F5 is four past F1 in
  // each.
  if (key >= KeyCode::F1 && key <= KeyCode::F12)
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (static_cast<int>(key) - static_cast<int>(KeyCode::F1)));
  return std::nullopt;
}

}  // namespace

std::optional<KeyCode> key_from_name(std::string_view name) {
  if (name.size() == 1) {
    const char c = name.front();
    // Relies on the letter codes being consecutive: "g" is six past KeyA. Either case gives the
    // same physical key.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::KeyA) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::KeyA) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (c - '0'));
  }
  // A lone "F" was already taken as the letter above. "F13" fails the range, matches no table
  // entry and gives nothing.
  if (name.size() > 1 && name.front() == 'F') {
    if (const auto n = shell::parse_unsigned<unsigned>(name.substr(1)); n && *n >= 1 && *n <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(*n - 1));
  }
  for (const auto& [n, key] : kNamed)
    if (n == name) return key;
  return std::nullopt;
}

// Text is set on a press only, so a release types nothing.
engine::KeyboardInput key_message(KeyCode key, engine::ButtonState state, engine::Entity window) {
  engine::KeyboardInput input{key, {}, state, std::nullopt, false, window};
  const bool press = state == engine::ButtonState::Pressed;
  if (const auto named = named_of(key)) {
    input.logical_key = {*named, {}};
  } else if (key == KeyCode::Space) {
    input.logical_key = {NamedKey::Space, {}};
    if (press) input.text = " ";
  } else {
    std::string_view name = engine::key_code_name(key);
    // Strips the code name down to its character: "KeyA" becomes "a" and "Digit7" becomes "7".
    // Letters come out in lower case even while the script holds Shift, since no modifier state is
    // looked at.
    if (name.starts_with("Key")) name.remove_prefix(3);
    else if (name.starts_with("Digit")) name.remove_prefix(5);
    const std::string ch = shell::ascii_lower(name);
    input.logical_key = {NamedKey::Character, ch};
    if (press) input.text = ch;
  }
  return input;
}

}  // namespace orv::dev
