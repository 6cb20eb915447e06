#pragma once
// The game windows' plugin (place 9 of the start-up order). For now it holds the pointer test the
// world's input systems read; the window system itself joins here.
#include "engine/core/app.hpp"

namespace orv::windows {

// The set of the pointer test, in the pre-update schedule after the interface's picking; the
// hover pick and the world's input systems run after it.
struct PointerTest {
  bool operator==(const PointerTest&) const = default;
};

// Least form of the menu's pointer test: the pointer is over the interface when a node that blocks
// the pointer lies under it (a button, a panel), or an item hangs on the pointer.
void test_pointer_over_ui(engine::World& world);

struct WindowsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::windows
