/*
 * Turns flame and tanker-shot messages into queued effect spawns. Both systems copy their messages
 * first and build the effect context only when there is something to spawn and a Scene to hold it.
 * The two geometry helpers take plain numbers and touch no world.
 */
#include "effects/world/map_flames.hpp"

#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::int32_t kMapFlameLife = 40;
constexpr std::int32_t kTankerShotLife = 60;
constexpr float kTankerShotReach = 800.0f;

}  // namespace

glm::vec3 map_flame_aim(float angle) {
  const float theta = angle * 0.017453292f;
  return {std::sin(theta), -std::cos(theta), 0.0f};
}

glm::vec3 tanker_shot_start(std::uint8_t x, std::uint8_t y, std::uint8_t side, float ground) {
  // Tiles are 100 units wide, so tile (10, 20) has its centre at (1050, 2050). For side 62 the
  // shot then starts at x 250, 800 units above the ground.
  const float tx = static_cast<float>(x) * 100.0f + 50.0f;
  const float ty = static_cast<float>(y) * 100.0f + 50.0f;
  const float z = ground + kTankerShotReach;
  switch (side) {
    case 62: return {tx - kTankerShotReach, ty, z};
    case 183: return {tx + kTankerShotReach, ty, z};
    default: return {tx, ty + kTankerShotReach, z};
  }
}

void spawn_map_flames(engine::World& world) {
  std::vector<MapFlame> flames;
  for (const MapFlame& flame : world.read<MapFlame>()) flames.push_back(flame);
  if (flames.empty() || !world.has_resource<Scene>()) return;
  FxContext ctx = fx_context(world, nullptr);
  for (const MapFlame& flame : flames) {
    queue_fx_spawn(ctx, KindPart::of(FxKind::FlamePatch), kMapFlameLife, flame.position, map_flame_aim(flame.angle),
                   std::nullopt, std::nullopt);
  }
}

void fire_tanker_shots(engine::World& world) {
  std::vector<TankerShot> shots;
  for (const TankerShot& shot : world.read<TankerShot>()) shots.push_back(shot);
  if (shots.empty() || !world.has_resource<Scene>()) return;
  FxContext ctx = fx_context(world, nullptr);
  for (const TankerShot& shot : shots) {
    // This centre must match the one in tanker_shot_start, or the shot would be aimed askew.
    const float tx = static_cast<float>(shot.x) * 100.0f + 50.0f;
    const float ty = static_cast<float>(shot.y) * 100.0f + 50.0f;
    const float h = ground_at(ctx, tx, ty);
    const glm::vec3 start = tanker_shot_start(shot.x, shot.y, shot.side, h);
    // The target is 100 units above the ground, so the path runs 800 units sideways and 700 down,
    // about 1063 long. It cannot be zero, which normalize depends on.
    const glm::vec3 aim = glm::normalize(glm::vec3(tx, ty, h + 100.0f) - start);
    queue_fx_spawn(ctx, KindPart::of(FxKind::SkyFireball), kTankerShotLife, start, aim, std::nullopt, std::nullopt);
  }
}

}  // namespace orv::effects
