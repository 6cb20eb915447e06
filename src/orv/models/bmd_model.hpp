#pragma once
// A model read from a BMD file: skinned meshes, a bone hierarchy and the actions' keys. Built once,
// never changed, shared between the cache and every user.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::bmd {

struct BmdVertex {
  std::uint16_t bone = 0;  // bit 15 set or out of range: not moved by any bone
  glm::vec3 position{0.0f};  // in the space of that bone
};

struct BmdNormal {
  std::uint16_t bone = 0;
  glm::vec3 normal{0.0f};
};

// One triangle corner. Indices are kept as read; the users check the ones they follow.
struct MeshCorner {
  std::uint16_t vertex = 0;
  std::uint16_t normal = 0;
  std::uint16_t uv = 0;
};

struct BmdMesh {
  std::vector<BmdVertex> vertices;
  std::vector<BmdNormal> normals;
  std::vector<glm::vec2> uvs;
  std::vector<MeshCorner> corners;  // three per triangle, in drawing order
  std::string texture_name;         // as stored, letter case kept
  std::uint16_t texture_number = 0;
  bool hidden = false;  // "hid..." texture: the corners are one degenerate triangle
  // The largest vertex, normal and texture-coordinate index over all corners (set by the
  // reader). When each lies inside its list, posing skips the per-corner range checks; the
  // default claims the worst and keeps the checks.
  MeshCorner corner_max{0xFFFF, 0xFFFF, 0xFFFF};
};

struct BmdAction {
  std::uint32_t key_count = 0;
  bool lock_positions = false;  // the last key is never shown and the root keeps its x and y
  std::uint32_t first_key = 0;  // where this action's keys start in every bone's key list
};

struct BoneKey {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // unit quaternion
};

// A bone's keys for all actions in one list, action after action (see action_keys): one
// allocation per bone, so a file with many actions and no keys costs no memory per action.
struct BmdBone {
  std::int16_t parent = -1;  // negative: no parent
  std::vector<BoneKey> keys;
};

struct BmdModel {
  std::vector<BmdMesh> meshes;
  std::vector<std::optional<BmdBone>> bones;  // an empty slot keeps the numbering of later bones
  std::vector<BmdAction> actions;
};

// The keys of one bone for one action (empty when the action has none).
inline std::span<const BoneKey> action_keys(const BmdBone& bone, const BmdAction& action) {
  if (action.first_key > bone.keys.size() || action.key_count > bone.keys.size() - action.first_key) return {};
  return std::span<const BoneKey>(bone.keys).subspan(action.first_key, action.key_count);
}

using SharedBmd = std::shared_ptr<const BmdModel>;

}  // namespace orv::bmd
