#pragma once
// The player plugin: the hero's click handling, walking, camera, stance, model, gates, operate
// spots, input hygiene and server messages.
namespace engine {
class App;
}

namespace orv::player {

struct PlayerPlugin {
  void build(engine::App& app);
};

}  // namespace orv::player
