/*
 * Computes display values for the HUD from plain numbers, without shared state: level progress,
 * bar fill, knob position and picture crop.
 */
#include "touch_core/touch_hud.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace orv::touch {

std::uint64_t level_experience(std::uint64_t n) {
  std::uint64_t need = 10 * (n + 9) * n * n;
  // From 256 on a steeper term is added: at n = 256 it is 8 * 1250 * 1 = 10000. The unsigned
  // difference can't wrap, as 125 * 256 already exceeds 30750.
  if (n >= 256) {
    const std::uint64_t over = n - 255;
    need += 8 * (125 * n - 30750) * over * over;
  }
  return need;
}

float experience_percent(std::uint16_t level, std::uint64_t experience) {
  const std::uint64_t low = level == 0 ? level_experience(0) : level_experience(level - 1u);
  const std::uint64_t high = level_experience(level);
  if (low >= high) return 0.0f;
  const double fraction = experience > low ? static_cast<double>(experience - low) / static_cast<double>(high - low) : 0.0;
  return 10.0f * std::min(static_cast<float>(10.0 * fraction), 9.999f);
}

float bar_percent(std::uint32_t value, std::uint32_t maximum) {
  if (maximum == 0) return 0.0f;
  return 100.0f * std::min(1.0f, static_cast<float>(static_cast<double>(value) / maximum));
}

glm::vec2 stick_knob_offset(glm::vec2 offset, float r) {
  const float len2 = glm::dot(offset, offset);
  // A zero offset returns here too, so the division below never sees a zero length.
  if (len2 <= r * r) return offset;
  return offset * (r / std::sqrt(len2));
}

engine::ImageRect centred_square(engine::ImageRect r) {
  const glm::vec2 c = (r.min + r.max) * 0.5f, size = r.max - r.min;
  const float half = std::min(size.x, size.y) * 0.5f;
  return {c - half, c + half};
}

}  // namespace orv::touch
