/*
 * Caches bone matrices per entity and works them out only when asked. Aiming a pose compares all
 * its inputs with the stored ones and, on any difference, marks every slot unposed; pose_bone then
 * fills in the asked slot and its unposed parents. Matrices before the roots are kept apart from
 * those after them, because children build on the former. BoneChains serves a second use, posing a
 * few fixed bones at many frames without the cache. Entries that go unasked between two runs of
 * forget_unused_poses are dropped.
 */
#include "effects/machinery/body_poses.hpp"

#include "assets/models/animated.hpp"
#include "engine/core/world.hpp"
#include "orv/models/posing_through.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace orv::effects {
namespace {

// Bit for bit: a pose is only reused for exactly the inputs it was posed from (a NaN frame
// included, and -0 apart from 0).
template <class T>
bool same_bits(const T& a, const T& b) {
  // Compares the raw bytes, so T must have no padding, whose bytes could differ between equal
  // values.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_blend(const bmd::PoseBlend& a, const bmd::PoseBlend& b) {
  return a.enabled == b.enabled && a.from_action == b.from_action && same_bits(a.from_frame, b.from_frame) &&
         same_bits(a.weight, b.weight);
}

bool same_overrides(std::span<const bmd::BoneOverride> a, std::span<const bmd::BoneOverride> b) {
  return std::ranges::equal(a, b, [](const bmd::BoneOverride& x, const bmd::BoneOverride& y) {
    return x.bone == y.bone && same_bits(x.rotation, y.rotation);
  });
}

bool same_root(const std::optional<glm::mat4>& a, const std::optional<glm::mat4>& b) {
  // The presence check comes first, so once a holds a matrix b does too and both can be
  // dereferenced.
  return a.has_value() == b.has_value() && (!a || same_bits(*a, *b));
}

// A root as the drawn pose applies it: not at all while the identity.
std::optional<glm::mat4> root_if_any(const glm::mat4& m) {
  // Dropping an identity root lets aim_pose leave the rooted list empty and saves a multiplication
  // per bone.
  return m == glm::mat4(1.0f) ? std::nullopt : std::optional<glm::mat4>(m);
}

// Sets the inputs; forgets what was posed when any of them changed.
void aim_pose(LazyPose& pose, const bmd::SharedBmd& model, std::size_t action, float frame, const bmd::PoseBlend& blend,
              std::span<const bmd::BoneOverride> first, std::span<const bmd::BoneOverride> then,
              const std::optional<glm::mat4>& root, const std::optional<glm::mat4>& over) {
  const std::size_t count = model ? model->bones.size() : 0;
  const bool same = pose.model.get() == model.get() && pose.posed.size() == count && pose.action == action &&
                    same_bits(pose.frame, frame) && same_blend(pose.blend, blend) &&
                    pose.overrides.size() == first.size() + then.size() &&
                    same_overrides(std::span(pose.overrides).first(first.size()), first) &&
                    same_overrides(std::span(pose.overrides).subspan(first.size()), then) && same_root(pose.root, root) &&
                    same_root(pose.over, over);
  if (same) return;
  if (pose.model.get() != model.get()) pose.model = model;
  pose.action = action;
  pose.frame = frame;
  pose.blend = blend;
  pose.overrides.assign(first.begin(), first.end());
  pose.overrides.insert(pose.overrides.end(), then.begin(), then.end());
  pose.root = root;
  pose.over = over;
  // Old matrices may remain in chain and rooted after the resize; the cleared posed flags are what
  // keep them from being read.
  pose.chain.resize(count);
  pose.rooted.resize(root || over ? count : 0);
  pose.posed.assign(count, 0);
}

void pose_one_slot(LazyPose& pose, std::size_t s) {
  // Reads the parent's matrix from chain, so the parent slot has to be posed already; pose_bone
  // sees to that order.
  pose.chain[s] = bmd::pose_bone_slot(*pose.model, s, pose.chain, pose.action, pose.frame, pose.blend, {}, pose.overrides);
  if (pose.root || pose.over) {
    // The roots go into a copy. Written back to chain, they would be applied again in every child.
    // The result is over * root * bone.
    glm::mat4 m = pose.chain[s];
    if (pose.root) m = *pose.root * m;
    if (pose.over) m = *pose.over * m;
    pose.rooted[s] = m;
  }
  pose.posed[s] = 1;
}

// The slot's parent as the posing reads it: only one before it counts.
std::optional<std::size_t> posed_parent(const bmd::BmdModel& model, std::size_t s) {
  if (!model.bones[s]) return std::nullopt;
  const int p = model.bones[s]->parent;
  // Demanding a parent index below the slot's own makes every climb go strictly down, so it ends
  // even on cyclic data, and ascending order puts parents first. Slot 5 naming parent 7 counts as
  // having none.
  if (p < 0 || static_cast<std::size_t>(p) >= s) return std::nullopt;
  return static_cast<std::size_t>(p);
}

}  // namespace

