#pragma once
// The world module's plugin: the world's messages and resources, the map switch and every
// per-frame world system in their fixed schedule.
#include <cstdint>

namespace engine {
class App;
}

namespace orv::world {

// Before the frame: the map switch, the war lights and the frame lights (Switch); each frame:
// the looks (Looks).
enum class WorldSystems : std::uint8_t { Switch, Looks };

struct WorldPlugin {
  void build(engine::App& app);
};

}  // namespace orv::world
