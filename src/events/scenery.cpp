#include "events/scenery.hpp"

#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "events/event_frame.hpp"
#include "events/events.hpp"
#include "player_core/hero_control.hpp"

namespace orv::events {

void spark_over_keep(engine::World& world) {
  if (!is_keep_map(current_map_of(world))) return;
  const auto* clock = world.get_resource<effects::Clock>();
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!clock || !hero) return;
  const glm::vec3 at = std::get<1>(*hero).translation;
  for (std::uint32_t step = 0; step < clock->ticks_due; ++step) {
    if (effects::shared_rng_draw() >= 0.25f) continue;
    const float u1 = effects::shared_rng_draw(), u2 = effects::shared_rng_draw(), u3 = effects::shared_rng_draw();
    world.write(effects::Flare{{at.x + 900.0f * u1 - 300.0f, at.y + 900.0f * u2 - 300.0f, at.z + 250.0f + 50.0f * u3}});
  }
}

}  // namespace orv::events
