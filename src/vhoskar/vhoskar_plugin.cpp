#include "events/events.hpp"
#include "screen/screen.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "siege_war/vhoskar_state.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vhoskar/vhoskar.hpp"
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
  app.add_systems(engine::Update, {update_vhoskar, run_gateway_dialog, run_enter_request, draw_vhoskar_panes})
      .chain()
      .after(events::EventPackets{})
      .run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::World), engine::named("vhoskar::reset", [](engine::World& w) {
                    w.insert_resource(Vhoskar{});
                    w.insert_resource(VhoskarState{});
                  }));
}

}  // namespace orv::vhoskar
