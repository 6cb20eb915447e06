#include "effects/world/map_effects.hpp"

#include "effects/buffs/buff_systems.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects/monsters/monster_items.hpp"
#include "effects/skills/ostrane_party.hpp"
#include "effects/world/altar_rings.hpp"
#include "effects/world/court_rain.hpp"
#include "effects/world/map_flames.hpp"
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
