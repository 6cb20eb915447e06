#pragma once
// The event-map and item effects registered together: monster held items, map flames and tanker
// shots, altar rings and quiver glow, the Ombrath Court rain and the Ostrane party skill.
namespace engine {
class App;
}

namespace orv::effects {

void add_map_effect_systems(engine::App& app);

}  // namespace orv::effects
