/*
 * Maps SDL scancodes to KeyCode and SDL keycodes to LogicalKey, without state.
 */
#pragma once
#include "engine/input/keys.hpp"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

namespace engine {

KeyCode key_code_from_scancode(SDL_Scancode code);
LogicalKey logical_key_from_keycode(SDL_Keycode key);

}  // namespace engine
