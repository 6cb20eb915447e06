// Least form until arrows in flight are connected: the shot is noted in the debug log only.
#include "actors/actor_seams.hpp"
#include "engine/log/log.hpp"

namespace orv::actors {

void shoot_arrow(engine::World&, engine::Entity shooter, engine::Entity target, const ActorLook&, std::uint16_t skill) {
  ORV_LOG(debug, "orv_client::actors", "actors: arrow from {} at {} (skill {})", shooter.index, target.index, skill);
}

void loose_arrows(engine::World&, engine::Entity shooter, glm::vec3, std::span<const float> headings) {
  ORV_LOG(debug, "orv_client::actors", "actors: {} arrows from {}", headings.size(), shooter.index);
}

void spawn_arrow_volley(engine::World&, engine::Entity shooter, glm::vec3) {
  ORV_LOG(debug, "orv_client::actors", "actors: a volley from {}", shooter.index);
}

void persona_spirits(engine::World&, engine::Entity) {}

}  // namespace orv::actors
