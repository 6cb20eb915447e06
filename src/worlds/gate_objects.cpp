/*
 * Builds the extra objects of a map from two constant tables and chooses the wasteland gate by
 * whether its newer model file is installed. pick_gate_model looks for that file and hands the
 * answer to pick_gate_model_with, which filters both tables by map and turns tile coordinates into
 * world positions on the terrain. Nothing is remembered here, so each call asks about the file
 * again.
 */
#include "worlds/gate_objects.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include "engine/log/log.hpp"

namespace orv::worlds {
namespace {

constexpr std::uint16_t kNewGate = 24107;
constexpr std::uint16_t kNewGateFar = 24108;
constexpr std::uint16_t kOldGate = 110;
constexpr std::uint16_t kGatePost = 100;

constexpr ExtraPlacement kOldGates[] = {
    {246.0f, 10.8f, 90.0f, 2, 110, 2.5f},
    {246.0f, 8.4f, 0.0f, 2, 100, 2.4f},
    {244.2f, 7.55f, 0.0f, 2, 111, 1.5f},
    {244.2f, 14.05f, 0.0f, 2, 111, 1.5f},
};

constexpr ExtraPlacement kNewGates[] = {
    {246.7f, 11.0f, 90.0f, 2, 24107, 1.0f},
    {246.7f, 8.6f, 0.0f, 2, 100, 2.4f},
    {212.0f, 100.0f, 90.0f, 82, 24108, 1.0f},
    {241.6f, 5.6f, 0.0f, 2, 14, 1.0f},
    {243.78f, 6.2f, 27.0f, 2, 14, 1.2f},
    {244.05f, 15.58f, 319.3f, 2, 14, 1.08f},
};

}  // namespace

std::span<const ExtraPlacement> old_gate_set() { return kOldGates; }
std::span<const ExtraPlacement> new_gate_set() { return kNewGates; }

std::optional<std::string_view> own_object_model_file(std::uint16_t kind) {
  switch (kind) {
    case 24100: return "Object3/TarnMarketSign.bmd";
    case 24101: return "Object3/TarnMarketStrongbox.bmd";
    case 24102: return "Object3/TarnMarketBull.bmd";
    case 24103: return "Object3/TarnMarketCart.bmd";
    case 24104: return "Object3/TarnMarketCounter.bmd";
    case 24105: return "Object3/TarnMarketCrest.bmd";
    case 24106: return "Object3/Object51.bmd";
    // Both gate kinds share one file, so the lookup of kNewGate in pick_gate_model also answers
    // for kNewGateFar.
    case 24107: case 24108: return "Object3/TarnWastelandGate.bmd";
    default: return std::nullopt;
  }
}

bool market_model_exists(std::uint16_t kind) {
  const auto model = own_object_model_file(kind);
  if (!model) return false;
  return paths::data_file_exists(paths::data_dir() / *model) || paths::data_file_exists(paths::overlay_dir() / *model);
}

std::vector<PlacedObject> pick_gate_model_with(std::uint16_t map, const orv::terrain::Terrain& terrain,
                                               bool new_model) {
  std::vector<const ExtraPlacement*> chosen;
  for (const ExtraPlacement& p : kNewGates) {
    if (p.map != map) continue;
    // The old set brings its own gate and post, so these are dropped from the new set while its
    // other pieces stay. Map 2 thus gets five objects with the new model and seven without it:
    // three of kind 14 and the four old ones. Map 82 gets its gate only with the new model.
    if (!new_model && (p.kind == kNewGate || p.kind == kNewGateFar || p.kind == kGatePost)) continue;
    chosen.push_back(&p);
  }
  if (!new_model)
    for (const ExtraPlacement& p : kOldGates)
      if (p.map == map) chosen.push_back(&p);

  std::vector<PlacedObject> placed;
  placed.reserve(chosen.size());
  for (const ExtraPlacement* p : chosen) {
    if (p->kind == kNewGate || p->kind == kNewGateFar || p->kind == kOldGate)
      ORV_LOG(info, "orv_client::worlds", "worlds: wasteland gate on map {} at {},{} yaw {} ({})", map, p->x, p->y,
              p->yaw, new_model ? "new model" : "old ice gate");
    // A tile is 100 world units, so y 8.4 becomes 840. The height is sampled at the converted
    // point, not at the tile coordinates.
    const float wx = p->x * 100.0f;
    const float wy = p->y * 100.0f;
    placed.push_back({glm::vec3(wx, wy, orv::terrain::terrain_height_at(terrain, wx, wy)),
                      glm::vec3(0.0f, 0.0f, p->yaw), p->scale, p->kind});
  }
  return placed;
}

std::vector<PlacedObject> pick_gate_model(std::uint16_t map, const orv::terrain::Terrain& terrain) {
  return pick_gate_model_with(map, terrain, market_model_exists(kNewGate));
}

}  // namespace orv::worlds
