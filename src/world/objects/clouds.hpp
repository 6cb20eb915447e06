#pragma once
// Cloud sprites of the two cloud maps (folders 11 and 19): which objects emit clouds, how many,
// how they drift, the starting state of every sprite, and the colour of each fade level.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "world/components.hpp"
#include "world/objects/placement.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace orv::world {

// One row of a folder's cloud-emitter table: the map-object types it covers (both ends included,
// compared as signed numbers), how many sprites each such object gets, the sprite variant that
// signs their drift, the base colour of the row's material ramp and its style (dark: multiplies
// with the inverted clouds texture).
struct CloudEmitterRow {
  std::int16_t first_type = 0;
  std::int16_t last_type = 0;
  std::uint32_t (*count)(std::int16_t type) = nullptr;
  std::uint16_t (*variant)(std::int16_t type) = nullptr;
  glm::vec3 colour{0.0f};
  std::uint8_t dark = 0;
};

std::uint16_t variant_is_type(std::int16_t v);
std::uint32_t count_20_below_3(std::int16_t v);
std::uint16_t variant_type_minus_6(std::int16_t v);  // 16-bit, wrapping
std::uint32_t count_10_below_9(std::int16_t v);
std::uint16_t variant_7(std::int16_t v);
std::uint32_t count_7(std::int16_t v);

extern const std::array<CloudEmitterRow, 1> cloud_rows_folder_11;
extern const std::array<CloudEmitterRow, 2> cloud_rows_folder_19;

// The rows of a folder in table order; empty for every folder but 11 and 19.
std::span<const CloudEmitterRow> cloud_rows(std::uint32_t folder);

// Whether a placed object's type (its stored 16 bits read as signed) lies in the row's range.
bool row_covers(const CloudEmitterRow& row, std::uint16_t stored_type);

inline constexpr std::size_t kCloudLevels = 11;
inline constexpr std::uint32_t kCloudSeed = 0x12345678u;

// Drift speed of sprite k of an object: +20 for variants 1 and 4, -20 for variants 2 and 5, else
// alternating +20, -20 from the first sprite.
float cloud_drift(std::uint16_t variant, std::uint32_t sprite);

// The material colour of a level 0..10 (t = level x 0.125): a plain row adds (r t, g t, b t, 1);
// the dark row multiplies by white with alpha min(r t, 1).
glm::vec4 cloud_level_colour(const CloudEmitterRow& row, std::size_t level);

struct CloudSprite {
  std::uint32_t row = 0;
  glm::vec2 base{0.0f};     // world units
  float height = 0.0f;
  float speed = 0.0f;
  float start_angle = 0.0f;     // degrees, 0..360
  float start_distance = 0.0f;  // 0..1000
  glm::vec3 emitter{0.0f};
  float scale = 1.0f;           // uniform
};

// Every sprite of the map, rows in table order, objects in list order, drawn from one fixed-seed
// generator: rebuilding the map places them identically.
std::vector<CloudSprite> cloud_sprites(std::uint32_t folder, std::span<const PlacedObject> objects);

// A cloud sprite's state: its row, base point, height, spin rate (degrees per second), start
// angle, phase (ms), the emitter it is seen by, when it was last seen (minus infinity: never)
// and its brightness level.
struct Cloud {
  std::uint32_t row = 0;
  glm::vec2 base{0.0f};
  float height = 0.0f;
  float speed = 0.0f;
  float start_angle = 0.0f;
  float start_distance = 0.0f;
  glm::vec3 emitter{0.0f};
  float last_seen = -std::numeric_limits<float>::infinity();
  bool flag = true;
  float level = 0.0f;
};

// Per cloud row, the materials of levels 0..10.
struct CloudMaterials {
  std::vector<std::vector<MaterialHandle>> rows;
};

// Spawns the sprites of a cloud map (folders 11 and 19) under the root and inserts
// CloudMaterials; other maps get nothing.
void build_clouds(engine::Commands& cmd, assets::AssetContext& ctx, std::uint32_t folder,
                  std::span<const PlacedObject> objects, engine::Entity root);

// The brightness of a cloud after a frame: up towards the cap while seen in the last 2 s, kept
// rising to 1.25 with the enhanced clouds once seen, else down by dt / 1.5.
float cloud_level(float level, float seen_ago, bool ever_seen, bool enhanced, float dt);
// The material step of a level: round(level x 8), halves away from zero.
std::int32_t cloud_step(float level);

}  // namespace orv::world
