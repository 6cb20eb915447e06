/*
 * Sets the place of the hero's systems in the frame: the spawn at start-up, the input clean-up
 * ahead of the UI, and the body, walking and gate systems as one chain on the world screen.
 */
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "player/hero_gates.hpp"
#include "player/hero_model.hpp"
#include "player/hero_seams.hpp"
#include "player/input_hygiene.hpp"
#include "player/operate_spots.hpp"
#include "player/plugin_parts.hpp"
#include "screen/screen.hpp"
#include "world/systems.hpp"
#include "world/world_plugin.hpp"

namespace orv::player {

void add_hero_startup(engine::App& app) {
  app.add_systems(engine::Startup, spawn_hero).after(world::map_boot);
}

void add_hero_input_hygiene(engine::App& app) {
  // Runs once the engine has taken in the input and before the UI's focus pass, so the UI already
  // sees the corrected buttons and keys.
  app.add_systems(engine::PreUpdate, {release_mouse_on_focus_lost, release_stuck_modifiers})
      .after(engine::InputSystems{})
      .before(engine::UiSystems::Focus);
  app.add_systems(engine::Update, log_focus_back).run_if(engine::in_state(screen::Screen::World));
}

void add_hero_world_systems(engine::App& app) {
  // The entry message comes before the world screen does.
  app.add_systems(engine::Update, take_hero_entry).after(world::WorldSystems::Switch);
  // The chain lets own_model settle the body and HeroLook before follow_hero_parts reads them in
  // the same frame.
  app.add_systems(engine::Update, {own_model, follow_hero_parts, hover_operate_spots, walk_to_operate_switch,
                                   look_toward_cursor, hide_weapon_for_skill, walk_into_gates})
      .chain()
      .after(world::WorldSystems::Switch)
      .after(effects::EffectSystems::Clock)  // the weapon hiding counts this frame's effect ticks
      .run_if(engine::in_state(screen::Screen::World));
}

}  // namespace orv::player
