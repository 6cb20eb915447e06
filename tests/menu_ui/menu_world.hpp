#pragma once
// A bare world holding the menu's option resources, and a press on a menu button.
#include "audio_core/sound_state.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "menu_ui/menu_click.hpp"
#include "menu_ui/option_actions.hpp"

namespace menu_ui_test {

inline void insert_options(engine::World& world) {
  world.insert_resource(orv::menu::MenuOptions{});
  world.insert_resource(orv::menu::GameOptions{});
  world.insert_resource(orv::menu::MenuState{});
  world.insert_resource(orv::audio::Volumes{});
}

// One frame of the click system with a fresh button pressed.
inline void press(engine::World& world, orv::menu_ui::MenuClick click) {
  const engine::Entity e = world.spawn(click, engine::Interaction::Pressed);
  world.run_system(orv::menu_ui::menu_clicks);
  world.despawn(e);
}

}  // namespace menu_ui_test
