#pragma once
// One pose per character, shared by the effects that read its bones (the level-15 lights, the
// full-set glow, the buff visuals, the swing blurs, the batch draw's bone anchors) instead of each
// posing the whole body again. A bone is posed with its parent chain the first time anyone asks
// for it, so a frame poses only the bones its effects use. A pose is kept only while everything it
// was posed from (model, action, frame, cross-fade, adjustments, roots) is bit for bit the same:
// any change poses it anew, so no effect ever reads the pose of an earlier frame.
#include "engine/core/entity.hpp"
#include "orv/models/posing.hpp"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
}
namespace orv::assets {
struct Animated;
}

namespace orv::effects {

// A model's bones, posed on demand.
struct LazyPose {
  bmd::SharedBmd model;  // held, so no other model can come to stand at its address
  std::size_t action = 0;
  float frame = 0.0f;
  bmd::PoseBlend blend;
  std::vector<bmd::BoneOverride> overrides;
  std::optional<glm::mat4> root;  // applied after the bones when not the identity
  std::optional<glm::mat4> over;  // the root override's matrix, applied last
  std::vector<glm::mat4> chain;   // the posed slots before the roots: what their children build on
  std::vector<glm::mat4> rooted;  // the same with the roots, when there are any
  std::vector<std::uint8_t> posed;
  std::vector<std::size_t> climb;  // scratch: the unposed part of a bone's parent chain
};

// Aims the pose at the model as drawn: the same matrices as assets::pose_model_bones (action and
// frame with the cross-fade, the root override's rotations and the bone adjustments, the root,
// the root override's matrix). Keeps what is posed when nothing changed.
void aim_drawn_pose(LazyPose& pose, const assets::Animated& model);
// Aims the pose at the model posed plainly at (action, frame): the same matrices as
// bmd::bone_matrices_into without a blend, turn or overrides.
void aim_plain_pose(LazyPose& pose, const bmd::SharedBmd& model, std::size_t action, float frame);

// The pose's slot count (0 without a model).
std::size_t pose_slot_count(const LazyPose& pose);
// Slot `bone`'s matrix in model space, posed (with its parents) on first ask; nullptr past the
// slots.
const glm::mat4* pose_bone(LazyPose& pose, std::size_t bone);

// The parent chains of a few bones of one model, parents first, with the key arcs met along
// them: for posing just those bones plainly at many frames of one action (a swing's sub-frames),
// each arc between two keys measured once.
struct BoneChains {
  std::vector<std::size_t> slots;
  std::vector<bmd::KeyArc> arcs;  // one per slot
};

// Aims the chains at `bones` of `model` (bones past its slots are left out) and forgets the arcs;
// aim again before posing another model.
void aim_bone_chains(BoneChains& chains, const bmd::BmdModel& model, std::span<const std::size_t> bones);
// Poses the chains' slots plainly at (action, frame) into `out`, resized to the model's slot
// count: those slots hold what bmd::bone_matrices_into gives them, the others are left as they
// were.
void pose_bone_chains(std::vector<glm::mat4>& out, BoneChains& chains, const bmd::BmdModel& model, std::size_t action,
                      float frame);

// Whether the model's drawn pose is its plain pose: no cross-fade, adjustments or roots.
bool drawn_pose_is_plain(const assets::Animated& model);

// Resource: the poses of the characters that effects read this frame, by entity.
struct BodyPoses {
  struct Entry {
    LazyPose drawn;
    LazyPose plain;  // only for a model whose drawn pose is not plain
    bool used = false;
  };
  std::unordered_map<engine::Entity, Entry> entries;
};

// The entity's pose as drawn, aimed at its model as it stands now.
LazyPose& drawn_pose_of(BodyPoses& poses, engine::Entity e, const assets::Animated& model);
// The entity's plain pose (its drawn one when that is plain), aimed at its model as it stands now.
LazyPose& plain_pose_of(BodyPoses& poses, engine::Entity e, const assets::Animated& model);

// System (effect clock set): drops the poses nobody asked for since the last run (characters gone
// or out of view), so the cache holds only the crowd of the moment.
void forget_unused_poses(engine::World& world);

}  // namespace orv::effects
