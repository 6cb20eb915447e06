/*
 * Turns the light rows of placed map objects into additions to a per-tile light grid and into
 * lists for later per-frame use. For each object, bake_object_lights looks up the rows for the
 * folder and object kind, works out where each light sits, and takes its mean strength from
 * baked_strength. Rows that are not animated_only pass through bake_round_light, which adds to the
 * caller's grid in place, so overlapping lights accumulate and a second run on the same grid would
 * count them twice.
 */
#include "world/objects/object_lights.hpp"

#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::world {
namespace {

// Integer part toward zero; NaN gives 0, values beyond the 32-bit range saturate.
std::int64_t whole_part(float v) {
  // The tests come before the cast because converting NaN or an unrepresentable float to an
  // integer is undefined behaviour.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483648LL;
  return static_cast<std::int64_t>(v);
}

}  // namespace

float baked_strength(std::uint32_t kind, float a, float b, float c) {
  switch (kind) {
    case 0: return a;
    case 1: return c;
    case 2: return (a + b) / 2.0f;
    // With a = 4, b = 1, c = 3 this gives 0.5. A zero a gives infinity or NaN, which
    // bake_object_lights refuses to bake.
    case 3: return (b + c) / 2.0f / a;
    default: return 0.0f;
  }
}

void bake_round_light(std::span<glm::vec3> grid, glm::vec3 centre, float radius, glm::vec3 colour) {
  constexpr std::int64_t side = orv::terrain::kGridSize;
  if (grid.size() < orv::terrain::kCells) return;
  // Nothing to light, and no sums that would spread NaN or infinity over the grid.
  if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(colour.x + colour.y + colour.z)) return;
  const std::int64_t r = static_cast<std::int64_t>(std::ceil(radius));
  const float cx = centre.x / 100.0f, cy = centre.y / 100.0f;
  const std::int64_t ix = whole_part(cx), iy = whole_part(cy);
  // A centre x of 1250 with radius 2.5 gives ix = 12 and r = 3, so columns 9 to 15 are tried and
  // the distance test trims the corners. A centre off the grid can still light edge cells.
  const std::int64_t row0 = std::max<std::int64_t>(iy - r, 0), row1 = std::min<std::int64_t>(iy + r, side - 1);
  const std::int64_t col0 = std::max<std::int64_t>(ix - r, 0), col1 = std::min<std::int64_t>(ix + r, side - 1);
  for (std::int64_t row = row0; row <= row1; ++row) {
    for (std::int64_t col = col0; col <= col1; ++col) {
      const float dy = static_cast<float>(row) - cy, dx = static_cast<float>(col) - cx;
      const float d = std::sqrt(dy * dy + dx * dx);
      // Written as a negation so that a NaN distance is skipped too.
      if (!(d < radius)) continue;
      glm::vec3& cell = grid[static_cast<std::size_t>(row * side + col)];
      cell = glm::max(cell + colour * ((radius - d) / radius), glm::vec3(0.0f));
    }
  }
}

ObjectLightsResult bake_object_lights(std::span<glm::vec3> light_grid, std::span<const PlacedObject> objects,
                                      std::uint32_t folder) {
  ObjectLightsResult out;
  for (const PlacedObject& object : objects) {
    const auto rows = object_lights_for(folder, object.kind);
    if (rows.empty()) continue;
    const glm::quat q = placement_rotation(object.angles);
    for (const ObjectLight& light : rows) {
      // The offset is in the object's own frame, so it is rotated and scaled before the object's
      // position is added.
      const glm::vec3 position = object.position + (q * light.offset) * object.scale;
      const float m = baked_strength(light.kind, light.a, light.b, light.c);
      const float radius = light.radius_base + light.radius_per_scale * object.scale;
      if (!light.animated_only && std::isfinite(m)) bake_round_light(light_grid, position, radius, light.colour * m);
      // A changing row that is not animated_only is both baked at its mean and listed here, so the
      // grid already holds its average light.
      if (light.animated_only || light.kind != 0)
        out.flickers.push_back({light.kind, light.a, light.b, light.c, light.param, position, light.colour,
                                object.angles.z, radius, light.animated_only});
      if (light.torch) out.torches.push_back({position, object.angles});
    }
  }
  out.flashing = static_cast<std::size_t>(
      std::count_if(out.flickers.begin(), out.flickers.end(), [](const FlickerLight& f) { return f.kind == 3; }));
  if (out.flashing != 0)
    ORV_LOG(info, "orv_client::world", "world: {} ground lights flash a tick in 3 (Vhoskar third stage object update)",
            out.flashing);
  return out;
}

}  // namespace orv::world
