// The homing fire trail: a fire head that steers at its target by a growing turn limit, wobbles,
// speeds up, and leaves sparks and small fading model pieces behind.
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::effects {
namespace {


// The head's direction turned towards the aim by at most `limit_deg`.
glm::vec3 steer_fire_head(glm::vec3 dir, glm::vec3 from, glm::vec3 aim, float limit_deg) {
  // Turns `dir` about the axis square to both directions, by no more than the limit. From straight
  // ahead to an aim at 90 degrees with a limit of 10, the result lies 10 degrees along the way.
  const glm::vec3 v = aim - from;
  const float inv = 1.0f / glm::length(v);
  // A head exactly on its aim gives an infinite inverse; keeping the old direction stops a NaN
  // from reaching the position.
  if (!std::isfinite(inv) || inv == 0.0f) return dir;
  const glm::vec3 t = v * inv;
  const float cosine = glm::dot(dir, t) / (glm::length(t) * glm::length(dir));
  // The angle comes from the cosine without its sign, capped at 1 so rounding cannot take acos out
  // of its range. The next line restores the sign: -0.5 gives 60 degrees, then 120.
  float phi = std::acos(std::min(std::fabs(cosine), 1.0f));
  if (cosine < 0.0f) phi = glm::pi<float>() - phi;
  const float limit = limit_deg * glm::pi<float>() / 180.0f;
  if (phi <= limit) return t;
  glm::vec3 axis = glm::cross(dir, t);
  const float axis_inv = 1.0f / glm::length(axis);
  // An aim directly behind leaves no cross product, so the turn then goes about the vertical.
  axis = (std::isfinite(axis_inv) && axis_inv > 0.0f) ? axis * axis_inv : glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::quat q(std::cos(limit / 2.0f), axis * std::sin(limit / 2.0f));
  return q * dir;
}

void fire_trail_spark(Scene& scene, glm::vec3 pos, glm::vec3 dir) {
  const float speed = 0.1f * (9.6f + 2.1f * fx_rand_unit());
  const float first = 360.0f * fx_rand_unit() - 180.0f;
  const float second = 360.0f * fx_rand_unit() - 180.0f;
  glm::vec3 w = turn({0.0f, 0.0f, 1.0f}, first) * dir;
  w = turn(across(dir), second) * w;
  const float len = glm::length(w);
  Sprite spark = sprite_at("Effect/Fire02.OZJ", 12, pos, 0.8f);
  // Dividing by the length makes the speed independent of how long `dir` is; a zero direction
  // gives a spark with no velocity.
  spark.velocity = len > 0.0f ? speed * w / len : glm::vec3(0.0f);
  spark.rise_accel = 0.4f;
  spark.grow = 0.02f;
  spark.colour = glm::vec3(2.4f);
  spark.dim = 0.85f;
  push_sprite(scene, spark);
}

}  // namespace

void step_fire_burst_trail(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  // Slot 4 holds the turn limit in degrees, slot 8 the step count and slot 12 the aim's height
  // above the owner. The first two are written back below.
  float limit = fx.part.f32(4);
  const float steps = fx.part.f32(8);
  const float height = fx.part.f32(12);
  // Taken once before the loop, so the aim stays fixed while the head moves within the tick.
  const glm::vec3 aim = pass.owner_found ? pass.owner_pos + glm::vec3(0.0f, 0.0f, height) : fx.pos + 300.0f * fx.dir;

  // Saturating whole part; not a number gives none.
  std::int64_t n = 0;
  // Converting NaN or an out-of-range float to an integer is undefined, hence the test and the
  // clamp.
  if (!std::isnan(steps)) n = static_cast<std::int64_t>(std::clamp(steps, 0.0f, 1.0e9f));
  // Counting from 1 makes one step fewer than the whole part: 3.7 gives two steps, and anything
  // below 2 leaves the head in place.
  for (std::int64_t i = 1; i < n; ++i) {
    glm::vec3 d = steer_fire_head(fx.dir, fx.pos, aim, limit);
    if (fx_rand_unit() < 0.5f) d = turn(across(d), 20.0f) * d;
    fx.dir = d;
    fx.pos += 26.0f * d;
    if (glm::length(aim - fx.pos) < 60.0f) fx.vz = 1.0f;
    fire_trail_spark(ctx.scene, fx.pos, d);
    ModelLook look;
    look.colour_offset = glm::vec3(1.0f);
    const auto piece =
        spawn_effect_model(ctx, "Skill/PierPart.bmd", engine::Transform{fx.pos, facing(d), glm::vec3(0.5f)}, look);
    queue_fx_spawn(ctx, KindPart::of(FxKind::FadeOutModel), std::max(pass.life, 1), fx.pos, d, std::nullopt, piece);
    // The limit widens with each step taken, not each tick, so a faster head also gains turning
    // power faster.
    limit += pass.life < 10 ? 0.5f : 0.4f;
  }
  // The fraction has to be kept: ten ticks of 0.1 add one more step per tick.
  fx.part.set_f32(4, limit).set_f32(8, steps + 0.1f);

  const float a = 0.7f + 0.3f * draw_unit(pass.draw);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {a, 0.4f * a, 0.1f * a}, 1.5f);
  if (pass.life == 1) ORV_LOG(info, kLog, "effects: fire burst trail circled {} ticks", fx.age);
}

}  // namespace orv::effects
