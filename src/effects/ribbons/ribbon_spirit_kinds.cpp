// The ribbon kinds whose heads follow seeded or steered paths: the spirit steered around its
// owner, the orbit that lasts as long as a buff, the helix, the swirl that chases an entity and
// the wisp that drifts from its orbit to an entity and bursts.
#include "assets/helpers/steering.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/ribbons/ribbon_tick.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/buffs.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::effects {
namespace {

constexpr glm::vec3 kSpiritUp{0.0f, 0.0f, 1.0f};
// Bounds the count that ribbon_buff_orbit reads back from a float: the buff bytes start at
// params[9], so seven of them end at params[15].
constexpr std::size_t kMostOrbitBuffs = 7;

glm::vec3 spirit_param3(const Joint& j, std::size_t at) { return {j.params[at], j.params[at + 1], j.params[at + 2]}; }

void spirit_set3(Joint& j, std::size_t at, glm::vec3 v) {
  j.params[at] = v.x;
  j.params[at + 1] = v.y;
  j.params[at + 2] = v.z;
}

// A float parameter as a whole number, saturating (not a number gives 0).
std::int32_t spirit_whole(float v) {
  if (std::isnan(v)) return 0;
  // As a float this literal is 2147483648, the first value too large for the result. Both ends are
  // cut off before the cast because casting an out-of-range float is undefined.
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// A steering nudge in -16..15.
int spirit_nudge() { return std::min(spirit_whole(32.0f * fx_rand_unit()), 31) - 16; }

// Degrees between two vectors, 0 when either has no length. Rounding can push the cosine of
// parallel vectors just past 1, where acos gives no number, so it is clamped first.
float spirit_angle_between(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (!(la > 0.0f) || !(lb > 0.0f)) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

// The sine and cosine terms form a unit vector, so the offset lies on a sphere of the given
// radius. No state is kept: the same seed, radius and tick give the same offset, and an even seed
// runs through time backwards.
glm::vec3 seeded_orbit(std::int32_t seed, float radius, std::uint32_t tick, double* lift) {
  double tau = static_cast<double>(tick);
  if (seed % 2 != 1) tau = -tau;  // a negative seed's remainder is never 1: its time runs backwards
  // Doubles keep single ticks apart for large seeds: seed 1000 gives 53731000, where neighbouring
  // floats are 4 apart and the orbit would move in jerks.
  const double w = static_cast<double>(seed) * 53731.0 + tau;
  const double a = (w + 55555.0) * 0.048;
  const double b = w * 0.0613;
  const double g = (w + 11111.0) * 0.1113;
  // Each angle's sine and cosine once.
  const double sa = std::sin(a), ca = std::cos(a);
  const double sb = std::sin(b), cb = std::cos(b);
  const double sg = std::sin(g), cg = std::cos(g);
  if (lift != nullptr) *lift = sa * cb;
  const double r = radius;
  return glm::vec3(static_cast<float>(r * (sa * sb * cg - ca * sg)), static_cast<float>(r * (ca * cg + sa * sb * sg)),
                   static_cast<float>(r * (sa * cb)));
}

// Unpacks the steering state from params, flies 70 units along the old pitch and heading, then
// steers from the new point and packs the state back. The new angles therefore move the head only
// on the next tick.
std::optional<TailPoint> ribbon_spirit(Joint& j, std::int32_t life, RibbonTick& t) {
  assets::SteeredState s;
  s.position = spirit_param3(j, 1);
  s.pitch = j.params[4];
  s.heading = j.params[5];
  s.wobble = {j.params[6], j.params[7]};
  s.target = spirit_param3(j, 8);
  const float p = glm::radians(s.pitch);
  const float y = glm::radians(s.heading);
  const glm::vec3 point =
      s.position + 70.0f * glm::vec3(std::cos(p) * std::sin(y), -std::cos(p) * std::cos(y), -std::sin(p));
  const bool scans = j.params[0] != 0.0f;
  // `life + 1` is the life before this tick's decrement, so a scan goes out at lives 44, 29, 14
  // and -1. The test for 0 or more stops further scans while an ended ribbon waits to be drawn.
  if (scans && life + 1 >= 0 && (life + 1) % 15 == 0 && j.target && t.frame != nullptr) {
    t.frame->scans.push_back(siege_war::SpiritScan{*j.target, point});
  }
  const auto owner = t.position_of(j.target);
  // Two statements fix the order of the random draws; as call arguments their order would be
  // unspecified.
  const int dx = spirit_nudge();
  const int dy = spirit_nudge();
  s.position = point;
  assets::face_towards_target(s, owner, dx, dy, t.ground(point.x, point.y));
  spirit_set3(j, 1, point);
  j.params[4] = s.pitch;
  j.params[5] = s.heading;
  j.params[6] = s.wobble.x;
  j.params[7] = s.wobble.y;
  spirit_set3(j, 8, s.target);
  j.head = point;
  const float np = glm::radians(s.pitch);
  const float ny = glm::radians(s.heading);
  j.direction = ribbon_unit_or(glm::vec3(std::cos(np) * std::sin(ny), -std::cos(np) * std::cos(ny), -std::sin(np)),
                               j.direction);
  // Full brightness down to life 10, then a linear fade: life 5 gives 0.5.
  j.colour = glm::vec3(std::min(static_cast<float>(life) * 0.1f, 1.0f));
  const float v = 0.04f + 0.04f * fx_rand_unit();
  t.light(j.head.x, j.head.y, glm::vec3(-v), 4.0f);  // the spirit darkens the ground
  // step_ribbons empties this table at the start of a tick, so it holds only heads from the latest
  // one.
  if (j.width >= 80.0f && t.scene != nullptr) t.scene->pose_table[j.id] = JointHead{j.head, j.direction, j.colour.r};
  return standard_tail_point(j.head, j.direction, j.width);
}

// Circles a fixed centre; the owner's position is only tested for existence, not followed. Without
// a target the ribbon skips the buff check and lives out its ordinary countdown.
std::optional<TailPoint> ribbon_buff_orbit(Joint& j, std::int32_t, RibbonTick& t) {
  if (j.target) {
    if (!t.position_of(j.target)) {
      // step_ribbons reads j.life again after the rule, so a negative value here lets the ribbon
      // go this very tick if it has been drawn.
      j.life = -1;
      return std::nullopt;
    }
    const auto actor = static_cast<std::uint32_t>(std::clamp(spirit_whole(j.params[7]), 0, 65535));
    const auto count = static_cast<std::size_t>(std::clamp(spirit_whole(j.params[8]), 0, static_cast<std::int32_t>(kMostOrbitBuffs)));
    bool held = false;
    // One held buff of the list is enough. A count of 0 or a missing buff table leaves `held`
    // false and ends the ribbon.
    for (std::size_t i = 0; i < count && !held && t.buffs != nullptr; ++i) {
      held = t.buffs->has(actor, static_cast<std::uint8_t>(std::clamp(spirit_whole(j.params[9 + i]), 0, 255)));
    }
    if (!held) {
      j.life = -1;
      return std::nullopt;
    }
    // Refilled on each tick the buff holds, so the countdown cannot run out before the buff does.
    j.life = 100;
  }
  double lift = 0.0;
  glm::vec3 offset = seeded_orbit(spirit_whole(j.params[6]), j.params[3], t.tick, &lift);
  // Replaces the sphere's height with a separate swing: height offset 100 and swing 40 keep the
  // head between 60 and 140 above the centre.
  offset.z = j.params[5] + j.params[4] * static_cast<float>(lift);
  const glm::vec3 next = spirit_param3(j, 0) + offset;
  // Needs the old head, so it comes before the head is moved.
  j.direction = ribbon_unit_or(next - j.head, kSpiritUp);
  j.head = next;
  return standard_tail_point(j.head, j.direction, j.width);
}

// Lays several tail points per tick and pushes them itself, then returns none so that the common
// tail adds no further one. `radius` and `theta` are references into params, so changes to them
// carry over to the next tick.
std::optional<TailPoint> ribbon_helix(Joint& j, std::int32_t, RibbonTick&) {
  const bool full = j.sub != 0;
  glm::vec3 centre = spirit_param3(j, 0);
  const glm::vec3 axis = spirit_param3(j, 3);
  float& radius = j.params[6];
  const float factor = j.params[7];
  float& theta = j.params[8];
  const float advance = j.params[9];
  const std::int32_t steps = std::max(spirit_whole(j.params[10]), 0);
  const float step = j.params[11];
  // u1 and u2 span the plane across the axis. A vertical axis has no horizontal part to turn, so X
  // stands in.
  const glm::vec3 u1 = ribbon_unit_or(glm::vec3(axis.y, -axis.x, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::vec3 u2 = ribbon_unit_or(glm::cross(u1, axis), kSpiritUp);
  for (std::int32_t i = 0; i < steps; ++i) {
    centre += axis * advance;
    theta += step;
    j.head = centre + radius * (u1 * std::cos(theta) + u2 * std::sin(theta));
    // A full helix stops adding points one short of the limit while its head travels on. Testing
    // max_points first keeps the unsigned subtraction from wrapping at 0.
    if (full && j.max_points > 0 && j.tail.size() >= j.max_points - 1) continue;
    j.tail.push_front(standard_tail_point(j.head, axis, j.width));
  }
  while (j.tail.size() > j.max_points) j.tail.pop_back();
  // Applied once per tick, not per sub-step: radius 100 with factor 0.9 gives turns of 100, 90,
  // then 81.
  radius *= factor;
  spirit_set3(j, 0, centre);
  return std::nullopt;
}

// Spins upward in its first ticks, then homes in on the target plus an offset. In the launch a
// gentle swirl only circles, while the other kind already chases in the same tick. If the target
// is gone it flies straight on.
std::optional<TailPoint> ribbon_swirl(Joint& j, std::int32_t life, RibbonTick& t) {
  const bool gentle = j.params[0] != 0.0f;
  const glm::vec3 offset = spirit_param3(j, 1);
  glm::vec3 light(1.0f);
  float strength = 1.0f;
  bool launched_only = false;
  if (life >= (gentle ? 24 : 29)) {
    j.direction = ribbon_rotate(j.direction, kSpiritUp, -10.0f);
    j.head.z += 2.5f;
    if (gentle) {
      j.head += j.direction * j.speed;
      launched_only = true;
    }
  }
  if (!launched_only) {
    // Speed is both the distance per tick and, below, the largest turn in degrees, so a faster
    // swirl also turns harder.
    j.speed = std::min(j.speed + 5.0f, 30.0f);
    if (const auto at = t.position_of(j.target)) {
      const glm::vec3 goal = *at + offset;
      const glm::vec3 before = j.direction;
      j.direction = ribbon_turn_toward(j.direction, goal - j.head, j.speed);
      // It brakes in tight turns near its target.
      if (glm::length(goal - j.head) <= 70.0f && j.speed >= 20.0f &&
          spirit_angle_between(before, j.direction) > 20.0f) {
        // Speed 23 after a turn of 23 degrees drops to 13. Since braking needs at least 20, it
        // cannot take the speed below 10.
        j.speed -= 10.0f;
      }
    }
    if (gentle) {
      if (life <= 8) j.colour = glm::vec3(j.colour.r / 1.2f);
      j.head += j.direction * j.speed;
    } else {
      j.head += j.direction * j.speed;
      const float v = 0.24f + 0.09f * fx_rand_unit();
      light = glm::vec3(0.4f * v, v, 0.8f * v);
      strength = 2.0f;
    }
  }
  t.light(j.head.x, j.head.y, light, strength);
  return standard_tail_point(j.head, j.direction, j.width);
}

// Blends from an orbit around home to a point near the target as life runs down, always 100 units
// above the blend. A missing target makes home the gathering point as well.
std::optional<TailPoint> ribbon_wisp(Joint& j, std::int32_t life, RibbonTick& t) {
  const glm::vec3 home = spirit_param3(j, 0);
  const std::int32_t seed = spirit_whole(j.params[3]);
  const std::int32_t slowness = spirit_whole(j.params[4]);
  const glm::vec3 gather = t.position_of(j.target).value_or(home);
  // At life 29 f is 40 and g 100; at life 7 they are 10 and 70; at life 0, 1 and 7. The orbit's
  // share thus falls slowly to 70 and then fast, and both formulas meet at f = 10.
  const std::int64_t f = (std::int64_t{life} + 1) * 4 / 3;
  const std::int64_t g = f < 10 ? f * 7 : f + 60;
  const std::int64_t slow = std::int64_t{slowness} + 30;
  // Slowness 0 leaves g as it is; slowness 30 halves it, so the wisp sits nearer the target
  // throughout.
  const std::int64_t gs = slow != 0 ? g * 30 / slow : g;  // a slowness of -30 is taken as none
  // Opens from 0 at f = 40 to the full 150 at f = 30 and below.
  const float radius = static_cast<float>(std::min<std::int64_t>(std::max<std::int64_t>(40 - f, 0) * 15, 150));
  const glm::vec3 orbit = home + seeded_orbit(seed, radius, t.tick);
  const float n = static_cast<float>(t.tick) * 0.001f;
  const float e = static_cast<float>(seed) * 512.31f;
  const glm::vec3 noise(std::cos(std::fmod(e + n, 1000.0f)), std::cos(std::fmod(e + 37.11f + n, 1000.0f)),
                        std::cos(std::fmod(e + 74.22f + n, 1000.0f)));
  const glm::vec3 near_gather = gather + 25.0f * noise;
  const float weight = static_cast<float>(gs);
  const glm::vec3 next = (near_gather * (100.0f - weight) + orbit * weight) * 0.01f + glm::vec3(0.0f, 0.0f, 100.0f);
  j.direction = ribbon_unit_or(next - j.head, kSpiritUp);
  j.head = next;
  const glm::vec3 blue(0.5f, 0.5f, 1.0f);
  const float star = 0.8f + 0.1f * fx_rand_unit();
  t.sprites.push_back(ribbon_sparkle(j.anchor, kRibbonStar, j.head, star, blue));
  for (int i = 0; i < 2; ++i) {
    const float size = 1.44f + 0.18f * fx_rand_unit();
    t.sprites.push_back(ribbon_sparkle(j.anchor, kRibbonFlare, j.head, size, blue));
  }
  // step_ribbons recognises this sprite by its texture and records a blast point instead of
  // drawing it.
  if (life == 0) t.sprites.push_back(ribbon_explosion(j.anchor, j.head));
  if (life == 29) t.sound("Sound/eMeteorite.wav", j.head);
  return standard_tail_point(j.head, j.direction, j.width);
}

}  // namespace orv::effects
