/*
 * Registers the level-up, arrival, body and castle effect systems by handing the same app to each
 * group in turn.
 */
#include "effects/event_bursts.hpp"

#include "effects/arrivals.hpp"
#include "effects/body_effects.hpp"
#include "effects/castle_effects.hpp"
#include "effects/level_ups.hpp"

namespace orv::effects {

void add_event_burst_systems(engine::App& app) {
  add_level_up_systems(app);
  add_arrival_systems(app);
  add_body_effect_systems(app);
  add_castle_effect_systems(app);
}

}  // namespace orv::effects
