/*
 * Ties the ping systems to the Playing screen and clears up after them when it is left. The Marks
 * store is swapped for an empty one and the drawn entities are despawned, so the next visit starts
 * with neither.
 */
#include "pings/pings_plugin.hpp"

#include "audio_core/sfx.hpp"
#include "engine/core/commands.hpp"
#include "net/events.hpp"
#include "pings/mark_lines.hpp"
#include "pings/mark_pointers.hpp"
#include "pings/marks.hpp"
#include "pings/scripted.hpp"
#include "pings/world_marks.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"

namespace orv::pings {

void clear_marks_on_leave(engine::World& world) {
  world.insert_resource(Marks{});
  std::vector<engine::Entity> gone;
  for (auto [e, mark] : world.query<const WorldMark>()) {
    gone.push_back(e);
    gone.push_back(mark.label);
  }
  for (auto [e, p] : world.query<const MarkPointer>()) {
    gone.insert(gone.end(), {e, p.arrow, p.label});
  }
  // Labels and arrows are listed one by one, while a mark's layers are its children and go with
  // it.
  for (engine::Entity e : gone) world.commands().entity(e).despawn();
}

void PingsPlugin::build(engine::App& app) {
  app.add_message<Place>();
  app.add_message<audio::Sfx>();
  app.add_message<net::NetEvent>();
  app.init_resource<Marks>();
  const auto in_world = engine::in_state(screen::Screen::Playing);
  // Runs after the hero's click step, so that it reads the queue and the press as that step left
  // them.
  app.add_systems(engine::Update, alt_click_ping).after(player::HeroStep::Click).run_if(in_world);
  app.add_systems(engine::Update, {scripted_pings, place_marks, receive_and_expire_marks, draw_world_marks, draw_mark_pointers})
      .run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::Playing), clear_marks_on_leave);
}

}  // namespace orv::pings
