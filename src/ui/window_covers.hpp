#pragma once
// What the interface hides: each window and box of the drawing order gets a cover over its
// rectangle, so that within it nothing ranked beneath (another window's text, the HUD, the labels
// over the world) is drawn, while the 3D scene still shows through a see-through back (a window
// whose body is see-through shows the windows beneath it too, dimmed, but no HUD or label); and every
// see-through back of the HUD and the rest of the interface hides the labels over the world beneath
// it, so no label prints into the text drawn on that back.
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

// System (PostUpdate, after rank_interface): one cover per window and box, at its rectangle and rank;
// a window with a see-through back over half its rectangle or more hides only what is ranked below
// the windows.
void cover_windows(engine::World& world);

// Marks the cover that cover_see_through_backs put on a node (a cover put there otherwise stays).
struct BackCover {
  friend bool operator==(const BackCover&, const BackCover&) = default;
};

// Whether a node's back lets the world show through it: a fill or a picture tint whose alpha lies
// between 0 and 1, or a see-through picture (see_through_art).
bool see_through_back(const engine::World& world, engine::Entity node);

// System (PostUpdate, after the engine's stacking, before its drawing): every drawn node of the
// interface's own layer (outside the windows and boxes, which their covers hide whole) whose back
// is see-through carries a cover from the world's labels up to its rank; one that no longer is
// drops it.
void cover_see_through_backs(engine::World& world);

}  // namespace orv::ui
