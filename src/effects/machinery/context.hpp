#pragma once
// What every effect spawner and kind step works with: the world (its lookups and messages), the
// running system's commands, the scene, the map and the asset stores. Spawns are queued: their
// entities are reserved at once and built when the system's commands are applied.
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace engine {
class World;
}
namespace orv::assets {
struct AssetContext;
}
namespace orv::world {
struct TerrainMap;
}

namespace orv::effects {

struct Scene;
struct Quake;
struct Fx;
struct Fall;
struct Trail;

struct FxContext {
  engine::World& world;
  engine::Commands commands;
  Scene& scene;
  const world::TerrainMap* map = nullptr;       // null while no map is loaded
  assets::AssetContext* assets = nullptr;       // null without the asset stores: models are not spawned
};

// The context of the running system; the caller keeps `assets` alive while it uses the context.
// Scene must exist.
FxContext fx_context(engine::World& world, assets::AssetContext* assets);
// The terrain's height at a world point; 0 without a map.
float ground_at(const FxContext& ctx, float x, float y);

// What the animator hands a kind step for one effect in one tick.
struct FxPass {
  std::int32_t life = 0;          // after this tick's decrement
  std::uint32_t draw = 0;         // the generator value drawn for this effect this tick
  bool owner_found = false;       // the owner exists and has a transform
  bool owner_near = false;        // ... and is less than 100 units away in x and y
  glm::vec3 owner_pos{0.0f};
  float tile_x = 0.0f;            // pos / 100, clamped to 0..254
  float tile_y = 0.0f;
  std::array<float, 4> corners{}; // h00, h10, h01, h11
  bool end = false;               // despawn after this tick
  bool hold = false;              // the step waits (start delay): no placement and no end check this tick

  // The ground under the effect, bilinear from the corners.
  float ground_height() const;
};

// The animator's frame, shared by every kind step of the tick.
struct FxFrame {
  FxContext& ctx;
  Quake& quake;
  const std::unordered_set<engine::Entity>& buffed_57;  // entities carrying state byte 57 (kind 67)
  std::optional<engine::Entity> hero;                    // the hero's entity, when there is one
};

// One effect in one tick.
struct FxStep {
  engine::Entity self;
  Fx& fx;
  Fall* fall;          // null when the effect has none
  const Trail* trail;  // null when the effect has none
  FxPass& pass;
};

using KindStep = void (*)(FxFrame&, FxStep&);

}  // namespace orv::effects
