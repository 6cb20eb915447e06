/*
 * Answers what light falls on a ground point and converts placements between the map's frame and
 * the world's. Dynamic light is gathered point by point into a flat grid with a list of used
 * indexes; reads blend the four points around a position and add the result to the terrain's fixed
 * light. While the list is empty the arrays may still have no size, so readers test the list
 * before they index.
 */
#include "world/terrain/terrain_map.hpp"

#include <glm/glm.hpp>

namespace orv::world {
namespace {

constexpr std::int32_t kLightGridSide = orv::terrain::kGridSize;

// Stopping at 254 leaves room for the neighbour at +1: the far corner reads index 255 * 256 + 255
// = 65535, the last cell.
float grid_coord(float world) {
  float f = world / orv::terrain::kCellUnits;
  f = f > 0.0f ? f : 0.0f;  // NaN counts as 0
  return f < 254.0f ? f : 254.0f;
}

glm::vec3 entry_or_zero(const DynamicLightTable& t, std::size_t i) {
  return t.present[i] ? t.add[i] : glm::vec3(0.0f);
}

}  // namespace

bool dynamic_light_empty(const DynamicLightTable& table) { return table.points.empty(); }

// Zeroes only the listed cells, so the list must be walked before it is emptied; the arrays keep
// their size for later entries.
void clear_dynamic_light(DynamicLightTable& table) {
  for (std::uint32_t i : table.points) {
    table.add[i] = glm::vec3(0.0f);
    table.present[i] = 0;
  }
  table.points.clear();
}

void add_dynamic_light(DynamicLightTable& table, std::int32_t x, std::int32_t y, glm::vec3 rgb) {
  if (x < 0 || y < 0 || x >= kLightGridSide || y >= kLightGridSide) return;
  if (table.add.size() != orv::terrain::kCells) {
    table.add.assign(orv::terrain::kCells, glm::vec3(0.0f));
    table.present.assign(orv::terrain::kCells, 0);
    table.points.clear();
  }
  const auto i = static_cast<std::uint32_t>(y * kLightGridSide + x);
  if (!table.present[i]) {
    table.present[i] = 1;
    table.points.push_back(i);
  }
  table.add[i] += rgb;
}

const glm::vec3* find_dynamic_light(const DynamicLightTable& table, std::int32_t x, std::int32_t y) {
  if (table.points.empty() || x < 0 || y < 0 || x >= kLightGridSide || y >= kLightGridSide) return nullptr;
  const auto i = static_cast<std::size_t>(y * kLightGridSide + x);
  return table.present[i] ? &table.add[i] : nullptr;
}

glm::vec3 dynamic_light_at(const DynamicLightTable& table, float x, float y) {
  if (table.points.empty()) return glm::vec3(0.0f);
  const float gx = grid_coord(x), gy = grid_coord(y);
  const auto cx = static_cast<std::size_t>(gx), cy = static_cast<std::size_t>(gy);
  const float fx = gx - static_cast<float>(cx), fy = gy - static_cast<float>(cy);
  const std::size_t i = cy * kLightGridSide + cx;
  const glm::vec3 top = entry_or_zero(table, i) * (1.0f - fx) + entry_or_zero(table, i + 1) * fx;
  const glm::vec3 bottom = entry_or_zero(table, i + kLightGridSide) * (1.0f - fx) + entry_or_zero(table, i + kLightGridSide + 1) * fx;
  return top * (1.0f - fy) + bottom * fy;
}

glm::vec3 terrain_light_at(const TerrainMap& map, float x, float y) {
  const glm::vec3 fixed = orv::terrain::terrain_light_at(map.terrain, x, y);
  if (dynamic_light_empty(map.dynamic)) return fixed;
  // Dynamic entries may be negative, so the sum is held at 0 or more.
  return glm::max(fixed + dynamic_light_at(map.dynamic, x, y), glm::vec3(0.0f));
}

engine::Transform map_to_world(engine::World& world, const engine::Transform& in_map) {
  engine::Transform placed = in_map;
  if (const auto* map = world.get_resource<TerrainMap>(); map && world.alive(map->root)) {
    if (const auto* root = world.get<engine::Transform>(map->root)) {
      // The root's scale applies to the position only; placed keeps its own scale.
      placed.translation = root->translation + root->rotation * (root->scale * in_map.translation);
      placed.rotation = root->rotation * in_map.rotation;
    }
  }
  return placed;
}

glm::quat turn_under_map_root(engine::World& world, const glm::quat& world_turn) {
  // The root's rotation is applied to its children again, so its inverse cancels it: root *
  // inverse(root) * turn = turn.
  if (const auto* map = world.get_resource<TerrainMap>(); map && world.alive(map->root))
    if (const auto* root = world.get<engine::Transform>(map->root)) return glm::inverse(root->rotation) * world_turn;
  return world_turn;
}

}  // namespace orv::world
