#pragma once
// What the ambience's systems read of the world around them: the hero, the map, the camera, and
// a few spawning helpers they share.
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

namespace orv::assets {
struct AssetContext;
}

namespace orv::ambience {

inline constexpr const char* kLog = "orv_client::ambience";

struct Hero {
  engine::Entity entity;
  engine::Transform transform;
};
std::optional<Hero> find_hero(engine::World& world);
// The single hero camera (the entity with OrbitCam).
std::optional<engine::Entity> find_camera(engine::World& world);

// The terrain height at a map point, 0 while the map has no height grid.
float ground_at(const world::TerrainMap& map, float x, float y);

// The map's root when it is alive.
std::optional<engine::Entity> map_root(const engine::World& world, const world::TerrainMap& map);

// The model at `path` (read already) built on `entity` as its one part with the given model
// options, playing in a loop at `speed` frames per second; the caller inserts the result.
assets::Animated one_part_model(assets::AssetContext& ctx, engine::Commands& cmd, engine::Entity entity,
                                const bmd::SharedBmd& model, std::string_view path, float speed, const LookSpec& look = {},
                                const assets::PartSettings& options = {});

// An unlit textured material drawn from both sides.
engine::StandardMaterial ambient_material(engine::Handle<engine::Image> texture, engine::AlphaMode mode);

}  // namespace orv::ambience
