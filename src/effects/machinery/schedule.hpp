#pragma once
// The effects plugin's own small systems: its run condition, the effect clock, the camera quake
// and the clear-outs at a map switch, at the end of the showcase and on leaving the world.
namespace engine {
class World;
}

namespace orv::effects {

struct Clock;
struct Quake;

// The world screen, or else a playing showcase over a loaded map.
bool world_or_showcase(engine::World& world);

// Turns the frame's time into effect ticks; a frame that runs a tick stamps the scene with the new
// tick count and empties its per-tick lists.
void advance_effect_clock(engine::World& world);

// Pitches the hero camera by the quake's angle (only when exactly one hero camera exists), then
// lets the quake decay to a fifth per tick's worth of frame time.
void shake_camera(engine::World& world);
// The decay of shake_camera alone.
void decay_quake(Quake& quake, float frame_secs);

// The clear-out at a map switch (the hero's state bytes stay).
void clear_effects_on_map_switch(engine::World& world);
// The clear-out when the showcase ends or the world is left; no ticks are due while the clock
// stands.
void clear_effects_after_showcase(engine::World& world);
void leave_effects(engine::World& world);

}  // namespace orv::effects
