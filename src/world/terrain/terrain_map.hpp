#pragma once
// The built map: its terrain with the baked object lights, the lights and seats found on it, its
// record, root entity, per-frame dynamic light table and light-file stem. The ground light of a
// world point is read from it with terrain_light_at.
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/maps/map_records.hpp"
#include "world/objects/object_lights.hpp"
#include "world/objects/seats.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::world {

// Extra light per grid point, rebuilt by the ground light passes each time the frame lights
// change. Kept as a flat grid plus the list of points that hold an entry, so a read is one index
// and clearing touches only the entries made.
struct DynamicLightTable {
  std::vector<glm::vec3> add;          // 65,536 once any entry was made, else empty
  std::vector<std::uint32_t> points;   // grid indexes (y * 256 + x) holding an entry, in order made
  std::vector<std::uint8_t> present;   // 1 where points lists the index
};

bool dynamic_light_empty(const DynamicLightTable& table);
void clear_dynamic_light(DynamicLightTable& table);
// Adds to the entry of grid point (x, y), made at 0 when absent; points outside 0..255 are
// ignored.
void add_dynamic_light(DynamicLightTable& table, std::int32_t x, std::int32_t y, glm::vec3 rgb);
// The entry of grid point (x, y), or null.
const glm::vec3* find_dynamic_light(const DynamicLightTable& table, std::int32_t x, std::int32_t y);

struct TerrainMap {
  orv::terrain::Terrain terrain;      // light grid with the object lights baked in
  std::vector<FlickerLight> flickers;
  std::vector<SeatSpot> seats;
  MapRecord record;
  engine::Entity root;
  DynamicLightTable dynamic;
  std::string light_stem;             // "TerrainLight", "TerrainLight1" or "TerrainLight2"
};

// The bilinear light of the dynamic table alone at a world point (grid coordinates clamped to
// 0..254 as the terrain's own lookup does); zero while the table is empty.
glm::vec3 dynamic_light_at(const DynamicLightTable& table, float x, float y);

// The light at a world point as models see it: the terrain's static light grid
// (orv::terrain::terrain_light_at) plus the dynamic table, never below 0, not capped above.
glm::vec3 terrain_light_at(const TerrainMap& map, float x, float y);

// A placement in the map's frame (x, y on the ground, z up) carried into the world's by the map
// root's placement, as a camera placed over the map needs it (the camera is no child of the map);
// unchanged while no map with a placed root stands.
engine::Transform map_to_world(engine::World& world, const engine::Transform& in_map);
// The other way for a rotation: a turn seen in the world (a camera's, for a quad that faces it) as
// the rotation of a direct child of the map root; unchanged while no map with a placed root stands.
glm::quat turn_under_map_root(engine::World& world, const glm::quat& world_turn);

}  // namespace orv::world
