/*
 * Expands placed objects into cloud sprites. The folder picks a table of rows, and each row claims
 * the objects whose kind lies in its range and sets their sprite count, drift kind and colour
 * weights. A sprite keeps its row index, which leads back to the weights cloud_level_colour needs.
 */
#include "world/clouds.hpp"

#include "world/xorshift.hpp"

#include <algorithm>

namespace orv::world {
namespace {

std::uint32_t count_20_below_3(std::uint16_t v) { return v < 3 ? 20 : 10; }
std::uint16_t kind_is_type(std::uint16_t v) { return v; }
std::uint32_t count_10_below_9(std::uint16_t v) { return v < 9 ? 10 : 5; }
// The row using this starts at type 6, so the subtraction cannot wrap; types 6 to 11 become 0 to
// 5.
std::uint16_t kind_type_minus_6(std::uint16_t v) { return static_cast<std::uint16_t>(v - 6); }
std::uint32_t count_7(std::uint16_t) { return 7; }
std::uint16_t kind_7(std::uint16_t) { return 7; }

const CloudRow kFolder11[] = {
    {0, 5, count_20_below_3, kind_is_type, {0.1f, 0.1f, 0.1f}, false},
};
const CloudRow kFolder19[] = {
    {6, 11, count_10_below_9, kind_type_minus_6, {0.05f, 0.05f, 0.1f}, false},
    {12, 12, count_7, kind_7, {0.3f, 0.3f, 0.3f}, true},
};

}  // namespace

std::span<const CloudRow> cloud_rows(std::uint32_t folder) {
  if (folder == 11) return kFolder11;
  if (folder == 19) return kFolder19;
  return {};
}

float cloud_drift(std::uint16_t kind, std::uint32_t sprite) {
  if (kind == 1 || kind == 4) return 20.0f;
  if (kind == 2 || kind == 5) return -20.0f;
  // Other kinds alternate by sprite number, so one object's clouds drift both ways.
  return sprite % 2 == 0 ? 20.0f : -20.0f;
}

glm::vec4 cloud_level_colour(const CloudRow& row, std::size_t level) {
  const float t = static_cast<float>(level) * 0.125f;
  // Dark rows stay white and vary the alpha, from the x weight alone; the others scale the colour
  // at full alpha. At level 4, t is 0.5, so a dark weight of 0.3 gives alpha 0.15.
  if (row.dark) return {1.0f, 1.0f, 1.0f, std::min(row.weights.x * t, 1.0f)};
  return {row.weights * t, 1.0f};
}

std::vector<CloudSprite> cloud_sprites(std::uint32_t folder, std::span<const PlacedObject> objects) {
  std::vector<CloudSprite> sprites;
  // One generator with a fixed seed serves the whole call, so the same objects in the same order
  // give the same sprites.
  Xorshift32 rng{kCloudSeed};
  const auto rows = cloud_rows(folder);
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    const CloudRow& row = rows[r];
    for (const PlacedObject& o : objects) {
      if (o.kind < row.first_type || o.kind > row.last_type) continue;
      const std::uint32_t n = row.count(o.kind);
      const std::uint16_t kind = row.kind(o.kind);
      for (std::uint32_t j = 0; j < n; ++j) {
        // Each sprite takes seven draws in this order; adding, dropping or reordering one changes
        // the sprites that follow.
        const float u1 = rng.next(), u2 = rng.next(), u3 = rng.next(), u4 = rng.next(), u5 = rng.next(),
                    u6 = rng.next(), u7 = rng.next();
        CloudSprite s;
        s.row = r;
        s.base = {o.position.x + (u1 * 500.0f - 250.0f), o.position.y + (u2 * 500.0f - 250.0f)};
        s.height = o.position.z + 20.0f + u3 * 20.0f;
        s.speed = cloud_drift(kind, j) * (o.scale + u4 * 0.3f);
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

}  // namespace orv::world
