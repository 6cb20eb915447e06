#pragma once
// The effects module's plugin (least form): hands the model update the parts' own frames.
namespace engine {
class App;
}

namespace orv::effects {

struct EffectsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::effects
