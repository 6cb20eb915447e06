// Registration of the event effect systems. The message answers, the sky thunder and the bubbles
// are members of the main effect set (after the clock, so they read this frame's ticks); the
// stone-throwing systems run in the world only, after the clock and before the animator, so the
// effects they queue are stepped in the same frame.
#include "effects/events/event_effects.hpp"

#include "effects/machinery/animator.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/world/fortress_bubbles.hpp"
#include "effects/world/nyrathe_effects.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "screen/screen.hpp"
#include "siege_war/nyrathe_fx.hpp"

namespace orv::effects {

void add_event_effect_systems(engine::App& app) {
  app.add_message<siege_war::NyratheFx>();  // written by the tower event
  app.add_systems(engine::Update, {drift_mist_clouds, spin_flare_glows, mark_medal_landings, strike_velisse_thunder,
                                   bubble_oshkara_heads})
      .in_set(EffectSystems::Main);
  app.add_systems(engine::Update, {nyrathe_effects, show_brennisk_monster_skills})
      .after(advance_effect_clock)
      .before(animate_effects)
      .run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::effects
