// Thunder in the clouds under the sky map: each effect tick a 2 % chance of a dim flash on the
// ground under the hero, and with a fifth of the flashes a pair of bolts 300 units below the hero.
#include "effects/events/event_effects.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <array>
#include <cmath>

namespace orv::effects {
namespace {

constexpr std::uint16_t kVelisseMap = 10;
constexpr float kThunderDepth = 300.0f;

// Where a bolt pair crosses the sky, relative to the hero.
struct ThunderPreset {
  glm::vec2 centre;   // offset of the pair's centre before the -45 degree turn
  float turn;         // degrees the half-span is turned by
  bool other_side;    // the centre lies on the far side of the hero
  glm::vec2 half_span;
};

constexpr std::array<ThunderPreset, 4> kThunderPresets{{
    {{-400.0f, -1000.0f}, 240.0f, false, {-200.0f, -1000.0f}},
    {{-300.0f, -400.0f}, 210.0f, true, {-500.0f, -1000.0f}},
    {{-200.0f, -400.0f}, 235.0f, false, {-1000.0f, -1500.0f}},
    {{-200.0f, 400.0f}, 200.0f, false, {-600.0f, -1200.0f}},
}};

void push_thunder_bolt(Scene& scene, const ThunderEnds& ends, glm::vec3 direction) {
  const float w = std::floor(10.0f * fx_rand_unit() + 40.0f);
  const float step = 20.0f * fx_rand_unit() + 80.0f;
  Joint j = joint_of(JointKind::Bolt, "Effect/JointThunder01.OZJ", "Effect/flare01.OZJ", 50, w, glm::vec3(1.0f), 20,
                     ends.from, direction, step);
  // Target, jitter, max turn and the impact flag (off: no impact light).
  j.params = {ends.to.x, ends.to.y, ends.to.z, 700.0f / w, 60.0f, 0.0f};
  j.fade = true;
  j.fade_start = 15;
  j.fade_divisor = 1.3f;
  j.scroll = 1;
  push_joint(scene, std::move(j));
}

}  // namespace

ThunderEnds velisse_thunder_ends(std::uint32_t row, glm::vec3 hero) {
  const ThunderPreset& p = kThunderPresets[row % kThunderPresets.size()];
  const float r = 0.70710678f;
  const glm::vec2 a{r * (p.centre.x + p.centre.y), r * (p.centre.y - p.centre.x)};
  const glm::vec2 c = p.other_side ? glm::vec2(hero.x, hero.y) - a : glm::vec2(hero.x, hero.y) + a;
  const float t = glm::radians(p.turn);
  const glm::vec2 b{p.half_span.x * std::cos(t) - p.half_span.y * std::sin(t),
                    p.half_span.x * std::sin(t) + p.half_span.y * std::cos(t)};
  const float z = hero.z - kThunderDepth;
  return {{c.x, c.y, hero.z}, {c.x + b.x, c.y + b.y, z}, {c.x - b.x, c.y - b.y, z}};
}

void velisse_thunder_tick(Scene& scene, glm::vec3 hero) {
  if (!(fx_rand_unit() < 0.02f)) return;
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float h = 0.05f * std::floor(4.0f * u2 + 4.0f);
  push_ground_light(scene, hero.x + 300.0f * u3 - 150.0f, hero.y, {0.3f * h, 0.3f * h, 0.081f * h}, 2.0f);

  if (!(fx_rand_unit() < 0.2f)) return;
  const auto row = static_cast<std::uint32_t>(std::floor(4.0f * fx_rand_unit())) % 4u;
  const ThunderEnds ends = velisse_thunder_ends(row, hero);
  const glm::vec3 direction = unit_or(ends.to - ends.from, {1.0f, 0.0f, 0.0f});
  push_thunder_bolt(scene, ends, direction);
  push_thunder_bolt(scene, ends, direction);
  ORV_LOG(info, kLog, "effects: Velisse thunder at {} to {}", vec_text(ends.from), vec_text(ends.to));
}

void strike_velisse_thunder(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const Clock* clock = world.get_resource<Clock>();
  if (map == nullptr || clock == nullptr || map->record.map != kVelisseMap || clock->ticks_due == 0) return;
  if (!world.has_resource<Scene>()) return;
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return;
  const glm::vec3 at = std::get<1>(*hero).translation;
  const std::uint32_t ticks = clock->ticks_due;
  Scene& scene = world.resource_mut<Scene>();
  for (std::uint32_t i = 0; i < ticks; ++i) velisse_thunder_tick(scene, at);
}

}  // namespace orv::effects
