#pragma once
// What a finger going down lands on: the interface (the docked windows' column, an open pane's
// finger rectangle, the game menu's side panels), the bottom bar's band, the open windows' buttons,
// or the free game view around them.
#include "canvas/canvas.hpp"
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"
#include "touch_core/buttons.hpp"
#include "ui/canvas_placement.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv::touch_play {

struct Cover {
  ui::CanvasPlacement fit;    // the canvas
  ui::CanvasPlacement phone;  // the phone placement: the bottom bar's band from its row 429
  std::optional<float> docked_edge;
  std::vector<canvas::Virt> panes;  // the open panes' finger rectangles
  std::uint32_t panels = 0;         // the game menu's open side panels
  bool windows_known = false;       // both the docked windows and the panes are there to test
  chat::CoveredRect first_key;      // the first phone key's place (window pixels), as the layout sees it
};
Cover cover_of(engine::World& world);

// The window point over one of the menu's open side panels.
bool finger_over_panels(std::uint32_t panels, const ui::CanvasPlacement& fit, glm::vec2 p);
// Where a finger going down is the interface's, not the touch buttons': above the bar, right of
// the docked windows' edge; on an open pane at any height; or over a side panel.
bool finger_on_interface(const Cover& c, glm::vec2 p);
// Where the interface covers a button or the game view: above the bar, right of the docked
// windows' edge or on an open pane; or over a side panel.
bool point_covered(const Cover& c, glm::vec2 p);
// A round button that the interface covers at its centre or at any of 24 points round its rim.
bool button_hidden(const Cover& c, glm::vec2 centre, float radius);
// Hides the shown spots that the interface covers (with the windows known); which ones it hid.
std::array<bool, touch::kButtons.size()> hide_covered(touch::ButtonSpots& spots, const Cover& c);
// Pick moves out of the docked column's way: left beside it, or above the first phone key when
// that would meet the second potion button. s is the layout scale.
void place_pick(touch::ButtonSpots& spots, const Cover& c, float s);
// Free of the interface and above the bottom bar's band: the finger is on the game view.
bool finger_beside_map(const Cover& c, glm::vec2 p);

// The bottom bar's handle: 96 x 36 window px centred 10 px above the bar's top row of the phone
// placement, at the middle of a window `width` wide.
inline constexpr float kBarHandleWidth = 96.0f, kBarHandleHeight = 36.0f;
glm::vec2 bar_handle_centre(const ui::CanvasPlacement& phone, float width);
// The interface covers the handle: at its centre, or then at any of its four corners.
bool bar_handle_covered(const Cover& c, float width);

// Where a finger going down on a small touch screen acts. On a window (an open pane left of the
// docked windows' edge, or right of it off the panes and the bag's cells), above the bottom bar,
// it acts at the centre (window px) of the button drawn smaller than a fingertip whose grown box
// holds it, the nearest such; buttons under a blocking node the finger lands on do not count.
std::optional<glm::vec2> snap_target(const engine::World& world, const Cover& c, glm::vec2 p);

// The top-most interface node under the point that decides: a button (true), or a node that blocks
// what lies under it (false); nodes that neither hover nor block are looked through.
bool over_open_window(const engine::World& world, glm::vec2 p);

}  // namespace orv::touch_play
