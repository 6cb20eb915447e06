/*
 * Registers the fortress event's state, messages and systems. The systems are chained and run
 * while the World screen is up, so update_brennisk stores the server's answers before the later
 * systems read them in the same update.
 */
#include "audio_core/sfx.hpp"
#include "brennisk/brennisk.hpp"
#include "effects_core/event_messages.hpp"
#include "screen/screen.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"
#include "world/world_state.hpp"

namespace orv::brennisk {

void BrenniskPlugin::build(engine::App& app) {
  app.init_resource<Brennisk>();
  app.add_message<AltarClick>();
  app.add_message<world::MapSwitched>();
  app.add_message<audio::Sfx>();
  app.add_message<effects::TankerShot>();
  app.add_message<ui::Answer>();
  app.world().init_resource<ui::Asks>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, {update_brennisk, apply_fortress_walk_map, click_altars, answer_altars, keep_contract,
                                   hide_veiled_monsters, show_statue_barrier, ask_machine_bonus, play_monster_skills})
      .chain()
      .run_if(in_world);
  // Replaces the whole state on leaving the World screen, so no outcome, timer or contract carries
  // over into the next visit.
  app.add_systems(engine::OnExit(screen::Screen::World),
                  engine::named("brennisk::reset", [](engine::World& w) { w.insert_resource(Brennisk{}); }));
}

}  // namespace orv::brennisk
