#include "fan/fan_plugin.hpp"

#include "engine/core/state.hpp"
#include "engine/core/world.hpp"
#include "fan/fan_systems.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"

#include <vector>

namespace orv::fan {

void reset_fan(engine::World& world) {
  world.insert_resource(Fan{});
  world.insert_resource(Face{});
  // The nodes go with the world: nothing of the fan stays on the screens before it.
  std::vector<engine::Entity> nodes;
  for (auto [e, node] : world.query<const FanNode>()) nodes.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : nodes) commands.entity(e).despawn();
}

void FanPlugin::build(engine::App& app) {
  app.add_message<Do>();
  app.add_message<Held>();
  app.add_message<Press>();
  app.add_message<Lifted>();
  app.init_resource<Fan>();
  app.init_resource<Face>();
  if (!shell::switch_present("ORV_PHONE")) return;
  // Before the hero's click handling: a click the fan takes never walks the hero.
  app.add_systems(engine::Update, {run_fan_script, handle_fan_input, do_fan_choice, advance_fan_progress,
                                   build_fan_nodes, lay_out_fan, animate_fan, show_fan_face})
      .chain()
      .before(player::HeroInput{})
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_fan);
}

}  // namespace orv::fan
