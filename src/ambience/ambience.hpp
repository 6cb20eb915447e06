#pragma once
// The ambience: every map's ambient life and weather, spawned on entry and cleared on a switch
// or when the world is left. AmbiencePlugin registers the systems below.
#include "ambience/components.hpp"
#include "ambience/rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::ambience {

// The storm level (0..1) at t seconds of a cycle of `cycle` seconds: calm for the first 35 %,
// rising to a peak from 75 % to 82 %, easing off, with a small flutter.
float storm_envelope(float t, float cycle);

// The six triangle corners of a quad's four: 0, 1, 2, 0, 2, 3.
template <class T>
std::array<T, 6> expand_quad_corners(const std::array<T, 4>& c) {
  return {c[0], c[1], c[2], c[0], c[2], c[3]};
}

// The raindrop quad: standing on the diagonal x = y, 2 sqrt 2 wide, 40 tall.
engine::Mesh build_drop_mesh();
// The sandstorm quad: a unit square whose left edge samples only the middle of the texture.
engine::Mesh build_sand_mesh();

// Where a recycled drop goes, relative to the reference point.
struct DropPlace {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 offset{0.0f};
  float height = 0.0f;
  glm::vec3 velocity{0.0f};
};
DropPlace reset_drop(Rng& rng, std::uint32_t world_folder);

// Whether bit 0 (the safe tile) of the attribute grid is set at a tile; tiles outside the grid
// are not safe.
bool safe_tile(const std::vector<std::uint8_t>& attributes, std::int64_t x, std::int64_t y);

// The weather mode ORV_WEATHER forces (a decimal 0..2, optional leading plus), or nothing.
std::optional<std::uint8_t> forced_weather(std::string_view value);

// The share of drops shown outside the fortress with the enhanced look, at `utc_seconds`.
float gust_density(double utc_seconds);

// The aurora's colour ramp: green, blue, violet, rose and back, over h in 0..1.
glm::vec3 aurora_hue(float h);

// The shape of the aurora curtain of one 600-unit cell; the same for the same cell.
struct AuroraShape {
  glm::vec2 centre{0.0f};
  float angle = 0.0f;   // radians, the direction along the curtain
  float length = 0.0f;
  float bow = 0.0f;
  float wave = 0.0f;    // 2 pi / wavelength
  float phase = 0.0f;
  float foot = 0.0f;    // above the snow
  float height = 0.0f;
  float start = 0.0f;   // the along-distance at the first point
};
AuroraShape aurora_shape(std::int32_t cx, std::int32_t cy);
// The ribbon of a curtain: 97 points along, 5 levels up, in map coordinates.
engine::Mesh aurora_mesh(const AuroraShape& shape, const world::TerrainMap& map);

// The sandstorm grains: the window's UI height over 480, at least 1 (1 when not a number).
float sand_grains(float ui_height);

// One mounted character of this frame.
struct MountedActor {
  engine::Transform transform;
  engine::Entity entity;
  std::size_t action = 0;   // the rider's
  std::uint16_t index = 0;  // the mount item's
  std::uint8_t kind = 0;    // its variant byte
  bool safe = false;        // on a safe tile
  engine::Entity root;      // the map root (the stage's anchor for a figure of the selection)
  bool on_stage = false;    // a figure of the character selection (login::Rides)
};
// Every actor, then the hero, wearing item (13, 2), (13, 3), (13, 4) or (13, 37), then every
// mounted figure of the selection stage.
std::vector<MountedActor> mounted_actors(engine::World& world);
// The mount's action and speed for the rider's action, or nothing to keep what plays.
std::optional<std::pair<std::size_t, float>> mount_action(std::uint16_t index, std::size_t rider_action, bool flying);

// Systems.
void spawn_map_ambience(engine::World& world);
void weather_curtains(engine::World& world);
void fade_splashes(engine::World& world);
void mist_puffs(engine::World& world);
void clear_ambience(engine::World& world);
void fly_flock(engine::World& world);
void fly_ravens(engine::World& world);
void sandstorm_drift(engine::World& world);
void event_lightning(engine::World& world);
void sea_monster_system(engine::World& world);
void riders_system(engine::World& world);
void guardian_figures(engine::World& world);
void aurora_sky(engine::World& world);
void aurora_layers(engine::World& world);

struct AmbiencePlugin {
  void build(engine::App& app);
};

}  // namespace orv::ambience
