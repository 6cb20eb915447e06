#pragma once
// The systems of the level-up bursts, the arrival effects, the monster body effects and the
// Zaldrin Castle effects, registered together by the effects plugin.
namespace engine {
class App;
}

namespace orv::effects {

void add_event_burst_systems(engine::App& app);

}  // namespace orv::effects
