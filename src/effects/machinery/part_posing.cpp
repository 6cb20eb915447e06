/*
 * Chooses the action and frame a part's own model stands at and turns them into bone matrices in
 * the owner's model space. part_bone_matrices poses the owner first, then part_bone_matrices_from
 * either copies that pose or takes its timing from part_anim_frame. For a part with its own
 * skeleton hung on a bone, that timing is a clock times part_motion_rate, wrapped by
 * part_key_count. A caller that already holds the owner's pose starts at part_bone_matrices_from.
 * No state is kept here between calls.
 */
#include "effects/machinery/part_posing.hpp"

#include "assets/models/model_mesh.hpp"
#include "assets/models/pose_through.hpp"

#include <cmath>

namespace orv::effects {
namespace {

// 25 x 0.15 in single precision: a hair above 3.75.
constexpr float kSlowWingRate = 25.0f * 0.15f;

bool owner_flies(std::size_t action) { return action == 34 || action == 35 || action == 74 || action == 75; }

bool shows_item(const assets::ModelPart& part, std::uint8_t group, std::uint16_t index) {
  const auto& item = part.look.item;
  return item && item->group == group && item->index == index;
}

// The owner's held frame (its part settings' flag), if any.
std::optional<float> posing_held_frame(const assets::Animated& owner) {
  if (!owner.part_settings.flag) return std::nullopt;
  return owner.part_settings.flag_value;
}

}  // namespace

float part_motion_rate(const assets::ModelPart& part, std::size_t owner_action) {
  if (shows_item(part, 12, 39)) return kSlowWingRate;
  if (shows_item(part, 13, 1)) return 12.5f;
  const bool flying = owner_flies(owner_action);
  const bool wing_item = part.look.item && part.look.item->group == 12;
  // Has to come before the group 12 rule, which also matches this item and would give it 25
  // instead of 12.5 in flight.
  if (shows_item(part, 12, 36)) return flying || part.own_clock ? 12.5f : 6.25f;
  if (wing_item) return flying || part.own_clock ? 25.0f : 6.25f;
  return flying ? 25.0f : 6.25f;
}

float part_key_count(const assets::ModelPart& part) {
  if (!part.model || part.model->actions.empty()) return 1.0f;
  const bmd::BmdAction& first = part.model->actions[0];
  std::uint32_t keys = first.key_count;
  // The zero test keeps the unsigned count from wrapping; a single looping key drops to 0 here and
  // is raised back to 1 below.
  if (first.lock_positions && keys > 0) --keys;
  return static_cast<float>(std::max<std::uint32_t>(keys, 1));
}

assets::PartFrame part_anim_frame(const assets::ModelPart& part, const assets::Animated& owner, float t) {
  const std::size_t action = owner.action;
  const float frame = owner.frame;
  if (part.own_skeleton) {
    if (!part.link) return {action, frame};
    const float clock = part.own_clock && owner.part_settings.value ? *owner.part_settings.value : t;
    // part_key_count is at least 1, so the divisor is never zero. At clock 10, rate 12.5 and 8
    // keys, 125 wraps to frame 5.
    return {0, std::fmod(clock * part_motion_rate(part, action), part_key_count(part))};
  }
  if (!part.link) return {0, 0.0f};
  const std::size_t bone = part.link->bone;
  const bool drawing = action >= 50 && action <= 53;
  if ((bone != 33 && bone != 42) || !drawing) return {0, 0.0f};
  const float keys = part_key_count(part);
  if (!part.model || part.model->actions.empty() || keys < 2.0f) return {0, 0.0f};
  // The held frame is returned as it is, without the wrap below, where owner frame 9.5 with 8 keys
  // gives 1.5.
  if (const auto held = posing_held_frame(owner); held && frame >= 5.0f) return {0, *held};
  return {0, std::fmod(frame, keys)};
}

void animated_pose(std::vector<glm::mat4>& out, const assets::Animated& owner) { assets::pose_model_bones(out, owner); }

std::vector<glm::mat4> animated_pose(const assets::Animated& owner) {
  std::vector<glm::mat4> out;
  animated_pose(out, owner);
  return out;
}

void part_bone_matrices_from(std::vector<glm::mat4>& out, const assets::ModelPart& part,
                             const assets::Animated& owner, std::span<const glm::mat4> owner_bones, float t) {
  // owner_bones must not view out's own storage, because assign may not fill a vector from its own
  // elements.
  if (assets::link_kind(part) == assets::LinkKind::SharesBearer) {
    out.assign(owner_bones.begin(), owner_bones.end());
    return;
  }
  const assets::PartFrame at = part_anim_frame(part, owner, t);
  const std::span<const glm::mat4> bones = assets::part_bones(part, owner_bones, at.action, at.frame, out);
  // The bones may come back as a view of out itself, which is already the result; other storage is
  // copied in.
  if (bones.data() != out.data()) out.assign(bones.begin(), bones.end());
}

std::vector<glm::mat4> part_bone_matrices(const assets::ModelPart& part, const assets::Animated& owner, float t) {
  // The owner is posed as far as the part needs it: not at all for a part on its own bones, through
  // the bone it hangs on, or whole for a part drawn on the owner's bones.
  std::vector<glm::mat4> owner_bones;
  switch (assets::link_kind(part)) {
    case assets::LinkKind::OwnSkeleton: break;
    // Reads part.link untested, so it relies on link_kind reporting Linked only for a part that
    // has a link.
    case assets::LinkKind::Linked: assets::pose_model_bones_through(owner_bones, owner, part.link->bone); break;
    case assets::LinkKind::SharesBearer: animated_pose(owner_bones, owner); break;
  }
  std::vector<glm::mat4> out;
  part_bone_matrices_from(out, part, owner, owner_bones, t);
  return out;
}

std::vector<glm::mat4> posed_part_bones(const assets::Animated& owner, float t) {
  if (owner.parts.empty()) return {};
  return part_bone_matrices(owner.parts.front(), owner, t);
}

}  // namespace orv::effects
