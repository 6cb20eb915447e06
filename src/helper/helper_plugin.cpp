/*
 * Registers the helper's resources, messages, settings window and systems with the app.
 */
#include "helper/helper_plugin.hpp"

#include "helper/pauses.hpp"
#include "helper/sync.hpp"
#include "helper/tick.hpp"
#include "helper_core/held_change.hpp"
#include "helper_core/helper.hpp"
#include "helper_ui/helper_ui.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/world_state.hpp"

namespace orv::helper {

void HelperPlugin::build(engine::App& app) {
  app.init_resource<Helper>();
  app.init_resource<Setup>();
  app.init_resource<RavenHold>();
  app.init_resource<HeldChange>();
  app.add_message<Play>();
  app.add_message<net::NetEvent>();
  app.add_message<world::MapSwitched>();
  app.add_plugins(helper_ui::HelperUiPlugin{});
  // The chain fixes the listed order, so what an earlier system writes is there for a later one in
  // the same frame, and all of them finish before the hero's click step.
  app.add_systems(engine::Update, {helper_start_stop, helper_server_sync, fill_buff_slots, pause_while_player_plays,
                                   pause_while_window_open, follow_weapon_skill, helper_price_watch, helper_tick,
                                   auto_mana_potion, keep_raven_order})
      .chain()
      .before(player::HeroStep::Click)
      .run_if(engine::in_state(screen::Screen::World));
  // The chain stops running once the World screen is left, so stopping is tied to the exit itself.
  app.add_systems(engine::OnExit(screen::Screen::World), stop_on_leaving_game);
}

}  // namespace orv::helper
