#pragma once

namespace orv::showcase {

// The showcase's state. While `holding` is set the showcase is about to take over from the boot
// picture, whose lettering then stays on screen.
struct ShowcaseState {
  bool holding = false;
  bool boot_screen_was_wanted = false;
};

}  // namespace orv::showcase
