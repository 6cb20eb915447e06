#include "assets/models/animated.hpp"
#include "assets/models/pose_through.hpp"
#include "orv/models/posing_through.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::assets {

LinkKind link_kind(const ModelPart& part) {
  if (part.link) return LinkKind::Linked;
  return part.own_skeleton ? LinkKind::OwnSkeleton : LinkKind::SharesBearer;
}

FadeStep step_fade(Fade& fade, float delta) {
  if (fade.current == fade.target) return {};
  const float step = delta * fade.speed;
  fade.current = fade.target > fade.current ? std::min(fade.current + step, fade.target)
                                            : std::max(fade.current - step, fade.target);
  if (fade.current != fade.target) return {};
  return {true, fade.target >= 1.0f};
}

namespace {

// The period bone_matrices wraps a looping action's frame by: its key count, one less when the
// last key is never shown. An action outside the list poses action 0. Nothing when it has no keys.
std::optional<float> loop_period(const bmd::BmdModel& model, std::size_t action) {
  if (model.actions.empty()) return std::nullopt;
  const bmd::BmdAction& act = model.actions[action < model.actions.size() ? action : 0];
  std::uint32_t n = act.key_count;
  if (act.lock_positions && n > 1) --n;
  if (n == 0) return std::nullopt;
  return static_cast<float>(n);
}

}  // namespace

void advance_animation(Animated& model, float delta) {
  if (held_still(model)) return;
  model.frame += model.speed * delta;
  if (holds_pose(model)) {
    model.frame = std::min(model.frame, model.hold_frame);
    if (model.frame >= 1.0f) model.blend.reset();
    return;
  }
  if (!model.looping) {
    std::uint64_t n = 1;
    if (model.model && model.action < model.model->actions.size()) {
      const bmd::BmdAction& act = model.model->actions[model.action];
      n = act.key_count;
      if (act.lock_positions && n > 0) --n;
    }
    n = std::max<std::uint64_t>(n, 1);
    model.frame = std::min(model.frame, static_cast<float>(n - 1));
  }
  if (model.frame >= 1.0f) model.blend.reset();
  // Left growing, the frame would stop advancing once the step falls below half the float
  // spacing (about 2^24 frames: days for a town figure); wrapping keeps the same pose. It wraps
  // into the second lap, not the first: the idle rules take a frame at or past the frame count
  // as "a lap has run", and the first lap must still read that way after the wrap.
  if (model.looping && model.model && std::isfinite(model.frame)) {
    if (const auto period = loop_period(*model.model, model.action)) {
      if (model.frame >= 2.0f * *period) {
        model.frame = *period + std::fmod(model.frame - *period, *period);
      } else if (model.frame < 0.0f) {
        model.frame = std::fmod(model.frame, *period);
        if (model.frame < 0.0f) model.frame += *period;
      }
    }
  }
}

bmd::PoseBlend pose_blend(const Animated& model) {
  bmd::PoseBlend blend;
  if (model.blend && model.frame < 1.0f) {
    blend.enabled = true;
    blend.from_action = model.blend->from_action;
    blend.from_frame = model.blend->from_frame;
    blend.weight = std::max(model.frame, 0.0f);
  }
  return blend;
}

void apply_root(const glm::mat4& root, std::vector<glm::mat4>& bones) {
  if (root == glm::mat4(1.0f)) return;
  for (glm::mat4& bone : bones) bone = root * bone;
}

namespace {

// The model's bones as drawn, slots 0..last.
void pose_model_slots(std::vector<glm::mat4>& out, const Animated& model, std::size_t last, const bmd::PoseTurn& turn) {
  out.clear();
  const RootOverride& over = model.root_override;
  if (model.model) {
    if (over.on && !over.bones.empty()) {
      // The override's rotations first: the first entry for a bone counts. Posing runs on worker
      // threads too, so the joined list is per thread.
      thread_local std::vector<bmd::BoneOverride> joined;
      joined.assign(over.bones.begin(), over.bones.end());
      joined.insert(joined.end(), model.bone_adjustments.begin(), model.bone_adjustments.end());
      bmd::bone_matrices_through(out, last, *model.model, model.action, model.frame, pose_blend(model), turn, joined);
    } else {
      bmd::bone_matrices_through(out, last, *model.model, model.action, model.frame, pose_blend(model), turn,
                                 model.bone_adjustments);
    }
  }
  apply_root(model.root, out);
  if (over.on) apply_root(over.matrix, out);
}

}  // namespace

void pose_model_bones(std::vector<glm::mat4>& out, const Animated& model, const bmd::PoseTurn& turn) {
  pose_model_slots(out, model, std::numeric_limits<std::size_t>::max(), turn);
}

void pose_model_bones_through(std::vector<glm::mat4>& out, const Animated& model, std::size_t last) {
  pose_model_slots(out, model, last, {});
}

}  // namespace orv::assets
