#pragma once
// Key names of the input script and the keyboard messages built for them.
#include "engine/core/entity.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"

#include <optional>
#include <string_view>

namespace orv::dev {

// "a".."z" (either case), "0".."9", "F1".."F12", the arrows, "Alt", "Ctrl", "Shift" (left-hand),
// and "Tab", "End", "Home", "Enter", "Space", "Escape", "PageUp", "PageDown", "Delete",
// "Backspace", "PrintScreen". Names beyond single letters and digits are case-sensitive.
std::optional<engine::KeyCode> key_from_name(std::string_view name);

// A press or release as the platform would send it: named keys carry their meaning and no text;
// letters and digits their character, with that text on press. PrintScreen is a named key that
// types nothing, and Space types " ".
engine::KeyboardInput key_message(engine::KeyCode key, engine::ButtonState state, engine::Entity window);

}  // namespace orv::dev
