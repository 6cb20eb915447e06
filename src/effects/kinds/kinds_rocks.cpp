// Solid things: ground cracks that fade, sink, throw stones and shake the screen; a snowball that
// shatters; a falling staff and a bouncing fire rock that burst into stones; a spinning bolt.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/kinds/quake_crack.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace orv::effects {
namespace {


// Between 0.7 and 1.0, taken from the pass's own draw and not from fx_rand_unit, so the flicker
// does not shift the other random values.
float rock_light(const FxPass& pass) { return 0.7f + 0.3f * draw_unit(pass.draw); }

Sprite rock_smoke(glm::vec3 pos) {
  Sprite smoke = sprite_at("Effect/smoke01.OZJ", 16, pos, 1.0f);
  smoke.rise = 1.0f;
  // Replaces the size of 1.0 given above with one between 0.48 and 0.79.
  smoke.size = 0.48f + 0.31f * fx_rand_unit();
  smoke.grow = 0.05f;
  smoke.fade_out = 8.0f;
  return smoke;
}

Sprite rock_fire(glm::vec3 pos) {
  Sprite fire = fire_strip("Effect/Fire01.OZJ", pos);
  fire.rise_accel = 0.04f;
  fire.size = 1.28f + 0.63f * fx_rand_unit();
  fire.grow = -0.04f;
  fire.angle = 360.0f * fx_rand_unit();
  fire.spin = 5.0f;
  return fire;
}

}  // namespace

void step_quake_crack(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  // Shakes on every third tick down to life 18, by at most 0.4 either way. The angle is shared by
  // the frame, so the last crack to write it wins.
  if (fx.part.u8(2) != 0 && pass.life >= 16 && pass.life % 3 == 0) frame.quake.angle = 0.8f * fx_rand_unit() - 0.4f;
  const float opacity = quake_crack_opacity(fx.part, pass.life);
  // Sinks half a unit per tick once life is under the threshold: with 10, the ticks from 9 to 0
  // lower it by 5.
  if (pass.life < fx.part.i32(16)) fx.pos.z -= 0.5f;
  if (fx.part.sub() != 0) {
    // Stones stop below life 5. Before that a tick has one chance in ten of throwing one from
    // within 150 of the centre.
    if (pass.life >= 5 && fx_rand_unit() < 0.1f) {
      const float theta = 2.0f * glm::pi<float>() * fx_rand_unit();
      const float d = 150.0f * fx_rand_unit();
      throw_stone(ctx, fx.pos + d * glm::vec3(-std::sin(theta), std::cos(theta), 0.0f));
    }
    push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {rock_light(pass), 0.0f, 0.0f}, 1.0f);
  }
  if (engine::Transform* visual = model_transform(ctx.world, fx)) {
    visual->translation = fx.pos;
    // Reading fx.second is allowed here because a transform was found for the effect's model.
    set_model_opacity(ctx.world, *fx.second, opacity);
  }
}

void step_falling_snowball(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  if (step.fall) {
    // The move uses the speed from before gravity is added: from rest the first three ticks drop
    // 0, 2.5 and 5.
    fx.pos += step.fall->v;
    step.fall->v.z -= 2.5f;
  }
  if (engine::Transform* visual = model_transform(ctx.world, fx)) visual->translation = fx.pos;
  // Shatters near the owner or once the ground is above it. If its life runs out first it ends
  // without pieces or sound.
  if (!pass.owner_near && !(pass.ground_height() > fx.pos.z)) return;

  ModelLook look;
  look.colour_offset = {0.4f, 0.48f, 0.58f};
  for (const std::string_view model : {"Skill/Snow02.bmd", "Skill/Snow03.bmd"}) {
    const engine::Transform placed{fx.pos, turn(kVertical, 360.0f * fx_rand_unit()), glm::vec3(0.45833331f)};
    const auto piece = spawn_effect_model(ctx, model, placed, look);
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    const float theta = 2.0f * glm::pi<float>() * u1;
    Fx debris;
    debris.part = KindPart::of(FxKind::SmokingDebris);
    debris.second = piece;
    debris.life = static_cast<std::int32_t>(20.0f + 10.0f * u3);
    debris.pos = fx.pos;
    debris.dir = fx.dir;
    // A level speed of 6.4 to 20 in a random direction; the upward part is kept apart in vz.
    debris.vel = (6.4f + 13.6f * u2) * glm::vec3(-std::sin(theta), std::cos(theta), 0.0f);
    debris.vz = 8.0f + 8.0f * u4;
    const engine::Entity spawned = queue_fx(ctx, debris);
    ctx.commands.entity(spawned).insert(engine::Transform{});  // its pieces fly by pos alone
    push_sprite(ctx.scene, rock_smoke(fx.pos));
  }
  sound_at(ctx.world, "Sound/eBreak.wav", fx.pos);
  // Set again after the burst, since life may still be left and the ball would otherwise shatter
  // once more next tick.
  pass.end = true;
}

