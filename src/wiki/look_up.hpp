#pragma once
// The wiki look-up mode: N (outside typing and the game menu), a button marked
// web::LookUpButton or the fan menu arms it, the pointer becomes an eye, a hint names what lies
// under it, and the next click opens that thing's wiki page. A right click, Escape, N or the
// button again, a web::WikiButton or a double click on bare ground ends it; so does leaving the
// world.
#include "wiki/wiki_target.hpp"
#include "wiki/world_pick.hpp"

#include "engine/core/app.hpp"
#include "ui/canvas_placement.hpp"

#include <optional>
#include <string>

namespace orv::wiki {

// Message: the look-up picked a player; the player card opens it (it sits above this module).
struct OpenPlayerCard {
  std::uint16_t index = 0;  // the actor's network index
};

// What lies under the pointer at a canvas point: the interface's hot spot registered last, else
// an item picture drawn there, else the pane or docked window there, else what the pointer's ray
// meets in the world; nothing without a cursor, a camera or ground under it.
std::optional<WikiPick> pick_under_pointer(engine::World& world, ui::CanvasPoint at);

void toggle_look_up(engine::World& world);
void cancel_look_up_on_escape(engine::World& world);
void look_up_click(engine::World& world);
void end_look_up(engine::World& world);

struct WikiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::wiki
