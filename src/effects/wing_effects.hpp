#pragma once
// Worn-wing glows as still-wing meshes: every model wearing a shining wing (an item of group 12
// whose look id begins with "wing") shows its wing's glows and ribbons as meshes under the model,
// posed with the wing every frame and pulsing on the effect clock. The game draws worn wings with
// the per-tick wing sprites (wing_sprites.hpp) instead; this mesh path is not registered and is
// kept for the wing benchmarks and the mesh tests.
#include "effects/wing_layouts.hpp"
#include "engine/core/entity.hpp"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace orv::effects {

// One worn wing: the model part it is, its still wing and the entities showing its meshes.
struct WornWing {
  std::size_t part = 0;
  StillWing wing;
  std::unordered_map<WingBatchKey, engine::Entity, WingBatchKeyHash> shown;
};

// On a model that wears shining wings.
struct WornWingGlows {
  std::vector<WornWing> wings;
};

// Marks an entity that shows a wing's glow mesh (a child of the wearer).
struct WingGlowMesh {};

// System (draw stage, after the models are posed): makes, updates and removes the wing glows of
// every animated model. Does nothing without the asset stores.
void show_worn_wing_glows(engine::World& world);

}  // namespace orv::effects
