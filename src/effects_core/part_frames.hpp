#pragma once
// The action and frame a model part is posed at. Least form: a part that hangs from a bone and
// moves by its own bones (wings, the companion on the shoulder) loops its own first action on the
// frame clock; every other part takes the model's action and frame.
#include "assets/animated.hpp"
#include "assets/model_inputs.hpp"

namespace orv::effects {

// Frames per second of a part's own motion when its settings give none.
inline constexpr float kOwnMotionSpeed = 7.0f;

assets::PartFrame next_anim_frame(const assets::ModelPart& part, const assets::Animated& model, float elapsed_secs);

}  // namespace orv::effects
