#pragma once
// The player plugin: the hero's click handling, walking, camera, stance, model, gates, operate
// spots, input hygiene and server messages.
namespace engine {
class App;
class World;
}

namespace orv::player {

struct PlayerPlugin {
  void build(engine::App& app);
};

// Each frame: the hero's control state mirrored into HeroControl for the rest of the client.
void mirror_hero_control(engine::World& world);

}  // namespace orv::player
