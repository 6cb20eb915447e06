#pragma once
// The effects module's plugin: the effect clock, the scene, the animator and every effect system.
namespace engine {
class App;
}

namespace orv::effects {

struct EffectsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::effects
