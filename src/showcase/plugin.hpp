#pragma once
// ShowcasePlugin: the Showcase resource and the showcase's systems.
namespace engine {
class App;
}

namespace orv::showcase {

struct ShowcasePlugin {
  // A normal interactive start (the boot pictures are wanted): the showcase ends by its own clock.
  bool timed = false;
  void build(engine::App& app);
};

}  // namespace orv::showcase
