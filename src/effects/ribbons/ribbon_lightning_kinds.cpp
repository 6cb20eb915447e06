// The lightning ribbon kinds: a bolt laid once toward its target (flash, smoke and rare branches
// where it strikes), a flat ring that spits fire and short bolts, flickering bolts rebuilt every
// tick, and a burst that grows several points a tick. Each builds its own tail.
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/ribbons/ribbon_tick.hpp"
#include "effects/ribbons/ribbon_update.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

constexpr glm::vec3 kBoltUp{0.0f, 0.0f, 1.0f};

// Reads three neighbouring params as a vector; `at` is the index of the first, so at + 2 must
// still lie inside params.
glm::vec3 bolt_param3(const Joint& j, std::size_t at) { return {j.params[at], j.params[at + 1], j.params[at + 2]}; }

// A bolt from `from` toward `goal`, the kind every lightning spawn shares.
Joint bolt_of(glm::vec3 from, glm::vec3 goal, glm::vec3 direction, float width, float jitter, std::uint64_t max_points,
              glm::vec3 colour, std::int32_t life, float speed) {
  Joint b;
  b.kind = JointKind::Bolt;
  // ribbon_bolt reads these slots as goal (0 to 2), jitter (3), turn (4) and impact (5). Impact is
  // 0, so a bolt made here lays no light, flash or smoke and cannot branch again.
  b.params = {goal.x, goal.y, goal.z, jitter, 50.0f, 0.0f};
  b.texture = kRibbonThunder;
  b.head_texture = kRibbonFlare;
  b.max_points = max_points;
  b.head_mode = 2;
  b.width = width;
  b.colour = colour;
  b.life = life;
  b.head = from;
  b.direction = direction;
  b.speed = speed;
  b.scroll = 1;
  return b;
}

// A thin bolt forking off near where the parent struck.
Joint bolt_branch(const Joint& parent, glm::vec3 target) {
  const float w = 6.0f + 8.0f * fx_rand_unit();
  // Each draw has its own statement because C++ does not fix the order in which constructor
  // arguments are evaluated; drawing inside the call could swap the axes.
  const float qx = 100.0f * fx_rand_unit() - 50.0f;
  const float qy = 100.0f * fx_rand_unit() - 50.0f;
  const float qz = 120.0f * fx_rand_unit() - 60.0f;
  const glm::vec3 from = target + glm::vec3(qx, qy, qz);
  const glm::vec3 heading = ribbon_jitter(ribbon_unit_or(target - from, kBoltUp), 128.0f);
  // Jitter falls as width grows, so thinner branches are more ragged: width 8 gives 64, width 12.8
  // gives 40.
  Joint b = bolt_of(from, target, heading, w, 512.0f / w, 50, parent.colour, 2, 50.0f);
  b.anchor = parent.anchor;
  return b;
}

}  // namespace

std::optional<TailPoint> ribbon_bolt(Joint& j, std::int32_t, RibbonTick& t) {
  // A filled tail means the bolt has been laid already, so later ticks leave its shape alone.
  if (!j.tail.empty()) return std::nullopt;
  // Even with no points allowed one is stored, which keeps the tail from being empty and stops
  // this from running again.
  if (j.max_points == 0) {
    j.tail.push_front(standard_tail_point(j.head, j.direction, j.width));
    return std::nullopt;
  }
  const glm::vec3 target = bolt_param3(j, 0);
  const float jitter = j.params[3];
  const float turn = j.params[4];
  const bool impact = j.params[5] != 0.0f;
  const glm::vec3 light = bolt_param3(j, 6);
  const float step = j.speed;
  glm::vec3 pos = j.head;
  glm::vec3 d = j.direction;
  bool reached = false;
  TailPoints& built = j.tail;  // empty: the bolt is laid once
  for (std::uint64_t i = 0; i < j.max_points; ++i) {
    // The walk ends within one and a half steps of the target: with step 50, once less than 75 is
    // left. The test comes before each step, so a bolt that uses up its points on the last step
    // does not count as having reached, however near it ends.
    if (1.5f * step > glm::length(target - pos)) {
      reached = true;
      break;
    }
    d = ribbon_jitter(ribbon_turn_toward(d, target - pos, turn), jitter);
    built.push_front(standard_tail_point(pos, d, j.width));
    if (impact) t.light(pos.x, pos.y, (0.16f + 0.12f * fx_rand_unit()) * light, 2.0f);
    pos += d * step;
  }
  // Closes the bolt at the place where the walk stopped, which is near the target rather than on
  // it. This point comes on top of the loop's, so the tail can hold max_points + 1.
  built.push_front(standard_tail_point(pos, d, j.width));
  if (reached && impact) {
    t.sprites.push_back(ribbon_thunder_flash(j.anchor, pos));
    if (fx_rand_unit() < 0.125f) t.sprites.push_back(ribbon_smoke(j.anchor, pos));
    if (fx_rand_unit() < 0.03125f) t.joints.push_back(bolt_branch(j, target));
  }
  return std::nullopt;
}

