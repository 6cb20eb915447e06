// The steps of orbs, particles and smoking debris.
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"

#include <algorithm>

namespace orv::effects {
namespace {

// Moves a thrown particle under drag and lifts it off the ground with a damped bounce; every
// touch of the ground costs it 4 ticks of life. `gravity` is added to vz before the ground test.
void throw_particle(const FxContext& ctx, Fx& fx, float gravity) {
  // Position moves by the old velocity before drag cuts it by a tenth, and `vz` is kept apart,
  // free of drag.
  fx.pos += fx.vel;
  fx.vel *= 0.9f;
  fx.pos.z += fx.vz;
  fx.vz += gravity;
  const float ground = ground_at(ctx, fx.pos.x, fx.pos.y);
  if (ground > fx.pos.z) {
    fx.pos.z = ground;
    // The bounce returns half the speed: landing at -20 gives +10. Lifting to the ground first
    // keeps the particle from starting the next tick below it.
    fx.vz = -0.5f * fx.vz;
    // This can take life to zero or below in mid-pass, which is why the callers test `fx.life`
    // again afterwards.
    fx.life -= 4;
  }
}

// Shared by the scorch and the debris, so their smoke differs only in place and starting size.
Sprite debris_smoke(glm::vec3 at, float size) {
  Sprite s;
  s.texture = "Effect/smoke01.OZJ";
  s.life = 16;
  s.pos = at;
  s.damping = 1.0f;
  s.rise = 1.0f;
  s.rise_accel = 0.0f;
  s.size = size;
  s.grow = 0.05f;
  s.fade_out = 8.0f;
  return s;
}

}  // namespace

void step_thunder_orb(FxFrame& frame, FxStep& step) {
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  // Bolt, glow and ground light share this factor: full down to life 5, then a fifth less per
  // life.
  const float l = std::min(0.2f * static_cast<float>(fx.life), 1.0f);

  Sprite bolt;
  bolt.texture = "Effect/Thunder01.OZJ";
  bolt.life = 2;
  bolt.pos = fx.pos;
  bolt.size = 0.6f + 0.7f * fx_rand_unit();
  bolt.angle = 360.0f * fx_rand_unit();
  bolt.spin = 20.0f;
  bolt.colour = glm::vec3(l);
  push_sprite(scene, bolt);

  Sprite glow;
  glow.texture = "Effect/Spark03.OZJ";
  glow.life = 2;
  glow.pos = fx.pos;
  glow.size = 3.5f;
  glow.colour = glm::vec3(l);
  push_sprite(scene, glow);

  push_ground_light(scene, fx.pos.x, fx.pos.y, {0.2f * l, 0.4f * l, l}, 2.0f);

  // Near the owner the orb adds one last burst and ends, whatever life it has left.
  if (step.pass.owner_near) {
    const glm::vec3 d = spark_direction({0.0f, 1.0f, 0.0f});
    Sprite burst;
    burst.texture = "Effect/Spark03.OZJ";
    burst.life = 2;
    burst.pos = fx.pos;
    burst.velocity = 50.0f * d;
    burst.size = 4.0f;
    push_sprite(scene, burst);
    step.pass.end = true;
  }
  // Moves after drawing, so the tick's sprites and light all sit at the place where it began.
  fx.pos += 60.0f * fx.dir;
}

void step_fire_orb(FxFrame& frame, FxStep& step) {
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  // Flickers between 0.7 and 1.0 as the draw goes from 0 to 1; one colour serves both the ground
  // light and the flame.
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  const glm::vec3 colour{a, 0.1f * a, 0.0f};
  push_ground_light(scene, fx.pos.x, fx.pos.y, colour, 2.0f);

  Sprite fire;
  fire.texture = "Effect/Fire01.OZJ";
  fire.sheet = Sheet{4, 1, 23, 6};
  fire.life = 24;
  fire.pos = fx.pos;
  // The flame's 3.2 to 4.7 units per tick are far below the orb's 50, so the flames fall behind
  // and form a tail.
  fire.velocity = (3.2f + 1.5f * fx_rand_unit()) * fx.dir;
  fire.damping = 1.0f;
  fire.rise = 0.0f;
  fire.rise_accel = 0.04f;
  fire.size = 1.28f + 0.63f * fx_rand_unit();
  fire.grow = -0.04f;
  fire.angle = 360.0f * fx_rand_unit();
  fire.spin = 5.0f;
  fire.colour = colour;
  push_sprite(scene, fire);

  // Arrival throws two stones and ends the orb; the move below still runs but nothing more is
  // drawn in this step.
  if (step.pass.owner_near) {
    throw_stone(frame.ctx, fx.pos);
    throw_stone(frame.ctx, fx.pos);
    step.pass.end = true;
  }
  fx.pos += 50.0f * fx.dir;
}

void step_particle(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  // Sub 1 rises freely, sub 2 is thrown with a slight upward pull, and other values fall under
  // gravity.
  const std::uint8_t sub = fx.part.sub();
  if (sub == 1) {
    // Rising only: no drag and no ground; it ends with its life.
    fx.pos.z += fx.vz;
    fx.vz += 0.5f;
    return;
  }
  throw_particle(frame.ctx, fx, sub == 2 ? 0.5f : -3.0f);
  // The `or` keeps an end already set for this pass and adds the case where a bounce has just used
  // up the life.
  step.pass.end = step.pass.end || fx.life <= 0;
}

void step_smoke_scorch(FxFrame& frame, FxStep& step) {
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  // A negative colour with red lowered the most, by 0.28 to 0.4.
  push_ground_light(scene, fx.pos.x, fx.pos.y, {-0.4f * a, -0.3f * a, -0.2f * a}, 2.0f);
  // For the first five ticks there is only the ground light; smoke begins at age 5.
  if (fx.age < 5) return;
  if (fx_rand_unit() < 0.5f) {
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    // Smoke starts within a square 64 units wide, 32 to 159 units above the mark.
    const glm::vec3 at{fx.pos.x - 32.0f + 64.0f * u1, fx.pos.y - 32.0f + 64.0f * u2, fx.pos.z + 32.0f + 127.0f * u3};
    push_sprite(scene, debris_smoke(at, 0.48f + 0.31f * u4));
  }
  // Ends at age 25 even if life remains.
  step.pass.end = step.pass.end || fx.age >= 25;
}

void step_smoking_debris(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  throw_particle(frame.ctx, fx, -3.0f);
  // About one tick in ten leaves a puff. It comes after the throw, so the puff sits at the new
  // place, already lifted out of the ground.
  if (fx_rand_unit() < 0.1f) push_sprite(frame.ctx.scene, debris_smoke(fx.pos, 0.48f + 0.31f * fx_rand_unit()));
  step.pass.end = step.pass.end || fx.life <= 0;
}

}  // namespace orv::effects
