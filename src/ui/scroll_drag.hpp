#pragma once
// Dragging in the main update stage: scroll-bar thumbs (a ScrollTo every frame while held) and
// the four movable panes (moved by their 21-unit title strip, the chat window also resized by
// its corner; a Placed when the button is let go).
#include "engine/core/world.hpp"
#include "ui/names.hpp"

#include <string_view>

namespace orv::ui {

inline constexpr float kThumbHeight = 30.0f;

struct ScrollTo {
  std::string_view name;
  float page = 0.0f;  // 0..1
  ScrollTo() = default;
  ScrollTo(std::string_view grip, float page) : name(intern_name(grip)), page(page) {}
};

enum class DragMode : std::uint8_t { Move = 0, Resize = 1, Idle = 2 };

struct Drag {
  std::string_view pane;
  float offset_x = 0.0f, offset_y = 0.0f;  // move: pointer - min corner; resize: max corner - pointer
  DragMode mode = DragMode::Idle;
  Drag() = default;
  Drag(std::string_view pane_name, float offset_x = 0.0f, float offset_y = 0.0f, DragMode mode = DragMode::Idle)
      : pane(intern_name(pane_name)), offset_x(offset_x), offset_y(offset_y), mode(mode) {}
};

// The pane whose move or resize has just ended.
struct Placed {
  std::string_view pane;
  Placed() = default;
  Placed(std::string_view name) : pane(intern_name(name)) {}
};

void drag_scroll_grip(engine::World& world);
void drag_pane(engine::World& world);

}  // namespace orv::ui
