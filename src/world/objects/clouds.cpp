/*
 * Decides which objects of a cloud map emit clouds, scatters sprites around them and prepares a
 * ramp of materials for fading. build_clouds takes the folder's rows, makes one material per row
 * and level, then spawns what cloud_sprites computed from the same rows. The row index links a
 * sprite to its materials, so both must walk the table in the same order. cloud_level and
 * cloud_step turn time and visibility into an index on that ramp.
 */
#include "world/objects/clouds.hpp"

#include "assets/shading/textures.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "paths/folders.hpp"
#include "world/xorshift.hpp"

#include <cmath>

#include <algorithm>

namespace orv::world {
std::uint16_t variant_is_type(std::int16_t v) { return static_cast<std::uint16_t>(v); }
// In the row for types 0 to 5, types 0 to 2 get 20 sprites and types 3 to 5 get 10.
std::uint32_t count_20_below_3(std::int16_t v) { return v < 3 ? 20 : 10; }
// Types 6 to 11 become variants 0 to 5, so type 7 drifts like variant 1, at +20.
std::uint16_t variant_type_minus_6(std::int16_t v) { return static_cast<std::uint16_t>(v - 6); }
std::uint32_t count_10_below_9(std::int16_t v) { return v < 9 ? 10 : 5; }
std::uint16_t variant_7(std::int16_t) { return 7; }
std::uint32_t count_7(std::int16_t) { return 7; }

const std::array<CloudEmitterRow, 1> cloud_rows_folder_11 = {{
    {0, 5, count_20_below_3, variant_is_type, {0.1f, 0.1f, 0.1f}, 0},
}};
const std::array<CloudEmitterRow, 2> cloud_rows_folder_19 = {{
    {6, 11, count_10_below_9, variant_type_minus_6, {0.05f, 0.05f, 0.1f}, 0},
    {12, 12, count_7, variant_7, {0.3f, 0.3f, 0.3f}, 1},
}};

std::span<const CloudEmitterRow> cloud_rows(std::uint32_t folder) {
  if (folder == 11) return cloud_rows_folder_11;
  if (folder == 19) return cloud_rows_folder_19;
  return {};
}

bool row_covers(const CloudEmitterRow& row, std::uint16_t stored_type) {
  // A stored 65535 reads as -1 here and so falls below a range that starts at 0.
  const auto v = static_cast<std::int16_t>(stored_type);
  return row.first_type <= v && v <= row.last_type;
}

float cloud_drift(std::uint16_t variant, std::uint32_t sprite) {
  if (variant == 1 || variant == 4) return 20.0f;
  if (variant == 2 || variant == 5) return -20.0f;
  return sprite % 2 == 0 ? 20.0f : -20.0f;
}

glm::vec4 cloud_level_colour(const CloudEmitterRow& row, std::size_t level) {
  const float t = static_cast<float>(level) * 0.125f;
  if (row.dark != 0) return {1.0f, 1.0f, 1.0f, std::min(row.colour.x * t, 1.0f)};
  return {row.colour * t, 1.0f};
}

std::vector<CloudSprite> cloud_sprites(std::uint32_t folder, std::span<const PlacedObject> objects) {
  std::vector<CloudSprite> sprites;
  // One generator runs through the rows and objects, so adding or removing an emitter shifts the
  // draws of those after it.
  Xorshift32 rng{kCloudSeed};
  const auto rows = cloud_rows(folder);
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    const CloudEmitterRow& row = rows[r];
    for (const PlacedObject& o : objects) {
      if (!row_covers(row, o.kind)) continue;
      const auto type = static_cast<std::int16_t>(o.kind);
      const std::uint32_t n = row.count(type);
      const std::uint16_t variant = row.variant(type);
      for (std::uint32_t j = 0; j < n; ++j) {
        // Separate declarators fix the order of the draws; as arguments of one call their order
        // would be unspecified. Changing the number of draws per sprite moves every later sprite.
        const float u1 = rng.next(), u2 = rng.next(), u3 = rng.next(), u4 = rng.next(), u5 = rng.next(),
                    u6 = rng.next(), u7 = rng.next();
        CloudSprite s;
        s.row = r;
        // A draw of 0.5 leaves the base on the emitter, and a draw of 0 puts it 250 units to the
        // negative side.
        s.base = {o.position.x + (u1 * 500.0f - 250.0f), o.position.y + (u2 * 500.0f - 250.0f)};
        s.height = o.position.z + 20.0f + u3 * 20.0f;
        // With scale 1, u4 = 0.5 and a drift of -20 the speed is -23.
        s.speed = cloud_drift(variant, j) * (o.scale + u4 * 0.3f);
        s.start_angle = u5 * 360.0f;
        s.start_distance = u6 * 1000.0f;
        s.emitter = o.position;
        s.scale = 1.8f + u7 * 0.2f;
        sprites.push_back(s);
      }
    }
  }
  return sprites;
}

