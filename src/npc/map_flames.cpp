/*
 * Collects the fire spots, then turns elapsed time into fixed steps and rolls once per near source
 * in each. The unused fraction of a step and the random state persist between runs.
 */
#include "npc/map_flames.hpp"

#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "player_core/hero_control.hpp"
#include "world/objects/fire_markers.hpp"

#include <cmath>
#include <vector>

namespace orv::npc {

void spark_map_flames(engine::World& world) {
  struct Sparks {
    float ticks = 0.0f;
    std::uint32_t random = 0;
  };
  Sparks& s = world.local<Sparks>();
  struct Source {
    glm::vec3 at;
    float angle;
  };
  std::vector<Source> sources;
  for (auto [e, spot, place] : world.query<const fire::FlameSpot, const engine::Transform>())
    sources.push_back({place.translation, spot.angle});
  if (sources.empty()) return;
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return;
  const glm::vec3 at = std::get<1>(*hero).translation;
  // Zero marks a fresh state, and xorshift would stay at zero forever.
  if (s.random == 0) s.random = kFlameSeed;
  const auto* time = world.get_resource<engine::Time>();
  s.ticks += (time ? time->delta_secs : 0.0f) * 25.0f;
  // A frame of 0.1 s adds 2.5 ticks: two rounds run and 0.5 is carried over.
  while (s.ticks >= 1.0f) {
    s.ticks -= 1.0f;
    for (const Source& source : sources) {
      if (std::hypot(source.at.x - at.x, source.at.y - at.y) >= kFlameReach) continue;
      s.random = effects::xorshift32(s.random);
      const float u = static_cast<float>(s.random % 10000) / 10000.0f;
      // Remainders 0 to 156 pass.
      if (u < 1.0f / 64.0f) world.write(effects::MapFlame{source.at, source.angle});
    }
  }
}

}  // namespace orv::npc
