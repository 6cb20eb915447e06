#include "player/player_plugin.hpp"

#include "engine/core/app.hpp"
#include "player/plugin_parts.hpp"
#include "player_core/hero_control.hpp"

namespace orv::player {

void PlayerPlugin::build(engine::App& app) {
  app.init_resource<HeroControl>();
  add_hero_startup(app);
  add_hero_input_hygiene(app);
  add_hero_world_systems(app);
}

}  // namespace orv::player
