#include "touch/target_choice.hpp"

#include <glm/geometric.hpp>

#include <limits>

namespace orv::touch {

bool target_eligible(const TargetCandidate& c, bool players_mode, bool siege_war_on) {
  if (c.id == 512 || c.dead) return false;
  if (players_mode) return c.player;
  if (c.player) return false;
  if (c.summoned && c.monster != 700 && c.monster != 701) return false;
  if ((c.monster >= 100 && c.monster <= 110) || c.monster == 204) return false;
  return c.monster != 216 || siege_war_on;
}

std::optional<std::uint16_t> nearest_target(std::span<const TargetCandidate> candidates, glm::vec3 hero,
                                            bool players_mode, bool siege_war_on) {
  std::optional<std::uint16_t> best;
  float best_d = std::numeric_limits<float>::max();
  for (const TargetCandidate& c : candidates) {
    if (!c.on_screen || !target_eligible(c, players_mode, siege_war_on)) continue;
    const glm::vec3 v = c.world - hero;
    const float d = glm::dot(v, v);
    if (d < best_d) {
      best_d = d;
      best = c.id;
    }
  }
  return best;
}

}  // namespace orv::touch
