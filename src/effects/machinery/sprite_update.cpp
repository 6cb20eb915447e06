/*
 * For each tick due, every sprite is advanced in list order and the finished ones are then erased.
 * Within a step, position is settled first, then velocity, colour and rise for the next tick, and
 * size last. Optional features draw random numbers only when enabled, so list order and sprite
 * settings both affect the shared random sequence.
 */
#include "effects/machinery/sprite_update.hpp"

#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::effects {
namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

void step_sprite(Sprite& s, std::span<const float> heights) {
  const std::int32_t life_before = s.life;
  const std::uint32_t age_before = s.age;
  s.age += 1;
  s.life -= 1;

  glm::vec3 push(0.0f);
  // Each axis gets a push from -j to j: with j = 2, a draw of 0.25 gives -1. The push also enters
  // the velocity below, so jitter builds up over ticks.
  if (s.jitter > 0.0f) {
    const float j = s.jitter;
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    push = glm::vec3(2 * j * u1 - j, 2 * j * u2 - j, 2 * j * u3 - j);
  }
  s.pos += s.velocity + push;
  float z = s.pos.z;  // written back with the rise
  if (s.spin_jitter > 0.0f) s.angle += std::floor(fx_rand_unit() * s.spin_jitter);
  if (s.wobble) {
    const float a = s.wobble->spread;
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    s.pos.x += s.size * (2 * a * u1 - a);
    s.pos.y += s.size * (2 * a * u2 - a);
    z += std::floor(20 * u3 + 10) * s.wobble->lift * s.size;
  }
  if (s.swirl) {
    const float p = static_cast<float>(s.life) + *s.swirl;
    // Adds the difference between this tick's and the last tick's point on a circle of radius 40.
    // No centre needs storing, and a full turn takes about 63 ticks.
    s.pos.x += 40.0f * (std::sin(0.1f * p) - std::sin(0.1f * (p + 1)));
    s.pos.y += 40.0f * (std::cos(0.1f * (p + 1)) - std::cos(0.1f * p));
  }
  s.velocity = (s.velocity + push + s.drift) * s.damping;
  s.colour *= s.dim;

  const float rise = s.float_up ? (s.age < 151 ? 1.0f : -0.5f) : s.rise;
  z += rise;
  s.pos.z = z;
  s.rise = rise + s.rise_accel;
  // Only world-anchored sprites qualify, as the height grid is looked up by world x and y.
  if (s.bounce && s.anchor.tag == Anchor::Tag::World) {
    const float ground = ground_height_at(heights, s.pos.x, s.pos.y);
    if (ground > s.pos.z) {
      s.pos.z = ground;
      // A rise of -10 with acceleration -1 becomes 6.6 upward. The bounce costs five ticks of life
      // instead of the usual one.
      s.rise = -0.6f * (rise + s.rise_accel);
      s.life = life_before - 5;
    }
  }
  s.size = s.size * s.size_mul + s.grow;
  s.angle += s.spin;
  if (s.size_mode == 1) {
    const float life = static_cast<float>(s.life);
    s.size = 3.0f * std::sin(life * 10.0f * kDegree) + 2.0f;
    s.colour = glm::vec3(life / 5.0f);
  } else if (s.size_mode == 2) {
    // The angle reaches its 90 degree cap at age 6 (3 * 5 * 6), where size peaks at 4.5.
    const float a = std::min(3.0f * static_cast<float>(age_before) * static_cast<float>(s.age), 90.0f);
    s.size = 3.0f * std::sin(a * kDegree) + 1.5f;
    if (s.age >= 11) s.colour *= 0.5f;
  }
  // Comes last, so a pulse overrides growth and size modes.
  if (s.pulse) s.size = s.pulse->amplitude * std::sin(static_cast<float>(s.life) * 10.0f * kDegree) + s.pulse->base;
}

// The negated comparison also catches a NaN size.
bool finished(const Sprite& s) { return s.drawn && (s.life <= 0 || !(s.size > 0.0f)); }

}  // namespace

float ground_height_at(std::span<const float> heights, float x, float y) {
  return terrain::grid_height_bilinear(heights, x, y);
}

void step_sprites(std::vector<Sprite>& sprites, std::span<const float> heights) {
  for (Sprite& s : sprites) step_sprite(s, heights);
  std::erase_if(sprites, finished);
}

void update_sprites(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const std::span<const float> heights = map ? std::span<const float>(map->terrain.heights) : std::span<const float>();
  Scene& scene = world.resource_mut<Scene>();
  // Drawn flags do not change between these ticks, so an undrawn finished sprite survives them
  // all.
  for (std::uint32_t k = 0; k < clock->ticks_due; ++k) step_sprites(scene.sprites, heights);
}

}  // namespace orv::effects
