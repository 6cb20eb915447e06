// Least form until arrows in flight are connected: the shots are noted in the debug log only; a
// volley's headings come from the bow's own fan.
#include "actors/actor_messages.hpp"
#include "actors/actor_seams.hpp"
#include "actors/character_rebuild.hpp"
#include "engine/log/log.hpp"

#include <vector>

namespace orv::actors {

void shoot_arrow(engine::World&, engine::Entity shooter, engine::Entity target, const GearLook&, std::uint16_t skill) {
  ORV_LOG(debug, "orv_client::actors", "actors: arrow from {} at {} (skill {})", shooter.index, target.index, skill);
}

void loose_arrows(engine::World&, engine::Entity shooter, glm::vec3, std::span<const float> headings) {
  ORV_LOG(debug, "orv_client::actors", "actors: {} arrows from {}", headings.size(), shooter.index);
}

void spawn_arrow_volley(engine::World& world, engine::Entity shooter, const GearLook& gear, glm::vec3 from,
                        glm::vec3 toward) {
  std::vector<float> headings;
  for (const glm::vec2 d : volley_directions(gear, from, toward)) headings.push_back(heading_toward(d.x, d.y));
  loose_arrows(world, shooter, from, headings);
}

void persona_spirits(engine::World&, engine::Entity) {}

}  // namespace orv::actors
