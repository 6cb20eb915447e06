#pragma once
// The input a test run scripts instead of a user.
//
// ORV_INPUT: "TIME VERB [ARG];..." with TIME in clock seconds (or "+S", seconds after the test
// bot's strike). Pointer verbs take canvas units ("tap", "touch", "drag", "click" ...) or, with a
// leading "p", logical pixels; keys come as chords ("Ctrl+S"). The scripted pointer overrides the
// window's cursor for the frame and the real one is put back after the update.
//
// ORV_INPUT_FILE: a file whose lines (engine::apply_input_lines) become the window's input once it
// appears; it is read and removed, so a test can hand over input at any moment.
#include "engine/core/world.hpp"

namespace orv::dev {

void run_input_script(engine::World& world);
void restore_real_cursor(engine::World& world);
void read_input_file(engine::World& world);

}  // namespace orv::dev