// Lays the ring a few points per tick around the centre in params 0 to 2. The angle, in degrees,
// is kept in params[3] between ticks, so each tick goes on where the last one stopped.
std::optional<TailPoint> ribbon_ring(Joint& j, std::int32_t life, RibbonTick& t) {
  const glm::vec3 centre = bolt_param3(j, 0);
  float theta = j.params[3];
  const float radius = j.params[4];
  const float step = j.params[5];
  // At most eight points a tick: a ring of 36 points is complete in the fifth tick, after four
  // full rounds and a last one of four.
  for (int i = 0; i < 8 && j.tail.size() < j.max_points; ++i) {
    const float a = glm::radians(theta);
    const glm::vec3 r(std::sin(a), -std::cos(a), 0.0f);
    const glm::vec3 p(centre.x + radius * r.x, centre.y + radius * r.y, centre.z);
    const glm::vec3 old_head = j.head;
    j.head = p;
    // The width runs along the radius and the other side is zero, so the band lies flat in the
    // ring's plane.
    j.tail.push_front(TailPoint{p, 0.5f * j.width * r, glm::vec3(0.0f)});
    if (fx_rand_unit() < 0.5f) t.sprites.push_back(ribbon_fire(j.anchor, p));
    // The first point has no ring point before it to strike from; from the second on, old_head is
    // the previous ring point.
    if (j.tail.size() > 1) {
      const glm::vec3 heading = ribbon_unit_or(p - old_head, kBoltUp);
      const float w1 = 5.0f + 9.0f * fx_rand_unit();
      const float w2 = 4.0f + 7.0f * fx_rand_unit();
      for (const float w : {w1, w2}) {
        Joint b = bolt_of(old_head, p, heading, w, 30.0f, 10, {0.5f, 0.5f, 1.0f}, 5, 25.0f);
        b.anchor = j.anchor;
        t.joints.push_back(std::move(b));
      }
    }
    theta += step;
  }
  j.params[3] = theta;
  // Down to life 10 the grey follows life / 30, so life 30 gives 1 and life 10 gives 0.33. Below
  // that each tick divides the last value by 1.5: 0.22, 0.15 and so on.
  const float c = life >= 10 ? static_cast<float>(life) / 30.0f : j.colour.r / 1.5f;
  j.colour = glm::vec3(c);
  return std::nullopt;
}

