// The steps of sprite, light and ground-mark kinds: each pass they push records into the scene,
// some while flying along a path, exploding, or driving a model as well.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace orv::effects {

// Plays the seven frames while life falls from 15 to 8, then holds the last frame while it sinks,
// dims and grows. The sprite lives one tick, so the flash shows only as long as this step keeps
// pushing it.
void step_firecracker_flash(FxFrame& frame, FxStep& step) {
  static constexpr std::array<std::string_view, 7> kFrames = {
      "Effect/firecracker0001.OZJ", "Effect/firecracker0002.OZJ", "Effect/firecracker0003.OZJ",
      "Effect/firecracker0004.OZJ", "Effect/firecracker0005.OZJ", "Effect/firecracker0006.OZJ",
      "Effect/firecracker0007.OZJ"};
  Fx& fx = step.fx;
  KindPart& part = fx.part;
  glm::vec3 colour = part.vec3(4);
  float size = part.f32(16);
  std::size_t n = 6;
  if (step.pass.life >= 8) {
    // Seven steps of life spread over the frames: life 15 gives 0, life 12 gives 2.6 and so frame
    // 2, life 8 gives 6.1 and so frame 6. The clamp keeps a life above 15 on frame 0 instead of a
    // negative index.
    const auto index = static_cast<std::int32_t>((15.0f - pass_life(step)) * 0.875f);
    n = static_cast<std::size_t>(std::clamp(index, 0, 6));
  } else {
    fx.pos.z -= 1.0f;
    colour /= 1.05f;
    size *= 1.02f;
    // Dimming and growth build up over the passes, so the new values must go back into the part.
    part.set_vec3(4, colour).set_f32(16, size);
  }
  Sprite s = sprite_of(kFrames[n], 1, fx.pos);
  s.size = size;
  s.angle = part.f32(20);
  s.colour = colour;
  push_sprite(frame.ctx.scene, std::move(s));
}

void step_fire_bolt(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  Scene& scene = frame.ctx.scene;
  // Moves first, so the flames, the light and the explosion are all placed at the new position.
  fx.pos += fx.dir * 30.0f;
  const float d1 = fx_rand_unit();
  fx_rand_unit();  // drawn, not used
  const float d3 = fx_rand_unit();
  // The flames get bigger as life runs down: with d1 = 0.5 the size is 0.15 at life 14 and 1.5 at
  // life 5. Both flames of a pass share it and differ only in angle.
  const float size = (2.0f + 2.0f * d1) * (15.0f - pass_life(step)) / 20.0f;
  // The direction turned by a quarter in the ground plane and scaled to 20, so one flame goes on
  // each side of the path.
  const glm::vec3 side{-20.0f * fx.dir.y, 20.0f * fx.dir.x, 0.0f};
  const auto fire = [&](glm::vec3 at, float angle) {
    Sprite s = sprite_of("Effect/Fire01.OZJ", 24, at);
    s.sheet = fire_sheet();
    s.rise_accel = 0.04f;
    s.size = size;
    s.grow = -0.04f;
    s.angle = angle;
    s.spin = 5.0f;
    push_sprite(scene, std::move(s));
  };
  fire(fx.pos + side, 360.0f * d3);
  fx_rand_unit();  // e1, not used
  const float e2 = fx_rand_unit();
  fire(fx.pos - side, 360.0f * e2);
  const float k = 0.7f + 0.3f * pass_unit(step.pass);
  push_light(scene, fx.pos, {0.5f * k, 0.5f * k, 0.8f * k}, 2.0f);
  // Tests for life 1 exactly, which ties the explosion to a single pass.
  if (step.pass.life == 1) spawn_explosion(frame.ctx, fx.pos - glm::vec3(0.0f, 0.0f, 80.0f));
}

void step_explosion_barrage(FxFrame& frame, FxStep& step) {
  const std::int32_t age = step.fx.age;
  // Leaves the odd ages 15, 17, 19, 21, 23 and 25, so six explosions at most. The return comes
  // before the draws, so idle passes use no random numbers.
  if (age < 15 || age > 25 || age % 2 == 0) return;
  const glm::vec3 base = step.pass.owner_found ? step.pass.owner_pos : step.fx.pos;
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  // Scatters each explosion up to 80 sideways, and from 110 below to 50 above the base.
  spawn_explosion(frame.ctx, {base.x - 80.0f + 160.0f * u1, base.y - 80.0f + 160.0f * u2, base.z - 110.0f + 160.0f * u3});
}

