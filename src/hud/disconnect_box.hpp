#pragma once
// A lost connection: straight back to the login screen when the server announced a restart that
// is due about now, otherwise a one-button box whose Refresh leads there.
#include <cstdint>
#include <string_view>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// Whether an offline status line goes straight to the login screen: a restart was announced (at
// Unix second `expected_back`, 0 for none) and now lies before its due time plus 600 s.
bool back_without_box(std::uint64_t expected_back, std::uint64_t now);

// Each frame: offline status lines put up the box (or go back at once); the box's answer goes back.
void disconnect_box(engine::World& world);

void add_disconnect_box_systems(engine::App& app);

}  // namespace orv::hud