void build_clouds(engine::Commands& cmd, assets::AssetContext& ctx, std::uint32_t folder,
                  std::span<const PlacedObject> objects, engine::Entity root) {
  const auto rows = cloud_rows(folder);
  // On other maps this leaves before any texture is loaded or resource inserted.
  if (rows.empty()) return;
  const std::filesystem::path path = paths::data_dir() / "Effect" / "clouds.OZJ";
  const auto clouds = assets::load_texture(ctx, path, false);
  const auto inverted = assets::load_texture_variant_inv(ctx, path);
  CloudMaterials materials;
  for (const CloudEmitterRow& row : rows) {
    std::vector<MaterialHandle> levels;
    for (std::size_t level = 0; level < kCloudLevels; ++level) {
      engine::StandardMaterial m;
      m.unlit = true;
      // Culling is off so that the flat quad can be seen from behind as well.
      m.cull_mode = std::nullopt;
      m.double_sided = true;
      const glm::vec4 c = cloud_level_colour(row, level);
      m.base_color = engine::Color::linear_rgba(c.r, c.g, c.b, c.a);
      if (row.dark != 0) {
        // If the texture fails to load, the material is still added without one, which keeps the
        // level indices intact.
        if (inverted) m.base_color_texture = inverted->image;
        m.alpha_mode = engine::AlphaMode::Multiply;
      } else {
        if (clouds) m.base_color_texture = clouds->image;
        m.alpha_mode = engine::AlphaMode::Add;
      }
      levels.push_back(ctx.materials.add(std::move(m)));
    }
    materials.rows.push_back(std::move(levels));
  }
  const MeshHandle quad = ctx.meshes.add(engine::rectangle_mesh(128.0f, 128.0f));
  const std::vector<CloudSprite> sprites = cloud_sprites(folder, objects);
  for (const CloudSprite& s : sprites) {
    engine::Transform tf{glm::vec3(s.base, s.height), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(s.scale)};
    // Sprites start on the level 0 material, black for a plain row and alpha 0 for a dark one,
    // which matches the default level of Cloud.
    cmd.spawn(engine::Mesh3d{quad}, engine::MeshMaterial3d<engine::StandardMaterial>{materials.rows[s.row][0]}, tf,
              Cloud{s.row, s.base, s.height, s.speed, s.start_angle, s.start_distance, s.emitter}, engine::Visibility::Inherited,
              engine::ChildOf{root}, MapPart{});
  }
  // The materials are moved away here, so this has to follow the loop that reads their handles.
  cmd.insert_resource(std::move(materials));
  ORV_LOG(info, "orv_client::world", "world: {} cloud sprites from the map's emitters (folder {})", sprites.size(),
          folder);
}

// The cap also pulls down: a level of 1.2 falls to 1 at once when a seen cloud is no longer
// enhanced. Fading from 1.25 to 0 takes 1.875 seconds.
float cloud_level(float level, float seen_ago, bool ever_seen, bool enhanced, float dt) {
  const float cap = enhanced ? 1.25f : 1.0f;
  if (seen_ago < 2.0f) return std::min(level + dt, cap);
  if (enhanced && ever_seen) return std::min(level + dt, 1.25f);
  return std::max(level - dt / 1.5f, 0.0f);
}

// Eighths match the ramp in cloud_level_colour, and the top level 1.25 gives 10, the last of the
// kCloudLevels indices.
std::int32_t cloud_step(float level) { return static_cast<std::int32_t>(std::lround(level * 8.0f)); }

}  // namespace orv::world
