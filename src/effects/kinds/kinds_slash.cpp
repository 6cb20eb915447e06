// The step of the twisting slash: a blade circling its owner after a start delay, spinning ever
// faster, with smoke, short spark ribbons and sparks.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace orv::effects {
namespace {


// One short spark ribbon flying off the blade, and now and then a spark.
void throw_spark(Scene& scene, glm::vec3 pos, float angle) {
  // Turns the throw direction with the blade: 90 to 119 degrees on from its current angle, then
  // scattered by up to 30 degrees on two axes below.
  const float gamma = angle + 90.0f + 29.0f * fx_rand_unit();
  const glm::vec3 axis = turn(kVertical, gamma) * kDefaultHeading;
  const float t1 = fx_rand_unit();
  const float t2 = fx_rand_unit();
  const glm::vec3 d = spread_about(axis, 60.0f * t1 - 30.0f, 60.0f * t2 - 30.0f);
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  const glm::vec3 head{pos.x - 10.0f + 20.0f * u1, pos.y - 10.0f + 20.0f * u2, pos.z};
  Joint j;
  j.kind = JointKind::Straight;
  j.texture = "Effect/Spark01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 2;
  j.width = 2.0f;
  j.colour = glm::vec3(1.0f);
  j.life = static_cast<std::int32_t>(8.0f + 7.0f * u3);
  j.head = head;
  j.direction = d;
  j.speed = 6.0f + 19.0f * u4;
  push_joint(scene, j);

  // Three calls in four stop here. The spark that follows reuses head and d, so it leaves from the
  // same point and in the same direction as its ribbon.
  if (fx_rand_unit() >= 0.25f) return;
  Sprite s;
  s.texture = "Effect/Spark02.OZJ";
  s.life = static_cast<std::int32_t>(24.0f + 15.0f * fx_rand_unit());
  s.pos = head;
  s.velocity = (2.0f + 1.9f * fx_rand_unit()) * d;
  s.damping = 1.0f;
  s.rise = 6.0f + 15.0f * fx_rand_unit();
  s.rise_accel = -2.0f;
  s.size = 0.4f + 0.3f * fx_rand_unit();
  s.fade_out = 16.0f;
  s.bounce = true;
  push_sprite(scene, s);
}

}  // namespace

void step_twisting_slash(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const float angle = fx.part.f32(4);
  const std::int32_t delay = fx.part.i32(8);
  const float radius = fx.part.f32(12);
  // Counts the passes since the delay ended, starting at 1. With a delay of 5, age 5 gives 0 and
  // still waits, and age 6 gives 1 and moves.
  const std::int32_t k = fx.age - delay;
  if (k - 1 < 0) {
    step.pass.hold = true;  // still waiting: no placement, no end
    return;
  }
  step.pass.end = fx.life <= 0;
  // Limited to the first moving pass of a blade without delay, so a lost owner is not logged again
  // on each pass.
  if (!step.pass.owner_found && delay == 0 && k == 1) ORV_LOG(info, kLog, "effects: whirling cut lost its owner");

  const glm::vec3 centre = step.pass.owner_found ? step.pass.owner_pos : fx.pos;
  const float a = glm::radians(angle);
  fx.pos = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z};
  // Stored for the next pass only; the rest of this one keeps using the old angle. At 18 degrees a
  // pass the blade circles its owner in 20 passes.
  fx.part.set_f32(4, angle - 18.0f);

  if (engine::Transform* t = model_transform(ctx.world, fx)) {
    // The extra turn is 30, 90 and 180 degrees for k = 1, 2 and 3, so each pass turns the blade 30
    // degrees further than the one before, on top of the orbit's 18.
    const float spin = angle - 15.0f * static_cast<float>(k) * static_cast<float>(k + 1);
    t->translation = {fx.pos.x, fx.pos.y, fx.pos.z + 100.0f};
    // The right-hand factor acts first: the model is tipped a quarter turn about y, then spun
    // about the vertical. Swapped, the spin axis itself would be tipped over.
    t->rotation = glm::angleAxis(glm::radians(spin), glm::vec3(0.0f, 0.0f, 1.0f)) *
                  glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    t->scale = glm::vec3(1.0f);
  }
  push_sprite(ctx.scene, make_smoke_puff(fx.pos, glm::vec3(1.0f)));
  // Between 0.7 and 1, used only for the ground light, which therefore flickers between 0.21 and
  // 0.3 while the flare stays steady.
  const float glow = 0.7f + 0.3f * draw_unit(step.pass.draw);
  for (int i = 0; i < 4; ++i) throw_spark(ctx.scene, fx.pos, angle);

  Sprite flare;
  flare.texture = "Effect/flare01.OZJ";
  flare.life = 1;
  flare.pos = {fx.pos.x, fx.pos.y, fx.pos.z + 20.0f};
  flare.size = 2.0f;
  flare.colour = {1.0f, 0.8f, 0.6f};
  push_sprite(ctx.scene, flare);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, glm::vec3(0.3f * glow), 3.0f);
}

}  // namespace orv::effects
