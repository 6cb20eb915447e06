/*
 * Builds one keyboard event from its arguments alone, touching no shared state and sending
 * nothing, so the caller must write the returned message itself.
 */
#include "engine/input/synthetic_keys.hpp"

namespace engine {

KeyboardInput synthetic_key(KeyCode code, ButtonState state, Entity window) {
  KeyboardInput k;
  k.key_code = code;
  switch (code) {
    case KeyCode::Enter: k.logical_key = {NamedKey::Enter, {}}; break;
    case KeyCode::Escape: k.logical_key = {NamedKey::Escape, {}}; break;
    case KeyCode::Tab: k.logical_key = {NamedKey::Tab, {}}; break;
    default: k.logical_key = {NamedKey::Character, {}}; break;
  }
  k.state = state;
  if (state == ButtonState::Pressed) k.text = std::string();
  k.repeat = false;
  k.window = window;
  return k;
}

}  // namespace engine
