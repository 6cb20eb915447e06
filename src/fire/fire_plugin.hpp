#pragma once
// FirePlugin: the fire families' shared looks and their systems, each spawner chained before its
// animator, with the glints and the map flame sparks. They run on every screen and follow the map
// through the spots the world builder places under its root.
namespace engine {
class App;
}

namespace orv::fire {

struct FirePlugin {
  void build(engine::App& app);
};

}  // namespace orv::fire
