// The steps of storms, quakes, energy gathering, lightning fields and spark columns.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

// A bolt from the sky that the storm calls down beside itself.
Joint storm_bolt(glm::vec3 pos, float side) {
  Joint j;
  j.kind = JointKind::Bolt;
  // The point the bolt heads for, 80 above the storm. It starts at height 700 and 200 to one side,
  // so it slants inward although its first direction is straight down.
  j.params[0] = pos.x;
  j.params[1] = pos.y;
  j.params[2] = pos.z + 80.0f;
  j.params[3] = 51.0f;
  j.params[4] = 50.0f;
  j.texture = "Effect/JointThunder01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 50;
  j.width = 10.0f;
  j.colour = glm::vec3(1.0f);
  j.life = 2;
  j.head = {pos.x + side, pos.y, pos.z + 700.0f};
  j.direction = {0.0f, 0.0f, -1.0f};
  j.speed = 50.0f;
  j.scroll = 1;
  return j;
}

}  // namespace

void step_storm_sweep(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  push_sprite(ctx.scene, make_smoke_puff(fx.pos, {0.8f, 0.8f, 1.0f}));
  // Each side has its own draw, so a pass may bring no bolt, one or both.
  if (fx_rand_unit() < 0.5f) push_joint(ctx.scene, storm_bolt(fx.pos, -200.0f));
  if (fx_rand_unit() < 0.5f) push_joint(ctx.scene, storm_bolt(fx.pos, 200.0f));
  if (fx_rand_unit() < 0.25f) throw_stone(ctx, fx.pos, 2);
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {-0.4f * a, -0.3f * a, -0.2f * a}, 5.0f);

  // The smoke, bolts, stone and light above were placed at the old position; only the model gets
  // the new one.
  fx.pos += 10.0f * fx.dir;
  // Needs the x and y just moved, and replaces whatever height the direction added, so the storm
  // hugs the terrain.
  fx.pos.z = ground_at(ctx, fx.pos.x, fx.pos.y);
  if (engine::Transform* t = model_transform(ctx.world, fx)) {
    t->translation = fx.pos;
    const float life = static_cast<float>(fx.life);
    scroll_effect_model_texture(ctx.world, *fx.second, -0.1f * life);
    // Full at life 10 and half at life 5, so the model fades over its last ten ticks.
    set_model_opacity(ctx.world, *fx.second, 0.1f * life);
  }
}

void step_quake_field(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  // Between -0.6 and -0.1. It is assigned, not added, so with several quake fields in a frame the
  // last one stepped decides.
  frame.quake.angle = 0.5f * fx_rand_unit() - 0.6f;
  // Fades in over the first ten ticks of a 40-tick quake and out over its last ten.
  const float f = static_cast<float>(fx.life >= 30 ? 40 - fx.life : fx.life);
  set_visual_opacity(ctx.world, fx, 0.1f * f);
  if (fx.second) scroll_effect_model_texture(ctx.world, *fx.second, -0.01f * static_cast<float>(fx.life));
  if (fx_rand_unit() < 0.25f) {
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    // A random direction around the centre and a distance up to 299. The distance is drawn evenly,
    // so stones fall more densely near the middle.
    const glm::vec3 at = fx.pos + 299.0f * u3 * (turn(kVertical, 360.0f * u2) * glm::vec3(0.0f, 1.0f, 0.0f));
    throw_stone(ctx, at, 1);
  }
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {a, 0.8f * a, 0.2f * a}, 4.0f);
}

void step_energy_gather(FxFrame& frame, FxStep& step) {
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  const glm::vec3 colour = fx.part.vec3(4);
  for (int i = 0; i < 3; ++i) {
    // From 0 to 89 degrees above the horizontal, so the streaks come in from the upper half only.
    const float e = glm::radians(89.0f * fx_rand_unit());
    const float phi = glm::radians(360.0f * fx_rand_unit());
    // Comes after the two draws, so an effect without an owner uses up as many random numbers as
    // one with an owner.
    if (!fx.owner) continue;
    const glm::vec3 offset =
        200.0f * glm::vec3(std::cos(e) * std::sin(phi), -std::cos(e) * std::cos(phi), std::sin(e));
    Joint j;
    j.kind = JointKind::Homing;
    j.params[0] = 4.0f;
    // The real colour travels in params 1 to 3, while the joint's own colour starts black.
    j.params[1] = colour.x;
    j.params[2] = colour.y;
    j.params[3] = colour.z;
    j.target = fx.owner;
    j.texture = "Effect/JointEnergy01.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 2;
    j.width = 5.0f;
    j.colour = glm::vec3(0.0f);
    j.life = 12;
    j.head = glm::vec3(fx.pos.x, fx.pos.y, fx.pos.z + 120.0f) + offset;
    // The offset is a unit vector times 200, so its length cannot be zero here. The ribbon starts
    // at the offset and points back to the centre, 120 above the effect.
    j.direction = -offset / glm::length(offset);
    j.speed = 0.0f;
    push_joint(scene, j);
  }
  const float life = static_cast<float>(fx.life);
  // Full strength until life 5, then 0.8, 0.6 and so on, so the ground mark fades out with the
  // effect.
  const float m = std::min(life / 5.0f, 1.0f);
  push_ground_mark(scene, "Effect/Magic_Ground2.OZJ", fx.pos, magic_mark_size(fx.life), m * colour, 0.0f);
}

