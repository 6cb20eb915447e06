#pragma once
// The command window's systems: the D key, the drawing, the buttons, the look-up spots and the
// pointer tag with the close tip; and the party rules window beside it.
#include "canvas/canvas.hpp"
#include "ui/panes.hpp"

#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace orv::cmdwin {

// The Zaldrin Castle maps (18 to 23 and 53), where the window's key does nothing.
bool castle_map(std::uint16_t map);

// A look-up hot spot of the window: canvas rectangle, guide page and label.
struct Spot {
  canvas::Virt rect;
  std::string_view page;
  std::string label;
};
// The spots of the open page of a window whose left edge is x, in their order.
std::vector<Spot> command_spots(std::uint64_t page, float x);

void toggle_command_window(engine::World& world);
void draw_command_window(engine::World& world);
void handle_command_buttons(engine::World& world);
void command_look_up_spots(engine::World& world);
void place_command_tag(engine::World& world);

// The pointer's canvas point, when it lies over the open command window.
bool pointer_over_command_window(engine::World& world);

}  // namespace orv::cmdwin
