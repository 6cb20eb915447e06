#include "effects_core/part_frames.hpp"

#include <cmath>

namespace orv::effects {

assets::PartFrame next_anim_frame(const assets::ModelPart& part, const assets::Animated& model, float elapsed_secs) {
  if (!part.link || !part.own_skeleton || !part.model) {
    return {model.action, model.frame};
  }
  if (part.model->actions.empty()) return {0, 0.0f};
  // A looping action shows one key less: its last key repeats the first.
  const std::uint32_t keys = part.model->actions[0].key_count;
  const float span = keys > 1 ? static_cast<float>(keys - 1) : 0.0f;
  if (span <= 0.0f || !std::isfinite(elapsed_secs) || elapsed_secs <= 0.0f) return {0, 0.0f};
  const float speed = model.part_settings.value.value_or(kOwnMotionSpeed);
  return {0, std::fmod(elapsed_secs * speed, span)};
}

}  // namespace orv::effects
