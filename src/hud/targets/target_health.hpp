#pragma once
// The monsters' last known health (TargetHealth): the server tells it only with hits, so it is
// remembered per monster from the hit notices of others' hits (and, by the hit texts, from the
// hero's own), kept while a monster leaves and re-enters view, and forgotten when it dies, is
// created anew or the map changes.
#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// The percent a health byte (250 full) stands for, rounded half up; 255 (unknown) gives 102.
constexpr std::uint32_t health_percent(std::uint8_t health) { return (health * 100u + 124u) / 250u; }

// Each frame, before the target bar: map switches, hit notices, view records and deaths.
void track_target_health(engine::World& world);

void add_target_health_systems(engine::App& app);

}  // namespace orv::hud
