#pragma once
// The mount model a character rides, found among the models near it.
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::actors {
struct Actor;
}
namespace orv::player {
struct Player;
}

namespace orv::effects {

// A model that may be the ridden mount: its entity and transform, its visibility byte (1: hidden)
// and the model number its animated model carries.
struct MountCandidate {
  engine::Entity entity{};
  engine::Transform transform;
  std::uint8_t visibility = 0;
  std::uint32_t model_number = 0;
};
struct MountFound {
  engine::Transform transform;
  engine::Entity entity{};
  std::uint8_t variant = 0;
  friend bool operator==(const MountFound&, const MountFound&) = default;
};
// The mount a character rides (its pet slot holds item 13/37): the first candidate, not hidden,
// of model number 58, less than 50 units away in x and y. The hero's slot comes from `hero`,
// another character's from its look.
std::optional<MountFound> find_mount_model(const player::Player* hero, const actors::Actor* actor, glm::vec3 at,
                                           std::span<const MountCandidate> candidates);

}  // namespace orv::effects
