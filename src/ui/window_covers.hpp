#pragma once
// What a window hides: each window and box of the drawing order gets a cover over its rectangle,
// so that within it nothing ranked beneath (another window's text, the HUD, the labels over the
// world) is drawn, while the 3D scene still shows through a see-through back.
#include "engine/core/world.hpp"

#include <string_view>

namespace orv::ui {

// Marks the cover node of one window.
struct CoverOf {
  std::string_view window;
  friend bool operator==(const CoverOf&, const CoverOf&) = default;
};

// Whether a window of the drawing order hides what lies beneath it: every window and box but the
// overlays drawn over the whole world (the full map).
bool covers_beneath(std::string_view window);

// System (PostUpdate, after rank_interface): one cover per window and box, at its rectangle and rank.
void cover_windows(engine::World& world);

}  // namespace orv::ui