void step_lightning_field(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const glm::vec3 centre = fx.part.vec3(4);
  float fade = fx.part.f32(16);
  if (fx.life < 31) {
    // Shrinks by a tenth of itself or so each pass and is stored again: 1 becomes 0.91, then 0.83.
    // It never quite reaches zero by itself.
    fade /= 1.1f;
    fx.part.set_f32(16, fade);
  }
  if (engine::Transform* t = model_transform(ctx.world, fx)) {
    set_model_opacity(ctx.world, *fx.second, fade);
    // A turn of 30 degrees about y, as the factors are the cosine and sine of 15. Multiplied on
    // the right, it turns about the model's own axis, once around in 12 passes.
    t->rotation = t->rotation * glm::quat(0.9659258f, 0.0f, 0.25881904f, 0.0f);
  }
  for (int i = 0; i < 5; ++i) {
    // Five tries at even odds, so zero to five bolts a pass.
    if (fx_rand_unit() >= 0.5f) continue;
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    const glm::vec3 start{centre.x - 1000.0f + 2000.0f * u1, centre.y - 1000.0f + 2000.0f * u2, centre.z};
    const glm::vec3 goal{start.x - 100.0f + 200.0f * u3, start.y - 100.0f + 200.0f * u4, centre.z};
    const glm::vec3 flat{goal.x - start.x, goal.y - start.y, 0.0f};
    const float len = glm::length(flat);
    // If start and goal coincide this is 0, and the direction below falls back to +x instead of
    // becoming NaN.
    const float inverse = len > 0.0f ? 1.0f / len : 0.0f;
    Joint j;
    j.kind = JointKind::SeekFlicker;
    j.params[0] = goal.x;
    j.params[1] = goal.y;
    j.params[2] = goal.z;
    j.params[3] = 60.0f;
    j.params[4] = 30.0f;
    j.texture = "Effect/JointThunder01.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 10;
    j.width = 20.0f;
    j.colour = glm::vec3(1.0f);
    j.life = 10;
    j.head = start;
    j.direction = (inverse > 0.0f && std::isfinite(inverse)) ? flat * inverse : glm::vec3(1.0f, 0.0f, 0.0f);
    j.speed = 60.0f;
    j.scroll = 1;
    push_joint(ctx.scene, j);
  }
}

void step_spark_column(FxFrame& frame, FxStep& step) {
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  // Dims with life: 1.0 at life 9 and still 0.1 at life 0, so the last pass is not black.
  const float c = 0.1f * static_cast<float>(fx.life + 1);
  for (int i = 1; i <= 18; ++i) {
    const float a = glm::radians(360.0f * fx_rand_unit() - 180.0f);
    const float b = glm::radians(360.0f * fx_rand_unit() - 180.0f);
    // Has length 1 for any a and b, so each spark leaves at speed 50 whatever its direction.
    const glm::vec3 d{-std::sin(a), std::cos(a) * std::cos(b), std::cos(a) * std::sin(b)};
    Sprite s;
    s.texture = "Effect/Spark03.OZJ";
    s.life = 2;
    // Stacks the sparks from 24 to 432 above the effect; the lowest one is twice the size of the
    // others.
    s.pos = {fx.pos.x, fx.pos.y, fx.pos.z + 24.0f * static_cast<float>(i)};
    s.velocity = 50.0f * d;
    s.size = i == 1 ? 12.0f : 6.0f;
    s.grow = -2.0f;
    s.colour = glm::vec3(c);
    push_sprite(scene, s);
  }
}

}  // namespace orv::effects
