#pragma once
// A model's bones as drawn, only as far as a caller needs them: a part hung on bone b needs
// slots 0..b, which hold every parent of b.
#include "assets/models/animated.hpp"

namespace orv::assets {

// pose_model_bones (without a head turn) for slots 0..last: the same matrices for those slots,
// the list as long as the model's bones when it has `last` or fewer.
void pose_model_bones_through(std::vector<glm::mat4>& out, const Animated& model, std::size_t last);

}  // namespace orv::assets
