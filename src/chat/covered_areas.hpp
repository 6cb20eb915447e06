#pragma once
// The three touch keys that float over the game view on touch screens and in the phone layout:
// the top-right key (moved left past the docked window column and the open panes), the chat key
// at the bottom left above the main bar, and the fan key at the top left under the HUD's
// top-left panel. Other parts of the interface place themselves around them and tell a tap on a
// key from a tap on the world. A pure function of the window and what covers the screen.
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"

#include <array>
#include <optional>
#include <span>

namespace orv::chat {

// (x0, y0, x1, y1) in logical pixels.
struct CoveredRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const CoveredRect&, const CoveredRect&) = default;
};

struct CoveredRects {
  CoveredRect top_right;  // the key in the top right corner
  CoveredRect chat_key;   // bottom left, just above the main bar
  CoveredRect fan_key;    // top left, below the HUD's top-left panel
  friend bool operator==(const CoveredRects&, const CoveredRects&) = default;
};

// What the placement reads besides the window and the layout values: the pet panel's lower edge
// (25 without a pet or mount panel, 39 with one).
struct CoverInputs {
  std::optional<float> docked_edge;   // where the docked window column begins (windows::docked_windows_edge)
  const ui::Panes* panes = nullptr;       // the open panes
  float pet_panel = 25.0f;
};

CoveredRects covered_rects(const ui::WindowMetrics& window, const ui::PlacementEnv& env, const CoverInputs& inputs = {});

// Canvas rectangles through a canvas placement into window rectangles, each ordered.
std::vector<CoveredRect> rects_to_screen(std::span<const CoveredRect> rects, float x0, float y0, float s);

}  // namespace orv::chat
