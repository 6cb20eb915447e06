#include "events/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "siege_war/vhoskar_state.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vhoskar/vhoskar.hpp"
#include "world/components.hpp"
#include "world/world_state.hpp"

namespace orv::vhoskar {

void VhoskarPlugin::build(engine::App& app) {
  app.init_resource<VhoskarState>();
  app.init_resource<Vhoskar>();
  app.add_message<siege_war::NyratheFx>();
  app.add_message<world::MapSwitched>();
  app.world().init_resource<ui::Panes>();
  app.world().init_resource<ui::Asks>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.init_resource<Direction>();
  app.world().init_resource<world::GroundHidden>();
  app.add_systems(engine::Update, {update_vhoskar, run_gateway_dialog, run_enter_request, apply_tower_walk_map,
                                   place_nyrathe_body, draw_vhoskar_panes})
      .chain()
      .after(events::EventPackets{})
      .run_if(in_world);
  // After the hero's walk, which places the hero and its camera: the flights and the fall overwrite both.
  app.add_systems(engine::Update, fly_and_fall).after(player::HeroStep::Walk).after(place_nyrathe_body).run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::World), engine::named("vhoskar::reset", [](engine::World& w) {
                    w.insert_resource(Vhoskar{});
                    w.insert_resource(VhoskarState{});
                    w.insert_resource(Direction{});
                  }));
}

}  // namespace orv::vhoskar
