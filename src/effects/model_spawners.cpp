/*
 * Forms the model-spawning surface that effect code calls. The void functions have empty bodies,
 * so a call leaves the world unchanged, while spawn_rotated_model queues an effect and returns its
 * entity.
 */
#include "effects/model_spawners.hpp"

namespace orv::effects {

// Filled in with the model spawners.
void spawn_ice_shard(FxContext&, glm::vec3, glm::vec3, float) {}
void spawn_stone_ring(FxContext&, glm::vec3) {}
void spawn_stone_burst(FxContext&, glm::vec3) {}
void spawn_item_model_burst(FxContext&, glm::vec3, glm::vec3, std::optional<ItemRef>) {}
void spawn_ground_flare(FxContext&, float, float, glm::vec3) {}
void spawn_falling_blast(FxContext&, float, float) {}
void spawn_staff_ring(FxContext&, glm::vec3, glm::vec3) {}
void spawn_piercing_twist(FxContext&, glm::vec3, glm::vec3) {}
engine::Entity spawn_rotated_model(FxContext& ctx, std::string_view, glm::vec3 point, std::uint8_t, const KindPart& part,
                                   std::int32_t life, float, float) {
  // The kind part, lifetime and point reach the queue; direction, owner and model go in empty.
  return queue_fx_spawn(ctx, part, life, point, {}, std::nullopt, std::nullopt);
}
void scroll_effect_model_texture(engine::World&, engine::Entity, float) {}

}  // namespace orv::effects
