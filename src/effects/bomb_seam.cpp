// Least form until the record helpers bring explode_bombs: every Bomb message becomes one
// explosion through spawn_explosion.
#include "assets/asset_context.hpp"
#include "effects/context.hpp"
#include "effects/records.hpp"
#include "effects/schedule.hpp"
#include "effects_core/bomb.hpp"
#include "engine/core/world.hpp"

#include <vector>

namespace orv::effects {

void explode_bombs_system(engine::World& world) {
  std::vector<Bomb> bombs;
  for (const Bomb& bomb : world.read<Bomb>()) bombs.push_back(bomb);
  if (bombs.empty() || !world.has_resource<Scene>()) return;
  auto assets = assets::asset_context(world, "explode_bombs");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (const Bomb& bomb : bombs) spawn_explosion(ctx, bomb.at);
}

}  // namespace orv::effects
