/*
 * Hands the app to the four item-effect modules in turn, each registering its own systems; no
 * state is kept here.
 */
#include "effects/items/gear_effects.hpp"

#include "effects/items/armour_set_glow.hpp"
#include "effects/items/gm_mark.hpp"
#include "effects/items/raven_effects.hpp"
#include "effects/items/stormwolf_lights.hpp"

namespace orv::effects {

void add_gear_effect_systems(engine::App& app) {
  add_armour_glow_systems(app);
  add_stormwolf_systems(app);
  add_gm_mark_systems(app);
  add_raven_systems(app);
}

}  // namespace orv::effects
