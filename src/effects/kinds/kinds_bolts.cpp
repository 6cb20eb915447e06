// The steps of smoke bolts, slanting meteors, falling rocks and sky fireballs.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

Sprite rising_smoke(glm::vec3 at, std::int32_t life, float size, float grow, glm::vec3 colour, float fade_out) {
  Sprite s;
  s.texture = "Effect/smoke01.OZJ";
  s.life = life;
  s.pos = at;
  s.damping = 1.0f;
  // The puff climbs at a steady rate unless the caller clears rise, as the fireball landing does
  // to throw its smoke by velocity instead.
  s.rise = 1.0f;
  s.rise_accel = 0.0f;
  s.size = size;
  s.grow = grow;
  s.colour = colour;
  s.fade_out = fade_out;
  return s;
}

// The landing of a sky fireball: a burning model with a glowing scorch, smoke and a shake.
void land_sky_fireball(FxFrame& frame, Fx& fx, float ground) {
  FxContext& ctx = frame.ctx;
  const glm::vec3 h{fx.pos.x, fx.pos.y, ground};
  engine::Transform at = engine::Transform::from_translation(h);
  at.rotation = glm::angleAxis(glm::radians(360.0f * fx_rand_unit()), glm::vec3(0.0f, 0.0f, 1.0f));
  at.scale = glm::vec3(0.9f);
  const auto model = spawn_effect_model_animated(ctx, "Skill/Inferno01.bmd", at, 1, kEveryMesh, 1.0f, 0.5f,
                                                 {1.0f, 0.5f, 0.2f}, 0);
  queue_fx_spawn(ctx, KindPart::of(FxKind::FlareScorch), 35, h, kDefaultHeading, std::nullopt, model);

  for (int i = 0; i < 4; ++i) {
    // The value is dropped, but the draw still advances the shared generator; removing it would
    // shift the draws that follow.
    fx_rand_unit();  // the turn about the vertical leaves the up axis as it is
    // The tilt runs from -60 to 60 degrees from straight up, in the y-z plane. A draw of 0.75
    // gives 30 degrees and d = (0, -0.5, 0.866).
    const float a2 = glm::radians(120.0f * fx_rand_unit() - 60.0f);
    const glm::vec3 d{0.0f, -std::sin(a2), std::cos(a2)};
    Sprite s = rising_smoke({h.x, h.y, ground + 60.0f}, 30, 0.0f, 0.05f, {1.0f, 0.6f, 0.2f}, 6.0f);
    s.velocity = (4.0f + 5.0f * fx_rand_unit()) * d;
    s.damping = 0.1f;
    s.rise = 0.0f;
    // Replaces the size of 0 passed above, so the draws keep the order speed, size, angle.
    s.size = 1.2f + 0.6f * fx_rand_unit();
    s.angle = 360.0f * fx_rand_unit();
    push_sprite(ctx.scene, s);
  }
  // Gives an angle from -0.8 up to 0; a draw of 0.25 gives -0.6. The quake belongs to the frame,
  // so a second landing in the same frame overwrites it.
  frame.quake.angle = 0.8f * fx_rand_unit() - 0.8f;
  fx.pos = h;
  // A non-zero vz marks the ball as landed: step_sky_fireball tests it and draws the crater from
  // then on. It must stay 0 while the ball falls.
  fx.vz = 1.0f;
  // The crater's brightness is life / 24, so the cap keeps it at 1 or less. A ball landing with 12
  // left starts at half brightness.
  fx.life = std::min(fx.life, 24);
}

}  // namespace

void step_smoke_bolt(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  // The puffs and the light use the position before the move at the end of the step.
  for (int i = 0; i < 4; ++i) push_sprite(ctx.scene, make_smoke_puff(fx.pos, {0.8f, 0.8f, 1.0f}));
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {0.3f * a, 0.6f * a, a}, 3.0f);
  const float life = static_cast<float>(fx.life);
  // Life 10 gives opacity 1 and life 5 gives 0.5, so the bolt fades over its last ten ticks.
  set_visual_opacity(ctx.world, fx, 0.1f * life);
  // The second model is optional. Its scroll value is tied to the remaining life, so it shrinks
  // towards zero as the bolt runs out.
  if (fx.second) scroll_effect_model_texture(ctx.world, *fx.second, -0.2f * life);
  fx.pos += 60.0f * fx.dir;
}

