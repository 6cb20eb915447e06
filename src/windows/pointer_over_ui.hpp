#pragma once

namespace orv::windows {

// Set each frame while the pointer lies over an interface panel or an item is held, so that a
// click does not reach the world.
struct PointerOverUi {
  bool value = false;
};

}  // namespace orv::windows
