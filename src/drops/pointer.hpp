#pragma once
// What lies under the pointer: the slab test of a ray against a box, and the actor the pointer
// is on (the hero's click handling uses it too). Rays are in the map frame: ground x, ground y,
// height.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::actors {
struct Actor;
}

namespace orv::drops {

struct MapRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// Hit when the largest entry distance is at most the smallest exit and that exit is not behind
// the ray's origin.
bool ray_hits_box(const MapRay& ray, glm::vec3 min, glm::vec3 max);

struct ActorAt {
  engine::Entity entity;
  const actors::Actor* actor = nullptr;
  glm::vec3 position{0.0f};  // map frame
};

// The actor whose box the ray hits nearest its origin (lower network index on a tie); dying,
// quiet and trap-class actors never count.
std::optional<engine::Entity> actor_under_pointer(const MapRay& ray, std::span<const ActorAt> actors, bool siege_war_on);

}  // namespace orv::drops
