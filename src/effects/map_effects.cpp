#include "effects/map_effects.hpp"

#include "effects/altar_rings.hpp"
#include "effects/animator.hpp"
#include "effects/buff_systems.hpp"
#include "effects/court_rain.hpp"
#include "effects/map_flames.hpp"
#include "effects/monster_items.hpp"
#include "effects/ostrane_party.hpp"
#include "effects/schedule.hpp"
#include "effects/sprite_update.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "screen/screen.hpp"

namespace orv::effects {

void add_map_effect_systems(engine::App& app) {
  app.add_systems(engine::Update, {arm_monster_items, spawn_map_flames, rain_in_ombrath_court, show_ostrane_party_skill}).in_set(EffectSystems::Main);
  // A shot read in a frame is animated in the same frame.
  app.add_systems(engine::Update, fire_tanker_shots)
      .after(EffectSystems::Clock)
      .before(animate_effects)
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::Update, ring_altars)
      .after(EffectSystems::Clock)
      .before(update_sprites)
      .run_if(screen::in_screen(screen::Screen::World));
  // After the buff tracker: a buff read in a frame shows in it.
  app.add_systems(engine::Update, glow_quivers)
      .after(track_buffs)
      .run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::effects
