#pragma once
// A test and developer input path: the lines of a file (the developer module reads ORV_INPUT_FILE)
// become input events of the primary window, exactly as the platform's events would be:
//   cursor X Y        the pointer moves to logical pixel (X, Y)
//   press BUTTON      left, right or middle goes down, or a key by its code name (Space, AltLeft)
//   release BUTTON    ... and up
//   key NAME          the key goes down now and up in the next frame
//   type TEXT         the rest of the line arrives as typed text, one character at a time
//   touch PHASE ID X Y  finger ID goes down, moves, goes up or is cancelled (PHASE down, move, up,
//                     cancel) at logical pixel (X, Y)
//   wheel N           the wheel turns N lines (positive: away from the user)
//   shot NAME         asks for a picture of this frame named NAME (a ShotAsked message; the
//                     program decides where it goes)
//   close             the window's close button is pressed (a WindowCloseRequested)
// Unknown lines are logged and skipped.
#include "engine/core/world.hpp"
#include "engine/input/keys.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture asked for by a `shot` line; NAME holds letters, digits, '-' and '_' only.
struct ShotAsked {
  std::string name;
};

// One file's text applied to the primary window; returns the keys of `key` lines, which the
// caller lets go in the next frame.
std::vector<KeyCode> apply_input_lines(World& world, std::string_view text);
// The releases of the keys `key` lines pressed, for the next frame.
void release_tapped_keys(World& world, const std::vector<KeyCode>& keys);

}  // namespace engine
