#pragma once
// Smoke puffs (bright wisps that swell and speed up, or dark smoke that drifts and slows) and
// bubble springs (bursts for two seconds in every four, wobbling up through a nine-cell sheet).
namespace engine {
class World;
}

namespace orv::fire {

void spawn_puffs(engine::World& world);
void animate_puffs(engine::World& world);
void spawn_bubbles(engine::World& world);
void animate_bubbles(engine::World& world);

}  // namespace orv::fire