void aim_drawn_pose(LazyPose& pose, const assets::Animated& model) {
  const assets::RootOverride& over = model.root_override;
  const std::span<const bmd::BoneOverride> first = over.on ? std::span(over.bones) : std::span<const bmd::BoneOverride>();
  // The override's rotations come before the bone adjustments in the joined list, and the override
  // counts for nothing while it is off.
  aim_pose(pose, model.model, model.action, model.frame, assets::pose_blend(model), first, model.bone_adjustments,
           root_if_any(model.root), over.on ? root_if_any(over.matrix) : std::nullopt);
}

void aim_plain_pose(LazyPose& pose, const bmd::SharedBmd& model, std::size_t action, float frame) {
  aim_pose(pose, model, action, frame, {}, {}, {}, std::nullopt, std::nullopt);
}

std::size_t pose_slot_count(const LazyPose& pose) { return pose.posed.size(); }

const glm::mat4* pose_bone(LazyPose& pose, std::size_t bone) {
  if (bone >= pose.posed.size()) return nullptr;
  if (!pose.posed[bone]) {
    // Up the chain to the first posed parent, then down again, parents first.
    pose.climb.clear();
    // Asked for slot 7 with parents 3 and then 1, of which 1 is posed, this collects 7 and 3; the
    // loop below poses 3, then 7.
    for (std::optional<std::size_t> s = bone; s && !pose.posed[*s]; s = posed_parent(*pose.model, *s)) {
      pose.climb.push_back(*s);
    }
    for (auto it = pose.climb.rbegin(); it != pose.climb.rend(); ++it) pose_one_slot(pose, *it);
  }
  // The pointer leads into the pose's own vectors, so use it before the pose is aimed again: that
  // can resize them or leave the matrix outdated.
  return pose.rooted.empty() ? &pose.chain[bone] : &pose.rooted[bone];
}

void aim_bone_chains(BoneChains& chains, const bmd::BmdModel& model, std::span<const std::size_t> bones) {
  chains.slots.clear();
  for (const std::size_t bone : bones) {
    if (bone >= model.bones.size()) continue;
    // Shared parents are collected more than once here: bones 7 and 5, both under 3, give 7, 3, 5,
    // 3, which sorting and erasing turn into 3, 5, 7.
    for (std::optional<std::size_t> s = bone; s; s = posed_parent(model, *s)) chains.slots.push_back(*s);
  }
  // Parents stand before their children, so the slots in ascending order find their parents posed.
  std::ranges::sort(chains.slots);
  // std::unique: clang 14 cannot take the subrange std::ranges::unique returns with libstdc++ 12.
  chains.slots.erase(std::unique(chains.slots.begin(), chains.slots.end()), chains.slots.end());
  // Fresh arcs, since those measured for an earlier model or action would not fit; arcs[k] belongs
  // to slots[k].
  chains.arcs.assign(chains.slots.size(), bmd::KeyArc{});
}

void pose_bone_chains(std::vector<glm::mat4>& out, BoneChains& chains, const bmd::BmdModel& model, std::size_t action,
                      float frame) {
  // The slots were range-checked against the model they were aimed at, so another model here could
  // index past the end.
  out.resize(model.bones.size());
  for (std::size_t k = 0; k < chains.slots.size(); ++k) {
    const std::size_t s = chains.slots[k];
    out[s] = bmd::pose_bone_slot(model, s, out, action, frame, {}, {}, {}, &chains.arcs[k]);
  }
}

bool drawn_pose_is_plain(const assets::Animated& model) {
  const assets::RootOverride& over = model.root_override;
  // An override that is off is not looked into, just as aim_drawn_pose ignores it; the two must
  // agree, or plain_pose_of would hand out a drawn pose that is not plain.
  return !assets::pose_blend(model).enabled && model.bone_adjustments.empty() && model.root == glm::mat4(1.0f) &&
         (!over.on || (over.bones.empty() && over.matrix == glm::mat4(1.0f)));
}

LazyPose& drawn_pose_of(BodyPoses& poses, engine::Entity e, const assets::Animated& model) {
  // Creates the entry on first ask. The returned reference survives later insertions into the map,
  // but not the removal of this entry.
  BodyPoses::Entry& entry = poses.entries[e];
  entry.used = true;
  aim_drawn_pose(entry.drawn, model);
  return entry.drawn;
}

LazyPose& plain_pose_of(BodyPoses& poses, engine::Entity e, const assets::Animated& model) {
  // Sharing the drawn pose here means bones already posed for drawing are not posed a second time.
  if (drawn_pose_is_plain(model)) return drawn_pose_of(poses, e, model);
  BodyPoses::Entry& entry = poses.entries[e];
  entry.used = true;
  aim_plain_pose(entry.plain, model.model, model.action, model.frame);
  return entry.plain;
}

void forget_unused_poses(engine::World& world) {
  BodyPoses* poses = world.get_resource_mut<BodyPoses>();
  if (poses == nullptr) return;
  // Erase first, then lower the flags: an entry survives this run only if it was asked for since
  // the last one, and needs a new ask to survive the next.
  std::erase_if(poses->entries, [](const auto& kv) { return !kv.second.used; });
  for (auto& [e, entry] : poses->entries) entry.used = false;
}

}  // namespace orv::effects
