/*
 * Turns four fixed tables of the market square into placements and supplies the numbers that seat
 * each piece once its model is known. A table row first becomes a point at terrain height; its
 * model's vertices are then rotated and scaled by placed_vertices, measured by market_offset, and
 * the resulting offset is added to the point by market_object. The look-up of display items stands
 * apart from that path and depends on the type alone.
 */
#include "world/objects/market.hpp"

#include "world/objects/object_tables.hpp"

namespace orv::world {
namespace {

constexpr std::uint16_t kCrest = 24105;

// Positions are multiplied by 100 to reach world units, but height is already in world units and
// travels unscaled in extra0.
struct StandRow {  // tables A and D: x, y in tiles
  float x, y;
  glm::vec3 angles;
  float scale;
  std::uint16_t type;
  float height;
};

// With along_x the row sits at x = 202 tiles and p is its y; otherwise it sits at y = 63 tiles and
// p is its x. The second angle is q, in degrees, and offset is added to 24000 to form the type.
struct WallRow {  // table B
  float p, q;
  std::uint16_t offset;
  bool along_x, flip;
  float scale;
};

// The local axes are turned against the world's: u adds to y and v subtracts from x. The first row
// (-60, -2) lands at x = 20252, y = 5540.
struct LocalRow {  // table C: u, v in world units around (20250, 5600)
  float u, v, height;
  std::uint16_t offset;
  glm::vec3 angles;
};

const StandRow kTableA[] = {
    {204.5f, 62.45f, {0, 0, 180}, 1.0f, 45, 0.0f},
    {207.4f, 62.66f, {0, 0, 0}, 1.0f, 39, 0.0f},
    {206.55f, 61.5f, {0, 0, 0}, 1.0f, 29, 0.0f},
};

const WallRow kTableB[] = {
    {202.75f, 8, 23, false, true, 0.9f},  {205.0f, 10, 20, false, false, 0.9f}, {205.82f, 6, 21, false, true, 0.88f},
    {206.57f, 8, 22, false, true, 0.92f}, {57.15f, 8, 15, true, true, 0.9f},    {57.95f, 8, 16, true, true, 0.9f},
    {58.84f, 10, 19, true, false, 0.9f},  {59.37f, 10, 18, true, false, 0.9f},
};

const LocalRow kTableC[] = {
    {-60, -2, 139.1f, 30, {0, 0, -45}}, {-36, -2, 139.1f, 31, {0, 0, -45}}, {-12, -2, 139.1f, 32, {0, 0, -45}},
    {12, -2, 139.1f, 33, {0, 0, -45}},  {36, -2, 139.1f, 34, {0, 0, -45}},  {60, -2, 139.1f, 35, {0, 0, -45}},
    {-60, -10, 53.9f, 24, {0, 0, 20}},  {-36, -10, 53.9f, 25, {0, 0, 20}},  {-12, -10, 53.9f, 26, {0, 0, 20}},
    {12, -10, 53.9f, 27, {0, 0, 20}},   {36, -10, 53.9f, 28, {0, 0, 20}},   {60, -10, 53.9f, 29, {0, 0, 20}},
    {-56, 9, 53.9f, 36, {0, 0, 70}},    {-26, 9, 53.9f, 37, {0, 0, 70}},    {8, 9, 53.9f, 38, {0, 0, 45}},
    {38, 9, 53.9f, 10, {270, 0, 45}},   {60, 9, 53.9f, 9, {0, 0, 45}},
};

const StandRow kTableD[] = {
    {202.0f, 53.99f, {0, 0, 90}, 1.0f, 24100, 140.0f}, {207.4f, 53.03f, {0, 0, 180}, 1.0f, 24103, 0.0f},
    {211.6f, 62.2f, {0, 0, 45}, 1.75f, 24102, 0.0f},   {204.5f, 60.3f, {0, 0, 0}, 1.0f, 24104, 0.0f},
    {203.8f, 62.94f, {0, 0, 0}, 1.0f, 24105, 94.0f},   {207.4f, 62.62f, {0, 0, 30}, 1.0f, 24101, 84.0f},
    {205.0f, 62.5f, {0, 0, 180}, 1.0f, 77, 0.0f},      {202.5f, 56.0f, {0, 0, 90}, 1.0f, 24106, 0.0f},
};

struct DisplayRow {
  std::uint16_t type;
  DisplayItem item;
};

// Holds no rows for 24011..24014, the same gap that is_display_item_type leaves; the two must be
// changed together, or a type classed as a display item would find no item here.
constexpr DisplayRow kDisplayItems[] = {
    {24009, {14, 14, 0}}, {24010, {12, 15, 0}}, {24015, {3, 2, 7}},   {24016, {3, 9, 9}},   {24017, {0, 17, 9}},
    {24018, {0, 16, 8}},  {24019, {0, 20, 7}},  {24020, {0, 14, 7}},  {24021, {4, 17, 8}},  {24022, {2, 12, 8}},
    {24023, {5, 9, 8}},   {24024, {13, 8, 0}},  {24025, {13, 9, 0}},  {24026, {13, 21, 0}}, {24027, {13, 22, 0}},
    {24028, {13, 23, 0}}, {24029, {13, 24, 0}}, {24030, {13, 12, 0}}, {24031, {13, 13, 0}}, {24032, {13, 25, 0}},
    {24033, {13, 26, 0}}, {24034, {13, 27, 0}}, {24035, {13, 28, 0}}, {24036, {13, 14, 0}}, {24037, {13, 14, 1}},
    {24038, {14, 11, 5}},
};

MarketPlacement on_ground(const orv::terrain::Terrain& terrain, float x, float y, glm::vec3 angles, float scale,
                          std::uint16_t type, MarketKind kind, float extra0, float extra1) {
  // The height is sampled at the table's point and not again after market_offset has moved the
  // piece.
  return {{x, y, orv::terrain::terrain_height_at(terrain, x, y)}, angles, scale, type, kind, extra0, extra1};
}

}  // namespace

std::vector<MarketPlacement> market_placements(const orv::terrain::Terrain& terrain, bool crest_installed) {
  std::vector<MarketPlacement> out;
  for (const StandRow& r : kTableA)
    out.push_back(on_ground(terrain, r.x * 100.0f, r.y * 100.0f, r.angles, r.scale, r.type, MarketKind::stand,
                            r.height, 0.0f));
  for (const WallRow& r : kTableB) {
    const float x = r.along_x ? 202.0f * 100.0f : r.p * 100.0f;
    const float y = r.along_x ? r.p * 100.0f : 63.0f * 100.0f;
    // Row {202.75, 8, 23, false, true, 0.9} gives position (20275, 6300), angles (-90, 8, 90),
    // direction (0, 1) and type 24023.
    const glm::vec3 angles{r.flip ? -90.0f : 90.0f, r.q, r.along_x ? 180.0f : 90.0f};
    const float dx = r.along_x ? -1.0f : 0.0f, dy = r.along_x ? 0.0f : 1.0f;
    out.push_back(on_ground(terrain, x, y, angles, r.scale, static_cast<std::uint16_t>(24000 + r.offset),
                            MarketKind::wall, dx, dy));
  }
  for (const LocalRow& r : kTableC)
    out.push_back(on_ground(terrain, 20250.0f - r.v, 5600.0f + r.u, r.angles, 0.8f,
                            static_cast<std::uint16_t>(24000 + r.offset), MarketKind::stand, r.height, 0.0f));
  for (const StandRow& r : kTableD) {
    if (r.type == kCrest && !crest_installed) continue;
    out.push_back(on_ground(terrain, r.x * 100.0f, r.y * 100.0f, r.angles, r.scale, r.type, MarketKind::stand,
                            r.height, 0.0f));
  }
  return out;
}

std::vector<glm::vec3> placed_vertices(std::span<const glm::vec3> model_vertices, glm::vec3 angles_degrees,
                                       float scale) {
  // The placement's position is left out on purpose: the vertices stay relative to the object's
  // origin, so the offset measured from them can simply be added to that position.
  const glm::quat q = placement_rotation(angles_degrees);
  std::vector<glm::vec3> out;
  out.reserve(model_vertices.size());
  for (const glm::vec3& v : model_vertices) out.push_back((q * v) * scale);
  return out;
}

glm::vec3 market_offset(const MarketPlacement& placement, std::span<const glm::vec3> placed) {
  // Must come before the type range test, because the wall types 24015..24023 also fall within
  // 24000..24038.
  if (placement.kind == MarketKind::wall)
    return footprint_offset(placed, WallDirection{placement.extra0, placement.extra1}, 0.0f, false);
  const bool centre = placement.type >= 24000 && placement.type <= 24038;
  return footprint_offset(placed, std::nullopt, placement.extra0, centre);
}

PlacedObject market_object(const MarketPlacement& placement, std::optional<glm::vec3> offset) {
  // Without an offset the piece stays at its table point on the ground, and a stand's height is
  // not applied, since only market_offset reads it.
  return {placement.position + offset.value_or(glm::vec3(0.0f)), placement.angles, placement.scale, placement.type};
}

std::optional<DisplayItem> display_item_for(std::uint16_t type) {
  for (const DisplayRow& r : kDisplayItems)
    if (r.type == type) return r.item;
  return std::nullopt;
}

}  // namespace orv::world
