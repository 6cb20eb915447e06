/*
 * Answers each request for an effect model with an empty optional. Callers that hand the result on
 * to a queued effect therefore queue that effect with no model entity, so they must accept an
 * empty answer.
 */
#include "effects/models.hpp"

namespace orv::effects {

// Filled in with the model spawners.
std::optional<engine::Entity> spawn_effect_model(FxContext&, std::string_view, const engine::Transform&, const ModelLook&) {
  return std::nullopt;
}
std::optional<engine::Entity> spawn_effect_model_animated(FxContext&, std::string_view, const engine::Transform&,
                                                          std::uint8_t, std::uint8_t, float, float, glm::vec3,
                                                          std::uint8_t) {
  return std::nullopt;
}
std::optional<engine::Entity> spawn_item_model_effect(FxContext&, const ItemRef&, const engine::Transform&, float) {
  return std::nullopt;
}

}  // namespace orv::effects
