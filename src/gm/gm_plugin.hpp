#pragma once
// The game-master console: its resources, its message and its chain of systems in the world.
namespace engine {
class App;
}

namespace orv::gm {

struct GmPlugin {
  void build(engine::App& app);
};

}  // namespace orv::gm
