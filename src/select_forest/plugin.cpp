/*
 * Registers the forest's start-up and per-frame systems; the per-frame one runs only on the select
 * screen, and only while the shaft glow and the menu's options both exist as resources.
 */
#include "select_forest/plugin.hpp"

#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "menu/game_options.hpp"
#include "screen/screen.hpp"
#include "select_forest/ambience.hpp"

namespace orv::select_forest {

void SelectForestPlugin::build(engine::App& app) {
  app.insert_resource(Dim{false});
  app.add_systems(engine::Startup, make_shaft_glow);
  app.add_systems(engine::Update, animate_select_forest)
      .run_if(engine::in_state(screen::Screen::Select))
      .run_if(engine::resource_exists<ShaftGlow>())
      .run_if(engine::resource_exists<menu::GameOptions>());
}

}  // namespace orv::select_forest
