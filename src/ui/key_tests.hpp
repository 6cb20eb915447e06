#pragma once
// The test key bindings with two keys use.
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"

namespace orv::ui {

// True when either key was pressed this frame; keys held since an earlier frame do not count.
inline bool either_key_just_pressed(const engine::ButtonInput<engine::KeyCode>& keys, engine::KeyCode a,
                                    engine::KeyCode b) {
  return keys.just_pressed(a) || keys.just_pressed(b);
}

}  // namespace orv::ui
