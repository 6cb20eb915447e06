#pragma once
// Turning a node's gradient into the draw list's resolved form.
#include "engine/ui/gradient.hpp"
#include "engine/ui/ui_draw.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui_detail {

struct GradientContext {
  glm::vec2 size{0.0f};      // the node's box, physical pixels
  float scale = 1.0f;        // physical pixels per logical pixel
  glm::vec2 viewport{0.0f};  // physical size, for viewport units
};

// Appends the gradient and its stops; false (nothing appended) when it has no stops.
bool resolve_gradient(const Gradient& gradient, const GradientContext& context, UiGradient& out,
                      std::vector<UiGradientStop>& stops);

}  // namespace engine::ui_detail
