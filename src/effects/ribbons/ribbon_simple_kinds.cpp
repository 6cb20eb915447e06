// The simple ribbon kinds: heads that fly, home, dive, rise, circle, weave, slide or crawl, each
// leaving a standard point behind (or, for the beam, laying its whole body at once).
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/ribbons/ribbon_tick.hpp"
#include "effects/ribbons/ribbon_update.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

constexpr glm::vec3 kRibbonUp{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kAboveTarget{0.0f, 0.0f, 120.0f};

glm::vec3 simple_param3(const Joint& j, std::size_t at) { return {j.params[at], j.params[at + 1], j.params[at + 2]}; }

TailPoint simple_point(const Joint& j) { return standard_tail_point(j.head, j.direction, j.width); }

}  // namespace

// Moves nothing and leaves no point, so the head stays wherever other code puts it.
std::optional<TailPoint> ribbon_driven(Joint&, std::int32_t, RibbonTick&) { return std::nullopt; }

std::optional<TailPoint> ribbon_straight(Joint& j, std::int32_t, RibbonTick&) {
  j.head += j.direction * j.speed;
  return simple_point(j);
}

std::optional<TailPoint> ribbon_homing(Joint& j, std::int32_t life, RibbonTick& t) {
  const float a = j.params[0];
  const glm::vec3 base = simple_param3(j, 1);
  const auto at = t.position_of(j.target);
  // Without a target position the goal is the head itself, so there is no offset left to steer by.
  const glm::vec3 goal = at ? *at + kAboveTarget : j.head;
  // Steering ends when life reaches 0; from then on the ribbon flies straight along its last
  // direction.
  if (life > 0) j.direction = ribbon_turn_toward(j.direction, goal - j.head, 10.0f);
  j.speed += a;
  j.head += j.direction * j.speed;
  // Negative while more than 12 ticks are left: the draw clamps it, so it shows late.
  j.colour = base * std::min(static_cast<float>(12 - life) * 0.1f, 1.0f);
  return simple_point(j);
}

std::optional<TailPoint> ribbon_homing_point(Joint& j, std::int32_t life, RibbonTick&) {
  const glm::vec3 goal = simple_param3(j, 0);
  // Params hold the goal (0 to 2), the turn limit (3) and the life at which steering ends (4).
  // With 15 there, the ribbon still turns at life 16 and flies straight from 15 on.
  if (static_cast<float>(life) > j.params[4]) j.direction = ribbon_turn_toward(j.direction, goal - j.head, j.params[3]);
  j.head += j.direction * j.speed;
  return simple_point(j);
}

std::optional<TailPoint> ribbon_dive(Joint& j, std::int32_t life, RibbonTick& t) {
  const float jitter = j.params[3];
  glm::vec3 goal = simple_param3(j, 0);
  // If the target has no position, the 120 taken off and added back cancel out and the goal
  // becomes the present head. The strike test below then measures just this tick's own move.
  if (j.target) goal = t.position_of(j.target).value_or(j.head - kAboveTarget) + kAboveTarget;
  // While life is above 99 the ribbon only rises, without steering. The sideways drift comes in
  // whole multiples of jitter and takes its sign: a draw of 0.7 with jitter -1 moves it by -3.
  if (life > 99) {
    if (jitter == 0.0f) {
      j.head.z += 5.0f;
    } else {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      j.head.x += std::floor(5.0f * u1) * jitter;
      j.head.y += std::floor(5.0f * u2) * jitter;
      j.head.z += 6.0f;
    }
    return simple_point(j);
  }
  // Speed also serves as the turn limit below, so the dive steers harder as it gets faster.
  // Without jitter, speed 10 goes 15, 20, 25, 30 and stays there.
  j.speed = jitter != 0.0f ? std::min(j.speed + 7.0f, 40.0f) : std::min(j.speed + 5.0f, 30.0f);
  j.direction = ribbon_turn_toward(j.direction, goal - j.head, j.speed);
  j.head += j.direction * j.speed;
  // It strikes once: a ribbon past its end (life below 0) still near the target would otherwise
  // set its life back to 0 every tick and never go.
  if (life >= 0 && glm::length(j.head - goal) <= 35.0f) {
    j.life = 0;
    t.light(goal.x, goal.y, {0.5f, 1.0f, 0.8f}, 3.0f);
    t.sound("Sound/pEnergy.wav", goal);
  }
  return simple_point(j);
}

std::optional<TailPoint> ribbon_column(Joint& j, std::int32_t life, RibbonTick&) {
  // The column waits without leaving points until life has come down to params[0].
  if (static_cast<float>(life) > j.params[0]) return std::nullopt;
  j.head.z += j.speed;
  j.speed += 5.0f;
  // The sides are fixed to the x and y axes because the column only climbs; its direction plays no
  // part.
  return TailPoint{j.head, {0.5f * j.width, 0.0f, 0.0f}, {0.0f, -0.5f * j.width, 0.0f}};
}

std::optional<TailPoint> ribbon_beam(Joint& j, std::int32_t, RibbonTick&) {
  // An empty tail marks the first run, which lays the whole body with the head's point at the
  // front. Later runs slide all the points together: from speed 10 by 10, 8, 6, 4 and 2, and then
  // the beam stands still.
  if (j.tail.empty()) {
    const float spacing = j.params[0];
    for (std::uint64_t i = 0; i < j.max_points; ++i) {
      j.tail.push_back(standard_tail_point(j.head + j.direction * spacing * static_cast<float>(i), j.direction, j.width));
    }
    return std::nullopt;
  }
  const glm::vec3 shift = j.direction * j.speed;
  for (TailPoint& p : j.tail) p.position += shift;
  j.speed = std::max(j.speed - 2.0f, 0.0f);
  return std::nullopt;
}

