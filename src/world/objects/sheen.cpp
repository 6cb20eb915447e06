// The shared surfaces the builder lays over map objects, in motion: the chrome's reflection drifts
// over a ten-second cycle, the fire layer slides one texture width a second, and the shore glaze
// breathes softly about its built brightness.
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/render/scene/material.hpp"
#include "world/material_changes.hpp"
#include "world/objects/object_entities.hpp"
#include "world/systems.hpp"

#include <cmath>

namespace orv::world {

void animate_sheen(engine::World& world) {
  const SheenMaterials* sheen = world.get_resource<SheenMaterials>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (sheen == nullptr || materials == nullptr) return;
  const double t = world.resource<engine::Time>().elapsed_secs_f64;
  const auto drift = static_cast<float>(std::fmod(t, 10.0) / 10.0);
  for (const MaterialHandle& h : sheen->chrome) set_texture_offset(*materials, h, {drift, 2.0f * drift});
  if (sheen->fire) set_texture_offset(*materials, *sheen->fire, {-static_cast<float>(std::fmod(t, 1.0)), 0.0f});
  if (sheen->glaze) {
    const auto v = static_cast<float>(0.3 + 0.1 * std::sin(2.0 * t));
    set_texture_and_colour(*materials, *sheen->glaze, std::nullopt, engine::Color::linear_rgba(v, v, v, 0.3f));
  }
}

}  // namespace orv::world
