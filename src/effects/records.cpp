/*
 * Gives the record helpers a least form: the spawners and the head mover do nothing, the direction
 * comes back unchanged, and the puff and tail point carry just the values copied in here.
 */
#include "effects/records.hpp"

namespace orv::effects {

// Filled in with the record helpers.
void spawn_pulse_flare(FxContext&, glm::vec3) {}
void spawn_explosion(FxContext&, glm::vec3) {}
void spawn_spark_burst(FxContext&, glm::vec3, glm::vec3) {}
void spawn_energy_sparks(FxContext&, glm::vec3, glm::vec3) {}
glm::vec3 spark_direction(glm::vec3 axis) { return axis; }
Sprite make_smoke_puff(glm::vec3 point, glm::vec3 colour) {
  Sprite s;
  s.pos = point;
  s.colour = colour;
  return s;
}
void move_joint_head(std::vector<Joint>&, std::uint32_t, glm::vec3) {}
TailPoint standard_tail_point(glm::vec3 position, glm::vec3, float) { return {position, {}, {}}; }

}  // namespace orv::effects