void step_falling_staff(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  // No gravity is added here, so the staff comes down at a steady speed.
  if (step.fall) fx.pos += step.fall->v;
  const float a = rock_light(pass);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {0.2f * a, 0.4f * a, a}, 2.0f);
  const float ground = pass.ground_height();
  if (ground > fx.pos.z) {
    pass.end = true;
    // The burst is placed at ground height, as the staff has already passed below it.
    spawn_stone_burst(ctx, {fx.pos.x, fx.pos.y, ground});
  }
}

void step_piercing_shot(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  fx.pos += 70.0f * fx.dir;
  pass.end = pass.life <= 0;
  if (engine::Transform* visual = model_transform(ctx.world, fx)) {
    visual->translation = fx.pos;
    // A quarter turn per tick about the model's Y axis, applied before the turn onto the flight
    // direction.
    visual->rotation = facing(fx.dir) * turn({0.0f, 1.0f, 0.0f}, static_cast<float>(fx.age) * 90.0f);
  }
  if (fx_rand_unit() < 0.5f) push_sprite(ctx.scene, rock_smoke(fx.pos));
  for (int i = 0; i < 2; ++i) push_sprite(ctx.scene, rock_fire(fx.pos));
  Sprite glint = sprite_at("Effect/Shiny02.OZJ", 1, fx.pos, 1.6f + 1.4f * fx_rand_unit());
  glint.angle = 360.0f * fx_rand_unit();
  push_sprite(ctx.scene, glint);
  const float a = rock_light(pass);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {0.6f * a, 0.8f * a, 0.8f * a}, 2.0f);
}

void step_bouncing_fire_rock(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  // Light and flame are placed where the rock was before this tick's move.
  const glm::vec3 start = fx.pos;
  pass.end = pass.life <= 0;
  const float a = rock_light(pass);
  const glm::vec3 colour(a, 0.1f * a, 0.0f);
  push_ground_light(ctx.scene, start.x, start.y, colour, 2.0f);
  Sprite fire = rock_fire(start);
  fire.colour = colour;
  push_sprite(ctx.scene, fire);
  const float ground = pass.ground_height();
  if (step.fall) {
    fx.pos += step.fall->v;
    step.fall->v.z -= 2.0f;
    if (ground > fx.pos.z) {
      fx.pos.z = ground;
      step.fall->v.x *= 0.5f;
      step.fall->v.y *= 0.5f;
      // The upward speed is set, not mirrored, so bounces do not lose height: from 10, less 2 per
      // tick, the rock is back at the same level after 11 moves and strikes again on the 12th.
      // Only the level speed is halved.
      step.fall->v.z = 10.0f;
      // The growth adds up, so two bounces make the model 1.21 times its size.
      if (engine::Transform* visual = model_transform(ctx.world, fx)) visual->scale *= 1.1f;
    }
  }
  // Bursts at life 1, one tick before the usual end, and ends the pass in the same step so the
  // stones come once.
  if (pass.life < 2) {
    pass.end = true;
    spawn_stone_burst(ctx, {fx.pos.x, fx.pos.y, ground});
  }
}

}  // namespace orv::effects
