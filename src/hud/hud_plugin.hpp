#pragma once
// The heads-up display's plugin (place 12 of the start-up order): the HUD's resources and
// messages, its systems by schedule, and the plugin's own small systems: the interface fonts, the
// HUD shown only in the world screen, and the HUD's reset on leaving the world.
#include "engine/core/app.hpp"

namespace orv::hud {

// Start-up: "Arial.ttf" (or the system's fallback) becomes the default font, "Arial Bold.ttf" the
// bold font, both from the game data's "fonts" folder.
void load_interface_fonts(engine::World& world);
// Every HudPart node is shown in the world screen and hidden in any other, written when the
// screen changes.
void show_hud_for_screen(engine::World& world);
// Leaving the world: the target health, the cast mark and the held hits start over.
void reset_hud(engine::World& world);

struct HudPlugin {
  void build(engine::App& app);
};

}  // namespace orv::hud