void step_slant_meteor(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const float ground = step.pass.ground_height();
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  const float flicker = fx_rand_unit();
  // Opacity flickers between 0.4 and 0.7 on the shared generator, independently of the light,
  // which flickers with the animator's draw.
  set_visual_opacity(ctx.world, fx, 0.4f + 0.3f * flicker);
  const glm::vec3 colour{a, 0.1f * a, 0.0f};
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, colour, 2.0f);
  push_sprite(ctx.scene, meteor_fire(fx.pos, colour));
  // Tested before this pass's move, so the meteor is drawn once at its sunken position, while the
  // stones and the blast are placed from the ground height.
  if (ground > fx.pos.z) {
    for (int i = 0; i < 6; ++i) throw_stone(ctx, {fx.pos.x, fx.pos.y, ground});
    push_explosion_sheet(ctx.scene, {fx.pos.x, fx.pos.y, ground + 80.0f}, 1.0f);
    step.pass.end = true;
  }
  // A fixed slant of about 50 units a pass, some 20 degrees off the vertical. It also runs on the
  // landing pass, after the burst has used the position.
  fx.pos.x -= 17.1f;
  fx.pos.z -= 47.0f;
}

void step_falling_rock(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  // Without a fall record the rock drops straight down at 60 units a pass.
  fx.pos += step.fall ? step.fall->v : glm::vec3(0.0f, 0.0f, -60.0f);
  if (step.trail) move_joint_head(ctx.scene.joints, step.trail->joint, fx.pos);
  const float ground = step.pass.ground_height();  // under the point before the move
  const bool landed = fx.pos.z < ground;
  step.pass.end = fx.life <= 0 || landed;
  // Rocks with another sub, and rocks whose life ends in the air, finish without the burst below.
  if (!landed || fx.part.sub() != 0) return;

  const glm::vec3 h{fx.pos.x, fx.pos.y, ground};
  engine::Transform at = engine::Transform::from_translation(h);
  at.scale = glm::vec3(0.3f);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  look.alpha = 0.6f;
  look.colour_offset = {0.0f, 0.6f, 1.0f};
  look.skip_first = true;
  const auto model = spawn_effect_model(ctx, "Skill/Inferno01.bmd", at, look);
  KindPart grow = KindPart::of(FxKind::SteadyGrowModel);
  grow.set_f32(4, 0.04f).set_f32(8, 20.0f);
  queue_fx_spawn(ctx, grow, 12, h, kDefaultHeading, std::nullopt, model);

  for (int i = 0; i < 15; ++i) {
    // The draws go into named values because C++ leaves the evaluation order of call arguments
    // open, and the position and size must take them in a fixed order.
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    push_sprite(ctx.scene, rising_smoke({h.x - 80.0f + 160.0f * u1, h.y - 100.0f + 160.0f * u2, ground + 50.0f}, 30,
                                 2.0f + 0.8f * u3, 0.02f, {0.15f, 0.25f, 0.5f}, 30.0f));
  }
  for (int i = 0; i < 6; ++i) {
    // Each of the six stones picks its own model, and that draw comes before the particle is
    // spawned.
    const char* path = fx_rand_unit() < 0.5f ? "Skill/nyrathestone04.bmd" : "Skill/nyrathestone05.bmd";
    spawn_sprite_particle(ctx, path, h, 0, std::nullopt, 1.0f);
  }
  push_explosion_sheet(ctx.scene, {h.x, h.y, ground + 80.0f}, 4.0f);
  sound_at(ctx.world, "Sound/eExplosion.wav", h);
}

void step_sky_fireball(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  if (fx.vz != 0.0f) {
    // The crater left after the landing, fading with the life it kept.
    const float l = static_cast<float>(fx.life) / 24.0f;
    // Both the red light and the mark follow l: with 24 ticks left it is 1, with 6 left it is
    // 0.25. Both are stamped per tick, so they are pushed again on each pass.
    push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {l, 0.0f, 0.0f}, 4.0f);
    push_ground_mark(ctx.scene, "Effect/cratered.OZT", fx.pos, 150.0f, glm::vec3(l), 0.0f);
    return;
  }
  // Two fires overlap, one white and one orange. Each makes its own size and angle draws, so they
  // do not line up.
  push_sprite(ctx.scene, meteor_fire(fx.pos, {1.0f, 1.0f, 1.0f}));
  push_sprite(ctx.scene, meteor_fire(fx.pos, {1.0f, 0.4f, 0.0f}));
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  Sprite trail = rising_smoke(fx.pos, 20, 0.8f + 0.4f * u1, 0.04f, glm::vec3(0.6f), 8.0f);
  trail.angle = 360.0f * u2;
  push_sprite(ctx.scene, trail);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {1.0f, 0.4f, 0.1f}, 2.0f);

  const float ground = step.pass.ground_height();
  // The ball lands once it is less than 80 above the ground: over ground at 100 that means z below
  // 180. With a unit direction a pass moves it 60, so over level ground it lands before sinking
  // under the surface.
  if (ground + 80.0f > fx.pos.z) {
    // Landing replaces the move for this pass and sets vz, so the next pass takes the crater
    // branch.
    land_sky_fireball(frame, fx, ground);
  } else {
    fx.pos += 60.0f * fx.dir;
  }
}

}  // namespace orv::effects
