#pragma once
// What a raven does in the world, drawn as it happens: the flare ribbons and the Ostrane model of
// its dive, the wind model's strike at its wing, flares on its afterimages and the spirits it
// bursts into.
// Every raven message is drawn in the frame it is read; nothing is kept.
#include <glm/vec3.hpp>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The unit vector (0, -1, 0) turned about x by `pitch` degrees (positive noses down), then about
// the vertical by `yaw` degrees.
glm::vec3 raven_heading(float pitch, float yaw);

// System, every frame: the effects of every raven message of the frame.
void draw_raven_fx(engine::World& world);

// Registers the raven message and draw_raven_fx in the main effect set.
void add_raven_systems(engine::App& app);

}  // namespace orv::effects
