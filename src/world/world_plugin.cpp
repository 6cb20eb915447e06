#include "world/world_plugin.hpp"

#include "assets/assets_plugin.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/input/input.hpp"
#include "engine/render/scene/light.hpp"
#include "net/events.hpp"
#include "online/online.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/objects/item_shine.hpp"
#include "world/objects/object_entities.hpp"
#include "world/systems.hpp"
#include "world/terrain/model_ground.hpp"
#include "world/terrain/water.hpp"
#include "world/world_state.hpp"

namespace orv::world {

void WorldPlugin::build(engine::App& app) {
  using namespace engine;
  // The map's own light grids carry all lighting.
  app.insert_resource(AmbientLight{colors::white, 0.0f});
  app.add_message<MapSwitched>();
  app.add_message<ShowMap>();
  app.add_message<ArrivalNotice>();
  app.add_message<audio::SfxAt>();
  app.add_message<net::NetEvent>();
  app.add_message<screen::RaiseLoading>();
  // The model update reads heights and the ground light of the loaded map through this.
  app.insert_resource(assets::ModelGroundSource{&read_model_ground});

  app.add_systems(Startup, map_boot);
  // The map switch, the war lights and the frame lights run before the frame, after the session's
  // events of the frame were pumped.
  app.configure_sets(PreUpdate, {WorldSystems::Switch}).after(online::pump_net_events);
  app.add_systems(PreUpdate, enter_map).in_set(WorldSystems::Switch);
  app.add_systems(PreUpdate, {light_ground, relight_objects}).chain().after(enter_map).in_set(WorldSystems::Switch);
  app.add_systems(PreUpdate, war_light_events).before(enter_map).in_set(WorldSystems::Switch);
  app.add_systems(PreUpdate, relight_map)
      .after(enter_map)
      .in_set(WorldSystems::Switch)
      .run_if(in_state(screen::Screen::Playing));
  // Entering onto the loaded map raises the loading screen the map switch does not.
  app.add_systems(Update, raise_loading_on_request).before(WorldSystems::Looks);
  app.add_systems(OnExit(screen::Screen::Playing), reset_war_light);
  app.init_resource<WarLight>();
  app.init_resource<Caustics>();
  app.init_resource<Undrawn>();
  app.init_resource<Fetching>();
  app.init_resource<TerrainLights>();
  app.init_resource<SeaWaves>();
  app.init_resource<HoveredOperate>();
  app.add_systems(Update, {show_fetch_bar, lift_loading_screen, fit_to_window}).chain().in_set(WorldSystems::Looks);
  app.add_systems(PreUpdate, block_input_while_loading).after(InputSystems{});
  app.add_systems(Update, {scroll_tile_uv, sway_grass, fade_roofs, animate_clouds, animate_map_objects,
                            swap_wake_meshes, push_flicker_lights, animate_moving_looks, rebuild_ground, swing_doors,
                            wave_sea, ripple_water, relight_near_hero, caustics_crossfade, animate_sheen})
      .in_set(WorldSystems::Looks);
  // The item shine rewrites the meshes the model update posed and faded, before their hover edges.
  app.add_systems(PostUpdate, world_mesh_update).in_set(assets::ModelSystems::WorldMeshes);
  app.add_systems(Update, move_sea_waves).before(wave_sea).in_set(WorldSystems::Looks);
  app.init_resource<GroundHidden>();
  app.add_systems(Update, {bob_floating_objects, hide_ground})
      .in_set(WorldSystems::Looks);
  app.add_systems(Last, {set_distance_fog, unfog_blended_materials});
}

}  // namespace orv::world
