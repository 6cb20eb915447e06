/*
 * Registers four groups of effect systems; the level-ups come before the arrivals, two systems
 * that share the same place between clock and main set.
 */
#include "effects/events/event_bursts.hpp"

#include "effects/events/arrivals.hpp"
#include "effects/events/level_ups.hpp"
#include "effects/monsters/body_effects.hpp"
#include "effects/world/castle_effects.hpp"

namespace orv::effects {

void add_event_burst_systems(engine::App& app) {
  add_level_up_systems(app);
  add_arrival_systems(app);
  add_body_effect_systems(app);
  add_castle_effect_systems(app);
}

}  // namespace orv::effects
