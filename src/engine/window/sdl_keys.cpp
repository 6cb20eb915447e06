/*
 * Translates SDL's two views of a key into the engine's. The scancode gives the physical position,
 * the same on every layout; the keycode gives what the layout puts there, either a named key or a
 * character in UTF-8. Runs of consecutive codes are mapped by arithmetic and the others by a
 * switch. Nothing here keeps state, and a key that is not covered yields a fallback value instead
 * of an error.
 */
#include "engine/window/sdl_keys.hpp"

namespace engine {

// The range branches add an offset to the first enumerator, so KeyCode must list these keys
// without gaps and in SDL's order: SDL_SCANCODE_C lies 2 after A and gives KeyA + 2. Inserting an
// enumerator inside such a run would shift the keys after it without any compile error.
KeyCode key_code_from_scancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::KeyA) + (code - SDL_SCANCODE_A));
  }
  // SDL places 0 after 9, not before 1, so 0 cannot join this run and has its own case below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  }
  // A second range because SDL's F13 does not follow directly on F12.
  if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (code - SDL_SCANCODE_F13));
  }
  // The keypad has the same order as the digit row, with 0 after 9, so KP_0 is also a case of its
  // own.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Numpad1) + (code - SDL_SCANCODE_KP_1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Digit0;
    case SDL_SCANCODE_KP_0: return KeyCode::Numpad0;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_RETURN: return KeyCode::Enter;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_LEFT: return KeyCode::ArrowLeft;
    case SDL_SCANCODE_RIGHT: return KeyCode::ArrowRight;
    case SDL_SCANCODE_UP: return KeyCode::ArrowUp;
    case SDL_SCANCODE_DOWN: return KeyCode::ArrowDown;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    // Left and right modifiers stay apart here; the logical key below merges them.
    case SDL_SCANCODE_LSHIFT: return KeyCode::ShiftLeft;
    case SDL_SCANCODE_RSHIFT: return KeyCode::ShiftRight;
    case SDL_SCANCODE_LCTRL: return KeyCode::ControlLeft;
    case SDL_SCANCODE_RCTRL: return KeyCode::ControlRight;
    case SDL_SCANCODE_LALT: return KeyCode::AltLeft;
    case SDL_SCANCODE_RALT: return KeyCode::AltRight;
    case SDL_SCANCODE_LGUI: return KeyCode::SuperLeft;
    case SDL_SCANCODE_RGUI: return KeyCode::SuperRight;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equal;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::BracketLeft;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::BracketRight;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::Backquote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    // The extra key that ISO keyboards have beside the left shift.
    case SDL_SCANCODE_NONUSBACKSLASH: return KeyCode::IntlBackslash;
    case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
    // SDL has one code for this key, which is Clear on Mac keyboards.
    case SDL_SCANCODE_NUMLOCKCLEAR: return KeyCode::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDL_SCANCODE_PRINTSCREEN: return KeyCode::PrintScreen;
    case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
    case SDL_SCANCODE_APPLICATION: return KeyCode::ContextMenu;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::NumpadAdd;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::NumpadSubtract;
    case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::NumpadMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return KeyCode::NumpadDivide;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::NumpadDecimal;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::NumpadEnter;
    case SDL_SCANCODE_KP_EQUALS: return KeyCode::NumpadEqual;
    // SDL also reports the Android back button with this code.
    case SDL_SCANCODE_AC_BACK: return KeyCode::BrowserBack;
    default: return KeyCode::Unidentified;
  }
}

namespace {

// Encodes one code point in one to four bytes. It does not check the range itself; the caller
// passes only values below 0x110000.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The lead byte takes the bits above the low six: U+00E9 gives 0xC3, then 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Each trailing byte carries six bits under the 0x80 mark: U+20AC becomes 0xE2 0x82 0xAC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Code points above 0xFFFF need the fourth byte: U+1F600 becomes 0xF0 0x9F 0x98 0x80.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

// Named keys are settled first, and only what is left can count as a character. That order matters
// for Tab, Enter, Backspace, Escape and Space, whose key codes are also valid code points.
LogicalKey logical_key_from_keycode(SDL_Keycode key) {
  // SDL builds the codes of function keys from their scancodes, so they have the same two runs as
  // above, and NamedKey must be consecutive in each.
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return {static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (key - SDLK_F1)), {}};
  }
  if (key >= SDLK_F13 && key <= SDLK_F24) {
    return {static_cast<NamedKey>(static_cast<int>(NamedKey::F13) + (key - SDLK_F13)), {}};
  }
  switch (key) {
    // Both Enter keys mean the same here; a program that must tell them apart looks at the key
    // code.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {NamedKey::Enter, {}};
    case SDLK_TAB: return {NamedKey::Tab, {}};
    case SDLK_SPACE: return {NamedKey::Space, {}};
    case SDLK_BACKSPACE: return {NamedKey::Backspace, {}};
    case SDLK_ESCAPE: return {NamedKey::Escape, {}};
    // Delete is code point 127, so without this case it would need the test further down to keep
    // it from being a character.
    case SDLK_DELETE: return {NamedKey::Delete, {}};
    case SDLK_INSERT: return {NamedKey::Insert, {}};
    case SDLK_LEFT: return {NamedKey::ArrowLeft, {}};
    case SDLK_RIGHT: return {NamedKey::ArrowRight, {}};
    case SDLK_UP: return {NamedKey::ArrowUp, {}};
    case SDLK_DOWN: return {NamedKey::ArrowDown, {}};
    case SDLK_HOME: return {NamedKey::Home, {}};
    case SDLK_END: return {NamedKey::End, {}};
    case SDLK_PAGEUP: return {NamedKey::PageUp, {}};
    case SDLK_PAGEDOWN: return {NamedKey::PageDown, {}};
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return {NamedKey::Shift, {}};
    case SDLK_LCTRL:
    case SDLK_RCTRL: return {NamedKey::Control, {}};
    case SDLK_LALT:
    case SDLK_RALT: return {NamedKey::Alt, {}};
    case SDLK_LGUI:
    case SDLK_RGUI: return {NamedKey::Super, {}};
    case SDLK_CAPSLOCK: return {NamedKey::CapsLock, {}};
    case SDLK_NUMLOCKCLEAR: return {NamedKey::NumLock, {}};
    case SDLK_SCROLLLOCK: return {NamedKey::ScrollLock, {}};
    case SDLK_PRINTSCREEN: return {NamedKey::PrintScreen, {}};
    case SDLK_PAUSE: return {NamedKey::Pause, {}};
    case SDLK_APPLICATION: return {NamedKey::ContextMenu, {}};
    case SDLK_AC_BACK: return {NamedKey::BrowserBack, {}};
    default: break;
  }
  // Character keys: SDL's key code is the character's code point (not shifted).
  if (key > 0 && key < 0x110000 && !(key & SDLK_SCANCODE_MASK) && key != SDLK_DELETE) {
    // SDLK_a is 0x61 and gives "a", with shift held too; the text event that follows supplies the
    // shifted form.
    return {NamedKey::Character, utf8(static_cast<char32_t>(key))};
  }
  // Keys with SDL's scancode bit and no case above, such as the keypad digits, end here with a
  // default LogicalKey.
  return {};
}

}  // namespace engine
