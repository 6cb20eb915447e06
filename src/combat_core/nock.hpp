#pragma once
// A pending shot: the actors, the attack pacing and the skill casts queue one on an entity of its
// own; the combat module's arrow systems loose it as a flying arrow when the shooter's draw is done.
#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace orv::combat {

// One worn slot of the shooter's gear at the moment of the shot (chooses the arrow's model).
struct ShotSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t spare = 0;
  std::uint8_t state = 2;  // 2: empty
  bool present() const { return state != 2; }
  bool is(std::uint8_t g, std::uint16_t i) const { return present() && group == g && index == i; }
  friend bool operator==(const ShotSlot&, const ShotSlot&) = default;
};

// 0 right hand, 1 left hand, ..., 8 pet or mount.
using ShotGear = std::array<ShotSlot, 9>;

struct Nock {
  bool started = false;            // false until the arrow system first sees it
  float start_time = 0.0f;         // game-clock seconds when first seen
  std::uint64_t start_action = 0;  // the shooter's action when first seen
  bool aimed = false;              // flies along `direction` instead of at `target`
  glm::vec2 direction{0.0f, -1.0f};  // map ground plane (x, y)
  engine::Entity target = engine::Entity::null();
  engine::Entity shooter = engine::Entity::null();
  ShotGear gear{};
  std::uint16_t skill = 0;  // 0: a plain attack
};

}  // namespace orv::combat
