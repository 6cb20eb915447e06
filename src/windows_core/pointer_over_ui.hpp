#pragma once

namespace orv::windows {

// Set each frame while the pointer lies over an interface panel or an item is held, so that a
// click does not reach the world.
struct PointerOverUi {
  bool value = false;
};

// The set of the pointer test that writes it, in the pre-update schedule after the interface's
// picking; the hover pick and the world's input systems run after it.
struct PointerTest {
  bool operator==(const PointerTest&) const = default;
};

}  // namespace orv::windows