void step_smoke_shell(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  Scene& scene = frame.ctx.scene;
  fx.pos += fx.dir * 60.0f;
  const float k = 0.7f + 0.3f * pass_unit(step.pass);
  // One draw feeds this tint, and the smoke, flare and light all use it, so they flicker together.
  const glm::vec3 tint{0.3f * k, 0.6f * k, k};
  // Four puffs sprayed about (0.8, 0.8, 1).
  for (int i = 0; i < 4; ++i) push_sprite(scene, make_smoke_puff(fx.pos, {0.8f, 0.8f, 1.0f}));
  const glm::vec3 above = fx.pos + glm::vec3(0.0f, 0.0f, 50.0f);
  {
    const float d = fx_rand_unit();
    Sprite s = sprite_of("Effect/smoke01.OZJ", 50, above);
    s.rise = -1.0f;
    s.size = 1.2f + 0.48f * d;
    s.grow = 0.05f;
    s.colour = tint;
    s.fade_out = 50.0f;
    push_sprite(scene, std::move(s));
  }
  for (int i = 0; i < 2; ++i) {
    const float d = fx_rand_unit();
    Sprite s = sprite_of("Effect/Shiny02.OZJ", 1, above);
    s.size = 1.5f;
    s.angle = 360.0f * d;
    push_sprite(scene, std::move(s));
  }
  Sprite flare = sprite_of("Effect/flare01.OZJ", 1, above);
  flare.size = 3.5f;
  flare.colour = tint;
  push_sprite(scene, std::move(flare));
  push_light(scene, fx.pos, tint, 3.0f);
  // Done after the move at the top, so the model sits where the light of this pass is.
  if (engine::Transform* model = model_transform(frame.ctx.world, fx)) model->translation = fx.pos;
}

void step_glow_smoke(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  const bool warm = fx.part.sub() == 0;
  // Four ticks of life, one puff each.
  if (step.pass.life >= 33 && step.pass.life <= 36) {
    Sprite s = sprite_of("Effect/smoke01.OZJ", 50, fx.pos + glm::vec3(60.0f, -60.0f, 50.0f));
    s.size = 2.0f;
    s.grow = 0.05f;
    s.colour = warm ? glm::vec3(1.0f, 0.8f, 0.6f) : glm::vec3(0.6f, 0.8f, 1.0f);
    s.fade_out = 50.0f;
    push_sprite(frame.ctx.scene, std::move(s));
  }
  // Starts just below full: 0.875 at life 7, 0.5 at life 4. Life 8 would give exactly 1, so the
  // fade begins without a jump.
  if (step.pass.life < 8) give_model_opacity(frame.ctx.world, fx, pass_life(step) * 0.125f);
  push_light(frame.ctx.scene, fx.pos, warm ? glm::vec3(0.79f, 0.72f, 0.49f) : glm::vec3(0.35f, 0.6f, 1.0f), 2.0f);
}

void step_shockwave_ring(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  // The countdown is kept in the part, apart from the effect's life, and loses 1 a pass.
  const float c = fx.part.f32(4) - 1.0f;
  fx.part.set_f32(4, c);
  // Keeps an end that was already set and adds its own when the countdown is used up.
  step.pass.end = step.pass.end || c <= 0.0f;
  // A countdown of 3 gives size 300, so the ring shrinks inward. The floor of 1 keeps the last
  // mark, drawn on the ending pass, from having size 0 or less.
  push_ground_mark(frame.ctx.scene, "Effect/Shockwave.OZJ", fx.pos, std::max(c * 100.0f, 1.0f),
                   fx.part.sub() == 0 ? glm::vec3(0.6f) : glm::vec3(0.3f, 0.55f, 1.0f), 0.0f);
}

