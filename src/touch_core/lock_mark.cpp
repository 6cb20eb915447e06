/*
 * Advances the mark's stored state by one frame and derives from it what to draw.
 */
#include "touch_core/lock_mark.hpp"

#include <algorithm>
#include <cmath>

namespace orv::touch {

LockMarkFrame step_lock_mark(LockMarkState& s, std::optional<std::pair<std::uint16_t, glm::vec2>> goal, float now, float dt,
                             bool shown_target_mode) {
  dt = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
  if (goal) {
    // Must come before the fade is raised below, or a long first frame would make the mark glide
    // in from its old place.
    if (s.fade < 0.05f) s.centre = goal->second;
    if (s.shown != goal->first) {
      s.shown = goal->first;
      s.pop_start = now;
    }
    // Exponential decay makes the motion independent of the frame rate: at 1/60 s about 69% of the
    // gap remains, and two half steps equal one whole step.
    const float keep = std::exp(-22.0f * dt);
    s.centre = keep * s.centre + (1.0f - keep) * goal->second;
    s.fade = std::min(s.fade + dt / 0.12f, 1.0f);
  } else {
    s.fade = std::max(s.fade - dt / 0.15f, 0.0f);
    // Forgetting the target once fully faded lets the same one pop again; if it returns sooner, it
    // does not.
    if (s.fade <= 0.0f) s.shown.reset();
  }
  const float q = std::clamp((now - s.pop_start) / 0.2f, 0.0f, 1.0f);
  const float rest = 1.0f - q;
  LockMarkFrame out;
  out.centre = s.centre;
  // The radius starts at 102, is 65.25 halfway through the 0.2 s pop and settles at 60.
  out.radius = 60.0f * (1.0f + 0.7f * rest * rest * rest);
  out.fade = s.fade;
  out.pulse = shown_target_mode ? 0.65f : 0.85f + 0.15f * std::sin(3.5f * now);
  return out;
}

}  // namespace orv::touch
