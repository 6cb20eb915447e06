#pragma once
// The gold mark under the locked target: its smoothed centre, fade and pop.
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <utility>

namespace orv::touch {

struct LockMarkState {
  std::optional<std::uint16_t> shown;  // the target the mark last followed
  glm::vec2 centre{0.0f};
  float pop_start = -1.0e9f;
  float fade = 0.0f;  // 0..1
};

struct LockMarkFrame {
  glm::vec2 centre{0.0f};
  float radius = 60.0f;
  float fade = 0.0f;
  float pulse = 1.0f;
};

// One frame: `goal` is the target's id and ground point while there is one. An invisible mark jumps
// to its goal; a visible one follows on a spring and pops when the target changes.
LockMarkFrame step_lock_mark(LockMarkState& s, std::optional<std::pair<std::uint16_t, glm::vec2>> goal, float now, float dt,
                             bool shown_target_mode);

}  // namespace orv::touch
