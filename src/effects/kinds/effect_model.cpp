/*
 * Reaches the entity in an effect's `second` and changes its opacity, after checking that it is
 * set, alive and has a Transform.
 */
#include "effects/kinds/effect_model.hpp"

#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <cmath>

namespace orv::effects {

engine::Transform* model_transform(engine::World& world, const Fx& fx) {
  if (!fx.second || !world.alive(*fx.second)) return nullptr;
  return world.get_mut<engine::Transform>(*fx.second);
}

// Asks through has rather than get_mut, so a mere check works on a const world and marks nothing
// as changed.
bool has_model(const engine::World& world, const Fx& fx) {
  return fx.second && world.alive(*fx.second) && world.has<engine::Transform>(*fx.second);
}

void set_visual_opacity(engine::World& world, const Fx& fx, float opacity) {
  if (!fx.second || !world.alive(*fx.second) || !world.has<engine::Transform>(*fx.second)) return;
  set_model_opacity(world, *fx.second, opacity);
}

// Only NaN is replaced, as from 0/0; set_visual_opacity passes its value on as given.
void give_model_opacity(engine::World& world, const Fx& fx, float x) {
  if (!has_model(world, fx)) return;
  set_model_opacity(world, *fx.second, std::isnan(x) ? 0.0f : x);
}

}  // namespace orv::effects
