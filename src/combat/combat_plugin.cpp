#include "combat/combat_plugin.hpp"

#include "audio_core/sfx.hpp"
#include "combat/combat_systems.hpp"
#include "combat/plugin_parts.hpp"
#include "combat_core/pacing.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/app.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/brennisk.hpp"
#include "world/world_state.hpp"

namespace orv::combat {

void CombatPlugin::build(engine::App& app) {
  using engine::Update;
  using player::HeroStep;
  // The hovered actor is registered with the hover systems.
  app.init_resource<Tokens>();
  app.init_resource<Stuck>();
  app.init_resource<Quiver>();
  app.init_resource<Landed>();
  app.init_resource<PkStates>();
  app.add_message<net::NetEvent>();
  app.add_message<world::MapSwitched>();
  app.add_message<audio::SfxAt>();
  app.add_message<brennisk::AltarClick>();

  add_hover_systems(app);
  add_arrow_systems(app);
  // The intents the click handling set are carried out before the hero walks the path they leave.
  app.add_systems(Update, {pursue_attack, talk_at_walk_end})
      .in_set(HeroStep::Intents)
      .after(HeroStep::Click)
      .before(HeroStep::Walk);
  app.add_systems(Update, {combat_messages, track_pk_states});
  // A cleared action already counts as finished for this frame's click handling and attack.
  app.add_systems(Update, {stuck_action_watchdog}).before(HeroStep::Click).run_if(map_terrain_present);
  app.add_systems(Update, {report_arena_ground}).run_if(map_terrain_present);
}

}  // namespace orv::combat
