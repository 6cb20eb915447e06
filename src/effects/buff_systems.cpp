#include "effects/buff_systems.hpp"

#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"

namespace orv::effects {

void add_buff_systems(engine::App& app) {
  // The tracker comes first so the systems that show its buffs see this frame's packets; other
  // systems order themselves after it by its name.
  app.add_systems(engine::Update, track_buffs).in_set(EffectSystems::Main);
  app.add_systems(engine::Update, {track_inbound_spells, tint_buffed_characters, show_buff_visuals})
      .in_set(EffectSystems::Main)
      .after(track_buffs);
}

}  // namespace orv::effects