// Byte 1 the colour variant, byte 2 the turn flag; heading A (degrees) at 4, vertical speed w at
// 8, forward speed S at 12 and the base orientation q at 16..31 as (x, y, z, w).
void step_firefly(FxFrame& frame, FxStep& step) {
  static constexpr std::array<glm::vec3, 3> kPalette = {glm::vec3(0.4f, 0.8f, 0.6f), glm::vec3(0.4f, 0.6f, 0.8f),
                                                        glm::vec3(0.6f, 0.8f, 0.4f)};
  Fx& fx = step.fx;
  KindPart& part = fx.part;
  // A variant above 2 takes the third colour instead of reading past the palette.
  const glm::vec3 colour = kPalette[std::min<std::size_t>(part.sub(), 2)];
  float heading = part.f32(4);
  float rise = part.f32(8);
  const float speed = part.f32(12);
  // The quaternion constructor takes w first, but the part stores it last, hence offset 28 before
  // 16.
  const glm::quat base(part.f32(28), part.f32(16), part.f32(20), part.f32(24));

  // Whole steps from 64 to 95 scaled down, so the light flickers between 0.64 and 0.95.
  const float brightness = (std::floor(32.0f * fx_rand_unit()) + 64.0f) * 0.01f;
  Sprite s = sprite_of("Effect/flare01.OZJ", 1, fx.pos);
  s.colour = colour * brightness;
  push_sprite(frame.ctx.scene, std::move(s));

  float turn = std::floor(10.0f * fx_rand_unit());
  // The turn is 0 to 9 whole degrees and keeps one sign for the firefly's whole life, so it curls
  // to one side only.
  if (part.u8(2) != 0) turn = -turn;
  // About one pass in 32 throws the old vertical speed away for a whole number from -7 to 7. The
  // inner draw is made only then.
  if (std::floor(32.0f * fx_rand_unit()) == 0.0f) rise = std::floor(15.0f * fx_rand_unit()) - 7.0f;

  const float ground = step.pass.ground_height();
  const float low = ground + 50.0f;
  const float high = ground + 150.0f;

  const float f1 = fx_rand_unit();
  const float f2 = fx_rand_unit();
  heading += turn;
  rise = (std::floor(15.0f * f1) - 7.0f) * 0.2f + rise;
  // Outside the band from 50 to 150 above the ground the vertical speed is pulled back: below it
  // towards +5, above it towards -5. A rise of -5 below the band becomes -3, then -1.4. Inside the
  // band only the random nudges act.
  if (fx.pos.z < low) rise = 0.8f * rise + 1.0f;
  if (fx.pos.z > high) rise = 0.8f * rise - 1.0f;
  fx.pos.z += (std::floor(15.0f * f2) - 7.0f) * 0.3f;

  // The heading is applied after the base orientation, as a turn about the world's vertical.
  // Forward is -y in the model's own frame, hence -speed below.
  const glm::quat turned = glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 0.0f, 1.0f)) * base;
  fx.pos += turned * glm::vec3(0.0f, -speed, rise);
  part.set_f32(4, heading).set_f32(8, rise);
}

void step_water_jet(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  Scene& scene = frame.ctx.scene;
  const float age = static_cast<float>(fx.age);
  // Speeds up as it ages: 50 units at age 1, 60 at age 2.
  fx.pos += fx.dir * (10.0f * age + 40.0f);
  // The height is added to a copy, not to fx.pos, so it does not pile up over the passes. It falls
  // from 120 at age 1 to 60 at age 4 and stays there.
  const glm::vec3 mouth{fx.pos.x, fx.pos.y, fx.pos.z + std::max(140.0f - 20.0f * age, 60.0f)};
  if (engine::Transform* model = model_transform(frame.ctx.world, fx)) {
    model->translation = mouth;
    model->scale = glm::vec3(age * 0.02f + 0.4f);
  }
  const float k = 0.7f + 0.3f * pass_unit(step.pass);
  const glm::vec3 colour{0.1f * k, 0.3f * k, 0.6f * k};
  for (int i = 0; i < 4; ++i) {
    const float d1 = fx_rand_unit();
    const float d2 = fx_rand_unit();
    const float d3 = fx_rand_unit();
    Sprite s = sprite_of("Effect/waterFall5.OZJ", 20, mouth + glm::vec3(0.0f, 0.0f, 50.0f));
    s.velocity = {5.0f * d1 - 2.5f, 5.0f * d2 - 2.5f, 0.0f};
    s.grow = 0.1f;
    s.angle = 360.0f * d3;
    s.colour = colour;
    push_sprite(scene, std::move(s));
  }
  push_light(scene, mouth, colour, 3.0f);
}

