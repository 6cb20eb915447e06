/*
 * Wraps the engine's state for the screen enum so that callers can test, read and change it even
 * when it is not registered. Writes go to the pending state and reads to the current one, so a
 * screen just set is not yet what current_screen returns.
 */
#include "screen/screen.hpp"

#include "engine/log/log.hpp"

namespace orv::screen {

void init_screen_state(engine::App& app) { app.init_state(Screen::Front); }

void register_screen_state(engine::App& app) {
  if (app.world().has_resource<engine::State<Screen>>()) {
    ORV_LOG(warn, "orv_client::login", "login: the screen state is registered already, left as it is");
    return;
  }
  app.init_state(Screen::Front);
}

engine::Condition in_screen(Screen screen) { return engine::in_state(screen); }

engine::Condition not_in_screen(Screen screen) {
  // The condition outlives this call, so it captures the screen by value.
  return engine::Condition(fmt::format("not_in_screen({})", static_cast<int>(screen)), [screen](engine::World& w) {
    const auto* state = w.get_resource<engine::State<Screen>>();
    return state && state->current != screen;
  });
}

Screen current_screen(const engine::World& world) {
  const auto* state = world.get_resource<engine::State<Screen>>();
  return state ? state->current : Screen::Front;
}

void set_next_screen(engine::World& world, Screen screen) {
  if (auto* next = world.get_resource_mut<engine::NextState<Screen>>()) next->set(screen);
}

}  // namespace orv::screen
