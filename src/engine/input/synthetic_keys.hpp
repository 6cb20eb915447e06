#pragma once
// Key events made by the program itself, as the platform would have sent them, for features that
// press a key on the player's behalf (a quick menu that opens the map presses its key).
#include "engine/core/entity.hpp"
#include "engine/input/events.hpp"

namespace engine {

// A keyboard event of `window` for the physical key `code`: the logical key is Enter, Escape or
// Tab for those keys and a character key with empty text for every other; a press carries the
// empty text, a release none; never a repeat. Written as a message in one frame, it reaches the
// key state in the next frame's input step.
KeyboardInput synthetic_key(KeyCode code, ButtonState state, Entity window);

}  // namespace engine
