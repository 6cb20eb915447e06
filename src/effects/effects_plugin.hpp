#pragma once
// The effects module's plugin (least form): the effect clock, the buff lists, and the parts' own
// frames handed to the model update.
namespace engine {
class App;
}

namespace orv::effects {

struct EffectsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::effects