void step_flame_ring(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  // Picks the look for the whole ring: spinning animated flames or plain ones. The two extra draws
  // belong to the first look only, so the variants use different amounts of random numbers.
  const bool sheets = fx.part.sub() != 0;
  for (int i = 0; i < 18; ++i) {
    const float theta = glm::radians(20.0f * static_cast<float>(i));
    const float d1 = fx_rand_unit();
    const float d2 = fx_rand_unit();
    // Eighteen places 20 degrees apart on a circle of radius 250, each shifted by up to 32 so the
    // ring looks uneven.
    const glm::vec3 at = fx.pos + glm::vec3(-250.0f * std::sin(theta), 250.0f * std::cos(theta), 0.0f) +
                         glm::vec3(64.0f * d1 - 32.0f, 64.0f * d2 - 32.0f, 0.0f);
    const float rise = 19.2f + 19.2f * fx_rand_unit();
    const float d4 = fx_rand_unit();
    if (sheets) {
      const float d5 = fx_rand_unit();
      const float d6 = fx_rand_unit();
      Sprite s = sprite_of("Effect/Fire05.OZJ", 20, at);
      s.sheet = fire_sheet();
      s.velocity = {0.0f, 0.0f, rise};
      s.rise_accel = 0.04f;
      s.size = 1.8f + 0.19f * d4;
      s.grow = -0.04f;
      s.angle = 360.0f * d5;
      s.spin = 10.0f + 10.0f * d6;
      s.fade_out = 24.0f;
      push_sprite(frame.ctx.scene, std::move(s));
    } else {
      Sprite s = sprite_of("Effect/Flame01.OZJ", 20, at);
      s.rise = rise;
      s.size = (0.64f + 0.63f * d4) * 1.2f;
      push_sprite(frame.ctx.scene, std::move(s));
    }
  }
}

void step_fire_jet(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  const float d1 = fx_rand_unit();
  Sprite s = sprite_of("Effect/Fire02.OZJ", 3, fx.pos);
  // The effect itself stays put; the flame flies off along its direction at 9.6 to 11.7.
  s.velocity = fx.dir * (9.6f + 2.1f * d1);
  s.damping = 1.05f;
  s.colour = glm::vec3(0.6f);
  s.fade_out = 3.0f;
  push_sprite(frame.ctx.scene, std::move(s));
  const float k = 0.7f + 0.3f * pass_unit(step.pass);
  push_light(frame.ctx.scene, fx.pos, {k, 0.6f * k, 0.3f * k}, 2.0f);
}

// Flies at a point 100 above its owner, at most 40 units a pass (its speed kept in vz).
void step_homing_flame(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  Scene& scene = frame.ctx.scene;
  // Gains 5 a pass, so from rest it reaches the limit of 40 on the eighth pass.
  const float speed = std::min(fx.vz + 5.0f, 40.0f);
  fx.vz = speed;
  const glm::vec3 target = pass.owner_found ? pass.owner_pos + glm::vec3(0.0f, 0.0f, 100.0f) : fx.pos;
  const glm::vec3 to = target - fx.pos;
  const float reach = glm::length(to);
  const glm::vec3 ahead = unit_or(to, fx.dir);
  // Capped by the distance left, so the flame cannot overshoot: 25 away at speed 40 moves it 25.
  const glm::vec3 move = ahead * std::min(reach, speed);
  const float moved = glm::length(move);
  // A zero move would mean dividing by zero, so the old direction is kept.
  if (moved != 0.0f && std::isfinite(moved)) fx.dir = move / moved;
  fx.pos += move;
  const float left = glm::length(fx.pos - target);
  // Measured after the move: from 95 away at speed 40 it arrives at 55 and explodes in the same
  // pass. Ending by age or by being 550 or more away brings no explosion.
  if (left <= 60.0f) {
    spawn_explosion(frame.ctx, fx.pos - glm::vec3(0.0f, 0.0f, 60.0f));
    pass.end = true;
  } else {
    pass.end = !pass.owner_found || pass.life <= 0 || left >= 550.0f;
  }
  // The trail is optional. Its head is moved after fx.pos so the ribbon reaches the flame's new
  // place.
  if (step.trail) move_joint_head(scene.joints, step.trail->joint, fx.pos);
  const float k = 0.7f + 0.3f * pass_unit(pass);
  push_light(scene, fx.pos, {k, 0.4f * k, 0.3f * k}, 1.0f);
  spawn_pulse_flare(frame.ctx, fx.pos);
  const float d = fx_rand_unit();
  Sprite s = sprite_of("Effect/smoke01.OZJ", 16, fx.pos);
  s.rise = 1.0f;
  s.size = 0.48f + 0.31f * d;
  s.grow = 0.05f;
  s.colour = {1.0f, 0.6f, 0.4f};
  s.fade_out = 8.0f;
  push_sprite(scene, std::move(s));
}

}  // namespace orv::effects