std::optional<TailPoint> ribbon_circling(Joint& j, std::int32_t life, RibbonTick&) {
  const glm::vec3 centre = simple_param3(j, 0);
  float& radius = j.params[3];
  const float growth = j.params[4];
  const float phase = j.params[5];
  const float turn = j.params[6];
  const float sign = j.params[7];
  const float rise = j.params[8];
  float& risen = j.params[9];
  // The angle comes from life rather than from a running sum. With phase 0, turn 1 and sign 1,
  // life 60 gives 6.0 radians and the next tick 5.9, so ten ticks make one radian.
  const float theta = sign * (phase + turn * static_cast<float>(life)) * 0.1f;
  // The position is built from the centre each tick, so `risen` has to carry the height gained so
  // far.
  const glm::vec3 next(centre.x + radius * std::cos(theta), centre.y - radius * std::sin(theta), centre.z + risen + rise);
  risen += rise;
  radius += growth;
  j.direction = ribbon_unit_or(next - j.head, kRibbonUp);
  j.head = next;
  j.width += j.params[10];
  if (j.head_mode != 2) j.head_size = j.head_size.value_or(0.0f) + j.params[11];
  return simple_point(j);
}

std::optional<TailPoint> ribbon_weave(Joint& j, std::int32_t life, RibbonTick&) {
  const glm::vec3 base = simple_param3(j, 0);
  float& swing = j.params[3];
  float& rise = j.params[4];
  float& risen = j.params[5];
  // The sway depends on life / 2.5, which makes one full swing about every 16 ticks.
  const glm::vec3 next(base.x + swing * std::sin(static_cast<float>(life) / 2.5f), base.y, base.z + risen + rise);
  risen += rise;
  // Swing and rise both shrink by 0.1 a tick, so a ribbon with rise 2 climbs for about 20 ticks
  // and then sinks.
  swing -= 0.1f;
  rise -= 0.1f;
  j.direction = ribbon_unit_or(next - j.head, kRibbonUp);
  j.head = next;
  return simple_point(j);
}

std::optional<TailPoint> ribbon_line(Joint& j, std::int32_t life, RibbonTick&) {
  // Slides from the point in params 0 to 2 to the one in params 3 to 5: life 20 or more is the
  // start, 15 is halfway, 10 or less is the end.
  const float f = std::clamp((static_cast<float>(life) - 10.0f) / 10.0f, 0.0f, 1.0f);
  const glm::vec3 next = simple_param3(j, 0) * f + simple_param3(j, 3) * (1.0f - f);
  // While the head stands at either end there is no movement to take a direction from, so the old
  // one is the fallback.
  j.direction = ribbon_unit_or(next - j.head, j.direction);
  j.head = next;
  j.width = static_cast<float>(std::max(life, 0)) * 3.0f;
  return simple_point(j);
}

std::optional<TailPoint> ribbon_firefly(Joint& j, std::int32_t life, RibbonTick& t) {
  if (const auto at = t.position_of(j.target)) {
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    // A new goal is drawn around the target every tick, so the path wanders instead of closing in
    // on one point.
    const glm::vec3 goal = *at + glm::vec3(149.0f * u1 - 70.0f, 149.0f * u2 - 70.0f, 50.0f);
    // Speed less 20 is both the turn limit and the step, so the speed cap of 50 means at most 30 a
    // tick.
    j.direction = ribbon_turn_toward(j.direction, goal - j.head, j.speed - 20.0f);
    // Near its target it burns out twice as fast.
    if (glm::length(goal - j.head) < 50.0f) j.life -= 1;
  }
  j.speed = std::min(j.speed + 1.0f, 50.0f);
  j.head += j.direction * (j.speed - 20.0f);
  if (life <= 9) j.colour /= 1.2f;
  // Integer division makes the size fall in steps: life 25 gives 6, life 19 gives 4, life 9 gives
  // 2.
  const float size = static_cast<float>(2 * (life / 10) + 2);
  t.sprites.push_back(ribbon_sparkle(j.anchor, kRibbonFlare, j.head, size, j.colour));
  t.sprites.push_back(ribbon_sparkle(j.anchor, kRibbonStar, j.head, size * 0.5f, j.colour));
  return simple_point(j);
}

std::optional<TailPoint> ribbon_crawler(Joint& j, std::int32_t, RibbonTick& t) {
  j.head += j.direction * j.speed;
  // The height is replaced, not added to, so the head follows the ground at 3 above it.
  j.head.z = t.ground(j.head.x, j.head.y) + 3.0f;
  j.speed += j.params[0];
  // The acceleration itself grows, so the crawler picks up speed faster each tick.
  j.params[0] += 0.5f;
  // The zero test must come first, since max_points is unsigned and 0 - 1 would wrap to a huge
  // limit. Points stop one short of the limit, so the oldest are kept while the head crawls on.
  if (j.max_points == 0 || j.tail.size() >= j.max_points - 1) return std::nullopt;
  return simple_point(j);
}

}  // namespace orv::effects
