/*
 * Runs the ribbon list forward once for each tick that is due. Within a tick a ribbon ages, its
 * kind moves the head, and the common tail fades it, emits its sprites and stores the new point.
 * Whatever it emits gathers in a TickOut and enters the scene after the loop, so the list is not
 * added to while it is being walked.
 */
#include "effects/ribbon_update.hpp"

#include "effects/records.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/world.hpp"
#include "world/terrain_map.hpp"

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

constexpr std::string_view kExplosion = "Effect/Explotion01.OZJ";

// What a tick collects while the ribbons run; emptied into the scene at its end.
struct TickOut {
  std::vector<Sprite> sprites;
  std::vector<GroundLightRec> lights;
  std::vector<Joint> joints;
};

// The kind's rule; returns the tail point it made this tick, if any.
// Least form: Straight and Driven move as they should; every other kind keeps its head still and
// only ages and dies until its rule arrives.
std::optional<TailPoint> run_kind(Joint& j) {
  switch (j.kind) {
    case JointKind::Straight:
      j.head += j.direction * j.speed;
      return standard_tail_point(j.head, j.direction, j.width);
    case JointKind::Driven:
    default:
      return std::nullopt;
  }
}

void common_tail(Joint& j, std::optional<TailPoint> point, TickOut& out) {
  const std::int32_t life = j.life;
  j.speed += j.acceleration;
  const bool fading = j.fade && life < j.fade_start;
  if (fading) j.colour /= j.fade_divisor;
  if (j.head_mode != 2) {
    float size = j.head_size.value_or(0.0f);
    // Mode 1 swells the head over the last 20 ticks: at life 10 it adds 10 / 5 = 2 to the size.
    if (j.head_mode == 1) size += static_cast<float>(std::max(20 - life, 0)) / 5.0f;
    // The head colour stays unfaded in the ribbon, so its whole fade is worked out afresh here.
    // With divisor 2, fade start 10 and life 7 the factor is 2^-3 = 1/8, the same as the three
    // divisions the body colour has had by then.
    const float a = j.fade ? std::pow(j.fade_divisor, -static_cast<float>(std::max(j.fade_start - life, 0))) : 1.0f;
    out.sprites.push_back(one_tick_sprite(j.anchor, j.head_texture, j.head, size, j.head_colour.value_or(glm::vec3(0.0f)) * a));
  }
  if (point) {
    // The newest point is at the front, so trimming at the back drops the oldest. A ribbon with
    // max_points 0 ends up empty again, which is why the middle sprite checks for that.
    j.tail.push_front(*point);
    while (j.tail.size() > j.max_points) j.tail.pop_back();
  }
  if (j.mid_sprite != 0 && !j.tail.empty()) {
    const glm::vec3 mid = j.tail[j.tail.size() / 2].position;
    // The middle sprite darkens with height: nothing is taken off up to z 50, and 0.5 from each
    // channel at z 100.
    const float k = std::max((mid.z - 50.0f) * 0.01f, 0.0f);
    out.sprites.push_back(one_tick_sprite(j.anchor, j.texture, mid, 0.7f, glm::max(j.colour - k, glm::vec3(0.0f))));
  }
}

}  // namespace

Sprite one_tick_sprite(const Anchor& anchor, std::string_view texture, glm::vec3 point, float size,
                       glm::vec3 colour) {
  Sprite s;
  s.anchor = anchor;
  s.texture = texture;
  s.life = 1;
  s.pos = point;
  s.size = size;
  s.colour = colour;
  return s;
}

void step_ribbons(Scene& scene, std::uint32_t tick, std::span<const float> /*heights: the crawling kinds*/) {
  scene.current_tick = tick;
  scene.joint_heads.clear();
  TickOut out;
  for (Joint& j : scene.joints) {
    j.age += 1;
    j.life -= 1;
    common_tail(j, run_kind(j), out);
  }
  // A ribbon whose life has run out stays until it has been drawn, so even a very short one is
  // seen.
  std::erase_if(scene.joints, [](const Joint& j) { return j.life < 0 && j.drawn; });
  for (GroundLightRec& light : out.lights) {
    light.tick = tick;
    scene.ground_lights.push_back(light);
  }
  for (Sprite& s : out.sprites) {
    if (s.texture == kExplosion) {
      scene.blast_points.push_back(s.pos);
    } else {
      push_sprite(scene, std::move(s));
    }
  }
  for (Joint& j : out.joints) {
    j.tail.clear();
    j.age = 0;
    j.drawn = false;
    push_joint(scene, std::move(j));
  }
}

void update_ribbons(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const std::span<const float> heights = map ? std::span<const float>(map->terrain.heights) : std::span<const float>();
  Scene& scene = world.resource_mut<Scene>();
  const std::uint32_t n = clock->ticks_due;
  // Ticks are numbered so that the last one matches the clock: tick_count 100 with 3 due runs 98,
  // 99 and 100.
  for (std::uint32_t k = 1; k <= n; ++k) step_ribbons(scene, clock->tick_count - n + k, heights);
}

}  // namespace orv::effects
