/*
 * Chooses an attack's target, either the nearest actor in the world or the one a flick on screen
 * points at. Both searches drop off-screen candidates, ask target_eligible about the rest and
 * return the winner's id, or nothing.
 */
#include "touch/target_choice.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace orv::touch {

bool target_eligible(const TargetCandidate& c, bool players_mode, bool crown_open) {
  if (c.id == 512 || c.dead) return false;
  if (players_mode) return c.player;
  if (c.player) return false;
  if (c.summoned && c.monster != 700 && c.monster != 701) return false;
  if ((c.monster >= 100 && c.monster <= 110) || c.monster == 204) return false;
  return c.monster != 216 || crown_open;
}

std::optional<std::uint16_t> nearest_target(std::span<const TargetCandidate> candidates, glm::vec3 hero,
                                            bool players_mode, bool crown_open) {
  std::optional<std::uint16_t> best;
  float best_d = std::numeric_limits<float>::max();
  for (const TargetCandidate& c : candidates) {
    if (!c.on_screen || !target_eligible(c, players_mode, crown_open)) continue;
    const glm::vec3 v = c.world - hero;
    // The squared distance gives the same order as the real one and saves the root.
    const float d = glm::dot(v, v);
    if (d < best_d) {
      best_d = d;
      best = c.id;
    }
  }
  return best;
}

std::optional<std::uint16_t> flick_target(std::span<const TargetCandidate> candidates, std::span<const glm::vec2> screen,
                                          glm::vec2 hero_screen, glm::vec2 flick, bool players_mode, bool crown_open) {
  const float len = glm::length(flick);
  // Turns away a zero, infinite or NaN flick before the division below.
  if (!std::isnormal(len)) return std::nullopt;
  const glm::vec2 u = flick / len;
  std::optional<std::uint16_t> best;
  float best_score = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < candidates.size() && i < screen.size(); ++i) {
    const TargetCandidate& c = candidates[i];
    if (!c.on_screen || !target_eligible(c, players_mode, crown_open)) continue;
    const glm::vec2 v = screen[i] - hero_screen;
    const float d = glm::length(v);
    // A candidate right on the hero's screen point has no direction; its cosine of 0 drops it.
    const float cosine = std::isnormal(d) ? glm::dot(v / d, u) : 0.0f;
    if (cosine < 0.5f) continue;
    // Straight ahead at 200 px scores 200; at 100 px with a cosine of 0.6 it scores 260, so the
    // farther one wins.
    const float score = d * (1.0f + 4.0f * (1.0f - cosine));
    if (score < best_score) {
      best_score = score;
      best = c.id;
    }
  }
  return best;
}

}  // namespace orv::touch
