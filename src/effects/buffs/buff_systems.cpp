#include "effects/buffs/buff_systems.hpp"

#include "effects/skills/cast_release.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"

namespace orv::effects {

void add_buff_systems(engine::App& app) {
  // The tracker comes first so the systems that show its buffs see this frame's packets; other
  // systems order themselves after it by its name.
  // Before the cast release too, so a stage read this frame counts for a nova released in it.
  app.add_systems(engine::Update, track_buffs).in_set(EffectSystems::Main).before(release_cast_effects);
  app.add_systems(engine::Update, {track_inbound_spells, tint_buffed_characters, show_buff_visuals})
      .in_set(EffectSystems::Main)
      .after(track_buffs);
}

}  // namespace orv::effects
