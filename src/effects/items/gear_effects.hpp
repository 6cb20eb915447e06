#pragma once
// The effects of what characters wear and ride and of what their companions do: full armour
// sets, the Stormwolf mount, the game-master sign and the raven.
namespace engine {
class App;
}

namespace orv::effects {

// Registers each of these systems in the main effect set.
void add_gear_effect_systems(engine::App& app);

}  // namespace orv::effects
