#pragma once
// The lights a few monster and NPC classes carry on their bodies, once per effect tick: the
// pulsing flare over class 105, Kebbrin's forge (251), the lasers of class 237, the glowing bones
// of classes 36 and 39, and the smoke, blue light and sparkles of classes 706 and 732.
#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

void monster_body_effects(engine::World& world);

void add_body_effect_systems(engine::App& app);

}  // namespace orv::effects
