#pragma once
// The effect's model (its `second`, the visual a kind step drives): its transform, whether it is
// there, and its opacity.
#include "effects/machinery/fx.hpp"

#include "engine/core/transform.hpp"

namespace engine {
class World;
}

namespace orv::effects {

// The Transform of `second` when it is set, alive and has one (a write through the pointer marks
// it changed). Null otherwise.
engine::Transform* model_transform(engine::World& world, const Fx& fx);
bool has_model(const engine::World& world, const Fx& fx);

// Sets the visual's opacity when the visual is there.
void set_visual_opacity(engine::World& world, const Fx& fx, float opacity);
// Gives the effect's model opacity x (nothing without a model); a value that is not a number
// counts as 0 so a bad divisor never reaches the materials.
void give_model_opacity(engine::World& world, const Fx& fx, float x);

}  // namespace orv::effects
