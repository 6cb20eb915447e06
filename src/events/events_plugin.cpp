#include "events/events_plugin.hpp"

#include "actors/actors_plugin.hpp"
#include "audio_core/sfx.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "events/castle_floor.hpp"
#include "events/entry.hpp"
#include "events/event_boxes.hpp"
#include "events/event_packets.hpp"
#include "events/events.hpp"
#include "events/gates.hpp"
#include "events/scenery.hpp"
#include "events/slung_weapon.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "windows_core/records.hpp"
#include "world/world_state.hpp"

namespace orv::events {

void EventsPlugin::build(engine::App& app) {
  app.init_resource<Events>();
  app.add_message<ui::Answer>();
  app.add_message<windows::UseItem>();
  app.add_message<world::MapSwitched>();
  app.add_message<audio::Sfx>();
  app.add_message<effects::Flare>();
  app.add_message<effects::CastleSmoke>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.configure_sets(engine::Update, {EventPackets{}}).run_if(in_world);
  app.add_systems(engine::Update, update_events).in_set(EventPackets{});
  app.add_systems(engine::Update, {ask_event_opening, confirm_zaldrin_castle_entry, press_enter_button, enter_from_env,
                                   draw_event_boxes, sink_floor_pieces, run_sky_show, spark_over_keep, show_floor_stage,
                                   warn_castle_ring})
      .after(effects::EffectSystems::Clock)
      .run_if(in_world);
  // After the actors' own steps, so a statue's frozen pose is the frame's last word.
  app.add_systems(engine::Update, raise_statues).after(actors::ActorStep::TurnHeads).run_if(in_world);
  // After the actors' steps too: the hung weapon copies its carrier's pose of this frame.
  app.add_systems(engine::Update, hang_zozadurez_weapon).after(actors::ActorStep::TurnHeads).run_if(in_world);
  app.add_systems(engine::Update, show_gate_labels).after(update_events).run_if(in_world);
  // After the hero's walk, which places the world camera for the frame.
  app.add_systems(engine::Update, shake_camera).after(player::HeroStep::Walk);
  app.add_systems(engine::OnExit(screen::Screen::World),
                  engine::named("events::reset", [](engine::World& w) { w.insert_resource(Events{}); }));
}

}  // namespace orv::events
