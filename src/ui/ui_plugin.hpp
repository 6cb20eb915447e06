#pragma once
// The interface toolkit's plugin (place 19 of the start-up order): its resources, messages and
// systems with their stages, order and run conditions; the toolkit's reset on leaving the world;
// and the small shared operations window modules use.
#include "engine/core/app.hpp"
#include "items/item.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::ui {

// The toolkit's set in the early input stage, after the input collection and the UI's pointer
// step: systems that need the keyboard focus settled for the frame run after it.
struct Grant {};

// The mouse-cursor picture a window module asks for in place of the usual one
// ("CursorRepair.OZT", "CursorEye.ozt", "Cursorid.OZT"); none at start.
struct CursorOverride {
  std::optional<std::string_view> file;
};

// On leaving the world screen: every pane node despawned, Panes, Asks and Fields emptied,
// Typing::in_field cleared.
void reset_ui(engine::World& world);

struct UiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::ui
