#pragma once
// Which actor a touch attack goes for.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::touch {

struct TargetCandidate {
  std::uint16_t id = 0;
  glm::vec3 world{0.0f};
  bool player = false;  // a player rather than a monster
  std::uint16_t monster = 0;  // the monster's number
  bool dead = false;
  bool summoned = false;
  bool on_screen = false;
};

// Monsters only unless players mode is on (then players only); never the hero's own number, the
// dead, summons (but for numbers 700 and 701), the town monsters 100..110 and 204, and 216 outside
// the siege war.
bool target_eligible(const TargetCandidate& c, bool players_mode, bool crown_open);

// The eligible on-screen candidate nearest to the hero (the first found keeps a tie).
std::optional<std::uint16_t> nearest_target(std::span<const TargetCandidate> candidates, glm::vec3 hero,
                                            bool players_mode, bool crown_open);

// The eligible candidate a flick from the hero's screen point toward `flick` points at: within 60
// degrees, the smallest distance × (1 + 4 × (1 − cos)) on screen. `screen` holds each candidate's
// screen point.
std::optional<std::uint16_t> flick_target(std::span<const TargetCandidate> candidates, std::span<const glm::vec2> screen,
                                          glm::vec2 hero_screen, glm::vec2 flick, bool players_mode, bool crown_open);

}  // namespace orv::touch
