#pragma once
// The combat plugin: targeting, attack requests and pacing, arrows in flight, the hovered actor
// with its outline and cursors, combat messages, the stuck-action watchdog and talking at the
// walk's end.
namespace engine {
class App;
}

namespace orv::combat {

struct CombatPlugin {
  void build(engine::App& app);
};

}  // namespace orv::combat
