/*
 * Chooses the actor an attack goes for, either by distance from the hero in the world or by the
 * direction of a flick on screen. Both searches filter candidates through target_eligible, so one
 * TargetRules value governs them alike. No state is kept between calls; a lock reaches this code
 * only as an argument.
 */
#include "touch_core/target_choice.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::touch {

bool target_eligible(const TargetCandidate& c, const TargetRules& rules) {
  if (c.dead) return false;
  // Only players are settled here; a monster goes on to the tests below, so a named opponent
  // doesn't by itself rule monsters out.
  if (rules.opponent && c.player) return c.id == *rules.opponent;
  if (rules.players_mode) return c.player;
  return c.monster && (!c.summoned || c.number == 700 || c.number == 701);
}

std::optional<std::uint16_t> pick_target(std::span<const TargetCandidate> candidates, std::optional<glm::vec3> hero,
                                         const TargetRules& rules, std::optional<std::uint16_t> given) {
  if (given) return given;
  if (!hero) return std::nullopt;
  if (rules.opponent && std::ranges::any_of(candidates, [&](const TargetCandidate& c) {
        return c.id == *rules.opponent && c.on_screen && target_eligible(c, rules);
      }))
    return rules.opponent;
  std::optional<std::uint16_t> best;
  float best_d = std::numeric_limits<float>::max();
  for (const TargetCandidate& c : candidates) {
    if (!c.on_screen || !target_eligible(c, rules)) continue;
    const glm::vec3 v = c.world - *hero;
    const float d = glm::dot(v, v);
    if (d < best_d) {
      best_d = d;
      best = c.id;
    }
  }
  return best;
}

std::optional<std::uint16_t> flick_target(std::span<const TargetCandidate> candidates, std::span<const glm::vec2> screen,
                                          glm::vec2 hero_screen, glm::vec2 flick, const TargetRules& rules) {
  const float len = glm::length(flick);
  // A zero, NaN or infinite length gives no direction to divide by.
  if (!std::isnormal(len)) return std::nullopt;
  const glm::vec2 u = flick / len;
  std::optional<std::uint16_t> best;
  float best_score = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < candidates.size() && i < screen.size(); ++i) {
    const TargetCandidate& c = candidates[i];
    if (!c.on_screen || c.trap || !target_eligible(c, rules)) continue;
    const glm::vec2 v = screen[i] - hero_screen;
    const float d = glm::length(v);
    const float cosine = std::isnormal(d) ? glm::dot(v / d, u) : 0.0f;
    if (cosine < 0.5f) continue;
    // At 200 straight ahead the score is 200; at 100 but 60 degrees off it is 100 * (1 + 4 * 0.5)
    // = 300, so the farther one wins.
    const float score = d * (1.0f + 4.0f * (1.0f - cosine));
    if (score < best_score) {
      best_score = score;
      best = c.id;
    }
  }
  return best;
}

TargetRules screen_rules(const TargetRules& rules, std::optional<std::uint16_t> lock) {
  return {rules.players_mode, lock ? lock : rules.opponent};
}

}  // namespace orv::touch
