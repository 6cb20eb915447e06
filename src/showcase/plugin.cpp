#include "showcase/plugin.hpp"

#include "audio_core/sfx.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "showcase/camera.hpp"
#include "showcase/figure.hpp"
#include "showcase/map_objects.hpp"
#include "showcase/showcase.hpp"
#include "showcase/showcase_state.hpp"
#include "update/state.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_plugin.hpp"

namespace orv::showcase {

void ShowcasePlugin::build(engine::App& app) {
  const std::uint32_t seed = wall_clock_seed();
  Showcase showcase =
      initial_showcase(seed, timed, current_hold(), read_loader_config(), shell::switch_present("ORV_PHONE"));
  const bool active = showcase.active;
  app.insert_resource(std::move(showcase));
  // The boot picture and the login front wait while the showcase runs.
  ShowcaseState state;
  if (const ShowcaseState* before = app.world().get_resource<ShowcaseState>()) state = *before;
  state.holding = active;
  state.boot_screen_was_wanted = timed;
  app.insert_resource(state);
  if (active) app.insert_resource(screen::FrontCovered{true});
  // The start-up status line and bar stand over the showcase while it runs.
  app.insert_resource(update::ShowcaseUp{active, app.world().resource<Showcase>().tip});
  app.add_message<audio::SfxAt>();  // the figure's sounds

  app.add_systems(engine::Update, {showcase_skip, showcase_reload_config, showcase_next_figure, showcase_turn,
                                   showcase_act, showcase_veil})
      .chain()
      .after(effects::EffectSystems::Clock)  // the weapon hiding counts this frame's effect ticks
      .run_if(showcase_active);
  app.add_systems(engine::PostUpdate, follow_figure)
      .before(engine::TransformSystems::Propagate)
      .run_if(showcase_active)
      .run_if(engine::resource_exists<world::TerrainMap>());
  app.add_systems(engine::Update, showcase_end).run_if(showcase_over);
  app.add_systems(engine::Update, hide_objects_under_showcase).in_set(world::WorldSystems::Looks);
}

}  // namespace orv::showcase
