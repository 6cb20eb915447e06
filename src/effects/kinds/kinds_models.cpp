// The steps of model-driving kinds: each moves, scales, turns or fades the effect's model
// (`second`); a few also light the ground or draw a sprite.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/xelvorn/xelvorn_effects.hpp"

#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace orv::effects {

// Moves, scales, turns and fades the models of running effects, mostly by looking up the transform
// with `model_transform` and setting opacity through `give_model_opacity`. When no transform is
// found the model's part is skipped, though several steps still move the effect or light the
// ground. Opacity comes from the life left, the age, a pose table or values in `fx.part`; the puff
// and the drop write theirs back for the next tick. Only the pose table and xelvorn steps set
// `pass.end` here, and the buff aura shortens `fx.life` to start its own fade.
void step_side_grow_model(FxFrame& frame, FxStep& step) {
  auto& world = frame.ctx.world;
  Fx& fx = step.fx;
  engine::Transform* model = model_transform(world, fx);
  if (!model) return;
  const float side = fx.part.f32(4);
  const float growth = fx.part.f32(8);
  // Computed from age, not added up: a growth of 0.1 gives 0.2 at age 0 and 1.0 at age 8.
  model->scale = glm::vec3(fx_age(step) * growth + 0.2f);
  if (step.pass.owner_found) {
    const glm::vec3 o = step.pass.owner_pos;
    // The offset is the horizontal direction turned a quarter, so the sign of `side` picks the
    // side of the owner. Without an owner the model keeps its last place.
    model->translation = {o.x - side * fx.dir.y, o.y + side * fx.dir.x, o.z + 120.0f};
  }
  give_model_opacity(world, fx, pass_life(step) * 0.1f);
}

void step_follow_fade_model(FxFrame& frame, FxStep& step) {
  // When the owner is gone the effect keeps the last position it was given.
  if (step.pass.owner_found) step.fx.pos = step.pass.owner_pos;
  give_model_opacity(frame.ctx.world, step.fx, std::min(pass_life(step) * 0.1f, 1.0f));
}

void step_swelling_glow_model(FxFrame& frame, FxStep& step) {
  if (engine::Transform* model = model_transform(frame.ctx.world, step.fx)) model->scale += glm::vec3(0.01f);
  // The light fades from a factor of 2 at age 0 to 0 at age 20; the test stops it from going
  // negative after that.
  if (step.fx.age <= 20) {
    const float k = (20.0f - fx_age(step)) / 10.0f;
    push_light(frame.ctx.scene, step.fx.pos, {0.5f * k, k, 0.8f * k}, 3.0f);
  }
}

void step_puff_model(FxFrame& frame, FxStep& step) {
  KindPart& part = step.fx.part;
  float s = part.f32(4);
  float g = part.f32(8);
  float a = part.f32(12);
  // Growth speeds up and then stops for the last lives. From size 1.0 and growth 0.1 the sizes are
  // 1.1, 1.3 and 1.6, because the growth rises only after it has been used.
  if (step.pass.life >= 5) {
    s += g;
    g += 0.1f;
  }
  // The fade runs on every tick, even after growth has stopped: 1.0, 0.71, 0.51.
  a /= 1.4f;
  part.set_f32(4, s).set_f32(8, g).set_f32(12, a);
  if (engine::Transform* model = model_transform(frame.ctx.world, step.fx)) {
    model->scale = glm::vec3(s);
    give_model_opacity(frame.ctx.world, step.fx, a);
  }
}

void step_pose_table_model(FxFrame& frame, FxStep& step) {
  const auto& heads = frame.ctx.scene.pose_table;
  const auto it = heads.find(step.fx.part.u32(4));
  // A missing pose is tolerated at ages 0 and 1, leaving the model as it is; from age 2 it ends
  // the effect. While a pose is found, `pass.end` is not touched.
  if (it == heads.end()) {
    step.pass.end = step.pass.life <= 0 || step.fx.age >= 2;
    return;
  }
  engine::Transform* model = model_transform(frame.ctx.world, step.fx);
  if (!model) return;
  const JointHead& pose = it->second;
  model->translation = pose.head;
  const glm::vec3 forward(0.0f, -1.0f, 0.0f);
  // The model points along negative y at rest, so the rotation carries that axis onto the pose's
  // direction. The same axis is the fallback for the direction.
  model->rotation = turn_onto(forward, unit_or(pose.direction, forward));
  give_model_opacity(frame.ctx.world, step.fx, pose.brightness);
}

void step_steady_grow_model(FxFrame& frame, FxStep& step) {
  engine::Transform* model = model_transform(frame.ctx.world, step.fx);
  if (!model) return;
  model->scale += glm::vec3(step.fx.part.f32(4));
  // Slot 8 is the life at which opacity equals 1, so it must not be zero.
  give_model_opacity(frame.ctx.world, step.fx, pass_life(step) / step.fx.part.f32(8));
}

void step_drift_grow_model(FxFrame& frame, FxStep& step) {
  if (engine::Transform* model = model_transform(frame.ctx.world, step.fx)) {
    // Grows fast until the scale passes 2, then slowly: 1.0 goes to 2.2, then 2.3.
    const float grow = model->scale.x > 2.0f ? 0.1f : 1.2f;
    model->scale += glm::vec3(grow);
    model->translation += glm::vec3(-1.2f, 0.0f, -1.8f);
    // Tests the scale after growing, so the fade by life begins on the very tick that passes 2;
    // before that opacity is fixed at 1.5.
    give_model_opacity(frame.ctx.world, step.fx, model->scale.x > 2.0f ? pass_life(step) / 30.0f : 1.5f);
  }
  const float c = -0.5f * (0.7f + 0.3f * pass_unit(step.pass));
  push_light(frame.ctx.scene, step.fx.pos, glm::vec3(c), 5.0f);
}

