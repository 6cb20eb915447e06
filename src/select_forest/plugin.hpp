#pragma once
// SelectForestPlugin: the Dim flag, the generated shaft glow and the forest's per-frame ambience.
namespace engine {
class App;
}

namespace orv::select_forest {

struct SelectForestPlugin {
  void build(engine::App& app);
};

}  // namespace orv::select_forest
