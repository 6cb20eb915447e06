#include "engine/input/input.hpp"
#include "phone_app/board.hpp"
#include "phone_app/phone_app.hpp"
#include "shell/switches.hpp"

namespace orv::phone_app {

void PhoneAppPlugin::build(engine::App& app) {
  if (!shell::switch_present("ORV_PHONE")) return;
  app.init_resource<Board>();
  // Before the engine's input systems, so the keys it sends count in the same frame.
  app.add_systems(engine::PreUpdate, phone_key_input).before(engine::InputSystems{});
  app.add_systems(engine::Update, {steer_keyboard, place_phone_keys, show_typed_bar}).chain().in_set(KeyboardAsked{});
}

}  // namespace orv::phone_app
