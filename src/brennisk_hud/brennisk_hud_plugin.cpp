/*
 * Creates the resources the fortress HUD reads and runs its tint and drawing systems on each
 * update while the World screen is up.
 */
#include "brennisk_hud/brennisk_hud.hpp"
#include "brennisk_hud/glyphs.hpp"
#include "screen/screen.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"

namespace orv::brennisk_hud {

void BrenniskHudPlugin::build(engine::App& app) {
  // The drawing systems fetch this without a null check, so it must exist before they run.
  app.init_resource<brennisk::Brennisk>();
  app.world().init_resource<ui::Asks>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, {apply_tints, draw_panel, draw_result, draw_notices}).run_if(in_world);
}

}  // namespace orv::brennisk_hud
