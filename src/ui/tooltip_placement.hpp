#pragma once
// Where a tooltip goes and how large it is drawn: beside the thing it explains, wholly on screen
// inside the safe margins, never larger than the canvas, and on a phone above, left of, right of
// or below its anchor, whichever fits first.
#include "ui/canvas_placement.hpp"

namespace orv::ui {

struct TooltipLayout {
  float scale = 1.0f, x = 0.0f, y = 0.0f;  // the main canvas placement
  float width = 0.0f, height = 0.0f;       // logical width, usable height
  Margins margins;
  bool phone = false;  // small touch screen, or ORV_PHONE present
};

struct TooltipPlace {
  float x = 0.0f, y = 0.0f;  // top-left, logical pixels
  float scale = 1.0f;        // pixels per canvas unit
  friend bool operator==(const TooltipPlace&, const TooltipPlace&) = default;
};

TooltipLayout tooltip_layout(const WindowMetrics& window, const PlacementEnv& env);

// anchor in canvas units; pref_top a canvas y; w and h the box in canvas units.
TooltipPlace place_tooltip(const CanvasRect& anchor, const TooltipLayout& layout, float pref_top, float w, float h);

}  // namespace orv::ui
