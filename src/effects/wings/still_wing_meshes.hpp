#pragma once
// Wings drawn still (a wing model shown without a bearer, as an item viewer shows it): every
// frame their glow meshes are rebuilt at the engine clock's time, and each mesh is shown on a
// child of the wing's entity.
#include "effects/wings/wing_layouts.hpp"

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// A child of a still wing's entity that shows the wing's mesh of one batch key.
struct StillWingMesh {
  WingBatchKey key;
};

// System, every frame: for every entity with a StillWing and a Transform, its glow meshes at the
// clock's elapsed time in ms, the glows facing the camera that shows the wing (the active 3D camera
// of the lowest order on one of its render layers); a key not shown yet gets its child (mesh, the
// key's material, StillWingMesh, the wing's render layers).
void refresh_still_wing_meshes(engine::World& world);

// Registers refresh_still_wing_meshes after the models are posed, in every screen.
void add_still_wing_systems(engine::App& app);

}  // namespace orv::effects
