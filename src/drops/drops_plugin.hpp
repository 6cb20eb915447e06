#pragma once
// The ground-item feature: items and pelk on the ground with their names, models, fall and hop,
// the hovered item, and picking items up by Space or by a click.
namespace engine {
class App;
}

namespace orv::drops {

struct DropsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::drops
