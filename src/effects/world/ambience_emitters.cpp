/*
 * Turns the placed objects of a map folder into the emitters that the tick pass later walks.
 * enter_ambience_folder resets the state, reads the object file and hands its records to
 * ambience_emitters, which keeps the listed types and works out each one's world placement. The
 * type lists decide what becomes an emitter, while the effect a type gives is chosen elsewhere by
 * folder and type.
 */
#include "effects/world/ambience.hpp"

#include "effects/log_target.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/terrain/terrain_objects.hpp"
#include "paths/folders.hpp"
#include "world/objects/placement.hpp"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::effects {
namespace {

constexpr std::array<std::int32_t, 5> kAmbienceFolder32Types{1, 3, 44, 45, 53};
constexpr std::array<std::int32_t, 11> kAmbienceFolder39Types{8, 10, 48, 50, 51, 52, 53, 54, 55, 56, 65};
constexpr std::array<std::int32_t, 12> kAmbienceFolder40Types{1, 11, 32, 46, 47, 48, 49, 50, 52, 53, 54, 74};

// Every folder takes its anchor from the same model: bone 4 of Object39/Object09.
constexpr std::uint32_t kAmbienceAnchorFolder = 39;
constexpr std::uint32_t kAmbienceAnchorModel = 9;
constexpr std::size_t kAmbienceAnchorBone = 4;

bool ambience_finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bone 4 in the first frame of action 0. Without a cache, a readable model or enough bones the
// result is the identity, whose translation is zero, so every anchor then falls on its object's
// own position.
glm::mat4 ambience_anchor_matrix(bmd::BmdCache* models) {
  if (models == nullptr) return glm::mat4(1.0f);
  const std::string path = fmt::format("Object{}/{}{:02}.bmd", kAmbienceAnchorFolder, "Object", kAmbienceAnchorModel);
  const bmd::SharedBmd model = bmd::read_bmd(*models, path);
  if (!model) return glm::mat4(1.0f);
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model, 0, 0.0f);
  if (bones.size() <= kAmbienceAnchorBone) return glm::mat4(1.0f);
  return bones[kAmbienceAnchorBone];
}

}  // namespace

bool is_ambience_type(std::uint32_t folder, std::int32_t type) {
  const auto listed = [type](const auto& types) { return std::ranges::find(types, type) != types.end(); };
  switch (folder) {
    case 32: return listed(kAmbienceFolder32Types);
    case 39: return listed(kAmbienceFolder39Types);
    case 40: return listed(kAmbienceFolder40Types);
    default: return false;
  }
}

bool is_butterfly_emitter(std::uint32_t folder, std::uint16_t type) {
  return folder == 32 && (type == 1 || type == 44 || type == 45);
}

// The order of the result matters: the tick pass uses an emitter's index as its identity, and
// sprites refer to it by that index.
std::vector<AmbienceEmitter> ambience_emitters(std::span<const terrain::TerrainObject> records, std::uint32_t folder,
                                               const glm::mat4& anchor, std::size_t* refused) {
  std::vector<AmbienceEmitter> out;
  std::size_t bad = 0;
  const glm::vec3 origin(anchor[3]);
  for (const terrain::TerrainObject& r : records) {
    // The type is tested first, so the refused count covers only objects that would have given off
    // effects.
    if (!is_ambience_type(folder, r.kind)) continue;
    // A record that is not finite would put every effect of the object nowhere (or everywhere).
    if (!ambience_finite(r.position) || !ambience_finite(r.rotation) || !std::isfinite(r.scale)) {
      ++bad;
      continue;
    }
    AmbienceEmitter e;
    e.rotation = world::placement_rotation(r.rotation);
    e.position = r.position;
    e.scale = r.scale;
    // Scale, then rotate, then move, as for any point of the object's model. With no rotation,
    // scale 2, position (100, 200, 0) and a bone at (0, 0, 10) the anchor is (100, 200, 20).
    e.anchor = r.position + e.rotation * (r.scale * origin);
    // The narrowing loses nothing, since only listed types get here and the largest is 74.
    e.type = static_cast<std::uint16_t>(r.kind);
    out.push_back(e);
  }
  if (refused != nullptr) *refused = bad;
  return out;
}

std::string ambience_object_file(std::uint32_t folder) {
  return fmt::format("World{}/EncTerrain{}.obj", folder, folder);
}

void enter_ambience_folder(AmbienceState& state, std::uint32_t folder, bmd::BmdCache* models) {
  // Set before the early return, so that folders without ambience are remembered too and the
  // caller does not enter them again each frame.
  state.folder = folder;
  state.emitters.clear();
  if (folder != 32 && folder != 39 && folder != 40) return;

  const auto records = terrain::read_terrain_objects(paths::data_dir() / ambience_object_file(folder));
  if (!records) {
    ORV_LOG(info, kLog, "effects: map ambience: the object file {} is missing or unreadable, no ambience",
            ambience_object_file(folder));
  }
  std::size_t refused = 0;
  // When the file could not be read the emitters stay empty; the summary line below is still
  // logged, with zero counts.
  if (records) {
    state.emitters = ambience_emitters(*records, folder, ambience_anchor_matrix(models), &refused);
  }
  if (refused > 0) {
    ORV_LOG(info, kLog, "effects: map ambience: {} objects of {} with positions, angles or scales that are not numbers left out",
            refused, ambience_object_file(folder));
  }
  const auto butterflies = static_cast<std::size_t>(std::ranges::count_if(
      state.emitters, [folder](const AmbienceEmitter& e) { return is_butterfly_emitter(folder, e.type); }));
  ORV_LOG(info, kLog, "effects: vhoskar emitters {} on map folder {}, {} butterfly emitters",
          state.emitters.size() - butterflies, folder, butterflies);
  // Spawn ticks from an earlier stay would otherwise take up places under the limit of 64
  // butterflies.
  state.butterfly_ticks.clear();
}

}  // namespace orv::effects