void step_drop_model(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  const float v = fx.part.f32(4);
  fx.pos.z -= v;
  // The speed rises after the move, so a drop starting at 0 falls 0, 60, then 120 units.
  fx.part.set_f32(4, v + 60.0f);
  if (engine::Transform* model = model_transform(frame.ctx.world, fx)) {
    model->translation = fx.pos;
    give_model_opacity(frame.ctx.world, fx, pass_life(step) / 20.0f);
  }
}

void step_lance_flight(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  fx.pos += fx.dir * 5.0f;
  if (engine::Transform* model = model_transform(frame.ctx.world, fx)) {
    model->translation = fx.pos;
    // The two factors make 0.015 per life, so life 20 gives an opacity of 0.3.
    give_model_opacity(frame.ctx.world, fx, pass_life(step) * 0.3f * 0.05f);
  }
}

void step_buff_aura(FxFrame& frame, FxStep& step) {
  auto& world = frame.ctx.world;
  Fx& fx = step.fx;
  const FxPass& pass = step.pass;
  if (pass.owner_found) {
    fx.pos = pass.owner_pos;
    if (engine::Transform* model = model_transform(world, fx)) model->translation = pass.owner_pos;
  }
  if (fx.part.sub() != 0 && pass.life >= 11) {
    // The flame circles at radius 60, 20 degrees per tick or 18 ticks a lap. Slot 4 is a starting
    // angle in degrees, which lets auras run out of phase. Its height sways from 10 to 50 units
    // above the effect.
    const float theta = glm::radians(20.0f * fx_age(step) + fx.part.f32(4));
    const glm::vec3 at{fx.pos.x + 60.0f * std::cos(theta), fx.pos.y + 60.0f * std::sin(theta),
                       fx.pos.z + 30.0f + 20.0f * std::sin(0.4f * fx_age(step))};
    Sprite s = sprite_of("Effect/Fire03.OZJ", 24, at);
    s.sheet = fire_sheet();
    s.rise_accel = 0.04f;
    s.size = 2.0f;
    s.colour = {0.6f, 0.8f, 1.0f};
    s.size_mul = 0.95f;
    push_sprite(frame.ctx.scene, std::move(s));
  }
  if (pass.life >= 11) {
    // While the owner is present and still listed as buffed the step leaves here, so neither life
    // nor opacity is changed.
    if (pass.owner_found && fx.owner && frame.buffed_57.contains(*fx.owner)) return;
    fx.life = 10;  // the buff is gone: fade out over ten passes
  }
  give_model_opacity(world, fx, pass_life(step) * 0.05f);
}

void step_fade_out_model(FxFrame& frame, FxStep& step) {
  // Opacity is untouched until life 4, which gives 0.8, then drops by a fifth per life.
  if (step.pass.life < 5) give_model_opacity(frame.ctx.world, step.fx, pass_life(step) / 5.0f);
}

void step_fade_in_out_model(FxFrame& frame, FxStep& step) {
  const float life = pass_life(step);
  float x = 0.0f;
  if (step.fx.part.sub() == 0)
    x = step.pass.life <= 240 ? std::min(life * 0.1f, 1.0f) : (250.0f - life) * 0.1f;
  else
    x = step.pass.life >= 11 ? (30.0f - life) * 0.1f : life * 0.1f;
  give_model_opacity(frame.ctx.world, step.fx, x);
}

void step_rising_spin_model(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  fx.pos.z += 2.0f;
  if (engine::Transform* model = model_transform(frame.ctx.world, fx)) {
    const glm::quat turn20(0.9848077f, 0.0f, 0.0f, 0.17364818f);  // 20 degrees about the vertical
    // Multiplying on the left turns about the world's vertical, whatever tilt the model already
    // has.
    model->rotation = turn20 * model->rotation;
    give_model_opacity(frame.ctx.world, fx, pass_life(step) / 20.0f);
  }
  const float k = 0.7f + 0.3f * pass_unit(step.pass);
  push_light(frame.ctx.scene, fx.pos, {0.1f * k, 0.3f * k, 0.8f * k}, 5.0f);
}

void step_swell_fade_model(FxFrame& frame, FxStep& step) {
  engine::Transform* model = model_transform(frame.ctx.world, step.fx);
  if (!model) return;
  model->scale = glm::vec3(fx_age(step) * 0.2f + 0.6f);
  // Each tick divides the opacity by 1.5: 1.0, 0.67, 0.44. It depends on age alone, so nothing is
  // stored.
  give_model_opacity(frame.ctx.world, step.fx, static_cast<float>(std::pow(1.5, -step.fx.age)));
}

void step_spinning_fall(FxFrame&, FxStep& step) {
  // An effect without fall data stays where it is.
  if (step.fall) step.fx.pos += step.fall->v;
}

void step_xelvorn(FxFrame& frame, FxStep& step) {
  // The anchor: the owner while it stands, else the effect's own place at the start of the tick.
  const glm::vec3 anchor = step.pass.owner_found ? step.pass.owner_pos : step.fx.pos;
  // Runs before the life test, so the last tick is still animated; the animation can also end the
  // effect early by returning true.
  const bool done = xelvorn::animate_xelvorn_effects(frame, step.self, step.fx, anchor, frame.quake);
  step.pass.end = done || step.pass.life <= 0;
}

}  // namespace orv::effects