// The head and params stay unchanged from tick to tick, so only the random wobble makes the bolt
// flicker. Params hold four vectors: end, step, body jitter and end jitter.
std::optional<TailPoint> ribbon_flicker(Joint& j, std::int32_t, RibbonTick&) {
  const glm::vec3 end = bolt_param3(j, 0);
  const glm::vec3 step = bolt_param3(j, 3);
  const glm::vec3 jitter = bolt_param3(j, 6);
  const glm::vec3 end_jitter = bolt_param3(j, 9);
  const glm::vec3 v = ribbon_unit_or(step, glm::vec3(0.0f, 0.0f, -1.0f));
  auto wobble = [](glm::vec3 k) {
    const float x = (2.0f * fx_rand_unit() - 1.0f) * k.x;
    const float y = (2.0f * fx_rand_unit() - 1.0f) * k.y;
    const float z = (2.0f * fx_rand_unit() - 1.0f) * k.z;
    return glm::vec3(x, y, z);
  };
  // Laid anew each tick in the ribbon's own buffer.
  TailPoints& built = j.tail;
  built.clear();
  glm::vec3 p = j.head;
  // Fewer than five points is not supported: such a bolt is only its approach and its end.
  const std::uint64_t body = j.max_points > 5 ? j.max_points - 5 : 0;
  for (std::uint64_t i = 0; i < body; ++i) {
    p += step + wobble(jitter);
    built.push_front(standard_tail_point(p, v, j.width));
  }
  // Each approach step covers a fifth of the remaining way, so four of them leave the last fifth
  // to the end point. With max_points 20 that makes 15 body points, 4 approach points and 1 end
  // point.
  const glm::vec3 approach = (end - p) * 0.2f;
  for (int i = 0; i < 4; ++i) {
    p += approach + wobble(end_jitter);
    built.push_front(standard_tail_point(p, v, j.width));
  }
  // The end point gets no wobble, so the bolt always finishes exactly on its end.
  built.push_front(standard_tail_point(end, v, j.width));
  return std::nullopt;
}

std::optional<TailPoint> ribbon_seek_flicker(Joint& j, std::int32_t, RibbonTick&) {
  const glm::vec3 target = bolt_param3(j, 0);
  const float turn = j.params[3];
  const float jitter = j.params[4];
  // Laid anew each tick in the ribbon's own buffer.
  TailPoints& built = j.tail;
  built.clear();
  glm::vec3 pos = j.head;
  // The heading is turned in a copy, so each tick starts again from the ribbon's own head and
  // direction. Unlike ribbon_bolt, the walk has no stop near the target and lays all its points.
  glm::vec3 d = j.direction;
  for (std::uint64_t i = 0; i < j.max_points; ++i) {
    d = ribbon_jitter(ribbon_turn_toward(d, target - pos, turn), jitter);
    built.push_front(standard_tail_point(pos, d, j.width));
    pos += d * j.speed;
  }
  return std::nullopt;
}

std::optional<TailPoint> ribbon_burst(Joint& j, std::int32_t life, RibbonTick&) {
  // These references write back into params, which is how count, delay, radius and angle last from
  // tick to tick.
  float& count = j.params[0];
  float& delay = j.params[1];
  const bool spiral = j.params[2] != 0.0f;
  float& radius = j.params[3];
  float& angle = j.params[4];
  const float angle_step = j.params[5];
  if (delay > 0.0f) {
    delay -= 1.0f;
  } else {
    const auto n = static_cast<std::int64_t>(count);
    // A count of n lays n - 1 points, so starting from 2 the ticks lay 1, 3, 5 and so on. Growth
    // stops once the tail is within one point of its limit; a tick that overshoots is trimmed
    // below, losing its oldest points.
    if (j.max_points >= 1 && j.tail.size() + 1 < j.max_points && n >= 2) {
      const glm::vec3 flat = ribbon_unit_or(glm::vec3(j.direction.x, j.direction.y, 0.0f), j.direction);
      for (std::int64_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 offset = spiral ? radius * ribbon_rotate(kBoltUp, flat, angle) : glm::vec3(0.0f);
        j.tail.push_front(standard_tail_point(j.head + offset, j.direction, j.width));
        j.head += j.direction * j.speed;
        // Speeding up after each point widens the gaps: from speed 10 they are 10, 12, 14.
        j.speed += 2.0f;
        if (spiral) {
          // The spiral tightens by 2.5 per point: from radius 25 it reaches the axis after ten
          // points, and beyond that the negative radius puts points on the opposite side.
          radius -= 2.5f;
          angle += angle_step;
        }
      }
      while (j.tail.size() > j.max_points) j.tail.pop_back();
    }
    count += 2.0f;
  }
  if (life < 10) j.colour /= 1.3f;
  return std::nullopt;
}

}  // namespace orv::effects
