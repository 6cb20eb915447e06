/*
 * Registers the ambience with the app: its message and resources go in first, then the systems
 * that spawn, move and clear the scenery. Spawning for a map, the sea monster and the aurora
 * layers run only on the Playing screen, and leaving that screen triggers the clearing.
 */
#include "ambience/ambience.hpp"
#include "ambience/leaves.hpp"
#include "ambience/raven_fx.hpp"
#include "assets/shading/aurora.hpp"
#include "engine/render/scene/material_plugin.hpp"
#include "screen/screen.hpp"

namespace orv::ambience {

void AmbiencePlugin::build(engine::App& app) {
  app.add_message<RavenFx>();
  app.world().insert_resource(Spawned{});
  app.world().insert_resource(BrenniskWeather{});
  const engine::Condition playing = screen::in_screen(screen::Screen::Playing);
  app.add_systems(engine::Update, spawn_map_ambience).run_if(playing);
  // No screen condition here: riders_system also serves the figures of the selection stage, whose
  // mounts would stay unplaced if it ran only while playing.
  app.add_systems(engine::Update, {fly_flock, drift_leaves, guardian_figures, riders_system, fly_ravens, sandstorm_drift, event_lightning});
  app.add_systems(engine::Update, {weather_curtains, fade_splashes, mist_puffs}).chain();
  app.add_systems(engine::Update, sea_monster_system).run_if(playing);
  app.add_systems(engine::OnExit(screen::Screen::Playing), clear_ambience);
  app.add_plugins(engine::MaterialPlugin<assets::AuroraMat>{});
  app.add_systems(engine::Startup, assets::add_aurora_shader);
  app.add_systems(engine::Update, aurora_sky);
  app.add_systems(engine::Update, aurora_layers).run_if(playing);
}

}  // namespace orv::ambience
