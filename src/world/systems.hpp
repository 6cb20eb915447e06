#pragma once
// The world's systems, as WorldPlugin registers them.
#include "engine/core/world.hpp"

namespace orv::world {

// The map switch.
void map_boot(engine::World& world);
void enter_map(engine::World& world);
void relight_map(engine::World& world);
void war_light_events(engine::World& world);
void reset_war_light(engine::World& world);

// Frame lights on the ground and models.
void push_flicker_lights(engine::World& world);
void light_ground(engine::World& world);

// Objects after the frame lights.
void relight_objects(engine::World& world);
// Relit map meshes within reach of the hero take the ground light under them.
void relight_near_hero(engine::World& world);

// Map looks.
void sway_grass(engine::World& world);
void animate_clouds(engine::World& world);
void fade_roofs(engine::World& world);
void animate_map_objects(engine::World& world);
void swap_wake_meshes(engine::World& world);
void animate_moving_looks(engine::World& world);

// Fog.
void set_distance_fog(engine::World& world);
void unfog_blended_materials(engine::World& world);

// Water.
void ripple_water(engine::World& world);
// Map 7's caustics (Caustics): stepped 25 frames a second in the vanilla look, crossfaded between
// the twin overlays in the enhanced look.
void caustics_crossfade(engine::World& world);
void move_sea_waves(engine::World& world);
void wave_sea(engine::World& world);
void scroll_tile_uv(engine::World& world);

// Map objects and the ground.
// The shared chrome, glaze and fire materials (SheenMaterials) in motion.
void animate_sheen(engine::World& world);
void swing_doors(engine::World& world);
void bob_floating_objects(engine::World& world);
void hide_ground(engine::World& world);
void rebuild_ground(engine::World& world);

// The loading screen.
// Raises one for each ask of entering the world (screen::RaiseLoading): the map entered may be the
// one already loaded, which builds nothing behind it.
void raise_loading_on_request(engine::World& world);
void show_fetch_bar(engine::World& world);
void lift_loading_screen(engine::World& world);
void fit_to_window(engine::World& world);
void block_input_while_loading(engine::World& world);

}  // namespace orv::world
