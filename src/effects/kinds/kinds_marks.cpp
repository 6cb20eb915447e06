// The steps of ground marks, rings and fading models.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

// Draws ground marks, lights, flames and fading models for a single tick, taking most of the
// fading from the life left. Marks, lights, sprites and bands are pushed into the scene on each
// call, while models are changed through the world. None of these steps sets `pass.end` or lowers
// the life, so none of them ends itself. Only the pulsing model and the shockwave store values in
// `fx.part` for the next tick, and the pulsing model also writes the quake shared by the frame.
// The life is turned into a float here so that the divisions below keep their fractions.
float life_of(const Fx& fx) { return static_cast<float>(fx.life); }


}  // namespace

void step_fading_model(FxFrame& frame, FxStep& step) {
  // Opacity reaches 1 at life 10 and falls by a tenth with each life below it; longer lives give
  // values above 1.
  set_visual_opacity(frame.ctx.world, step.fx, 0.1f * life_of(step.fx));
}

void step_flare_scorch(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  set_visual_opacity(ctx.world, fx, life_of(fx) / 20.0f);
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  // The colour is negative, from -0.35 to -0.5 per channel as the draw goes from 0 to 1.
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, glm::vec3(-0.5f * a), 5.0f);
  // The mark stays at full strength down to life 14, then fades evenly: life 7 gives 0.5. The
  // model above fades on its own scale of 20.
  const float b = std::min(life_of(fx) / 14.0f, 1.0f);
  push_ground_mark(ctx.scene, "Effect/Flare.OZJ", fx.pos, 560.0f, {b, 0.8f * b, 0.3f * b}, 0.0f);
}

void step_flame_patch(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
  for (int i = 0; i < 6; ++i) {
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    Sprite s;
    s.texture = "Effect/Flame01.OZJ";
    s.life = 20;
    // Flames are scattered over a square 50 units wide, centred on the patch.
    s.pos = {fx.pos.x - 25.0f + 50.0f * u1, fx.pos.y - 25.0f + 50.0f * u2, fx.pos.z};
    s.damping = 1.0f;
    s.rise = 19.2f + 18.9f * u3;
    s.rise_accel = 0.0f;
    s.size = 0.64f + 0.63f * u4;
    push_sprite(ctx.scene, s);
  }
  // One tick in eight, on average, throws a stone.
  if (fx_rand_unit() < 0.125f) throw_stone(ctx, fx.pos);
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {a, 0.4f * a, 0.0f}, 3.0f);
  // The angle is zero for a direction along negative y and 90 degrees along positive x; the mark
  // takes degrees, hence the factor below.
  const float theta = std::atan2(fx.dir.x, -fx.dir.y);
  const float b = 0.8f + 0.3f * fx_rand_unit();
  push_ground_mark(ctx.scene, "Effect/Flame01.OZJ", fx.pos, 200.0f, glm::vec3(b), -theta * 57.29578f);
}

void step_glow_model(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  // The light depends on the effect having a model entity; without one the ground stays unlit.
  if (fx.second) {
    const float a = 0.7f + 0.3f * draw_unit(step.pass.draw);
    push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {0.3f * a, a, 0.6f * a}, 2.0f);
  }
  set_visual_opacity(ctx.world, fx, 0.1f * life_of(fx));
}

void step_pulsing_model(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  float size = fx.part.f32(4);
  float fade = fx.part.f32(8);
  // The divided fade is stored, so it compounds over the last 20 lives: 1.0, 0.83, 0.69.
  if (fx.life <= 20) fade /= 1.2f;
  // The sine's argument grows 0.2 radians a tick; its term adds up in the size.
  const float tick = static_cast<float>(ctx.scene.current_tick);
  // The phase comes from the scene's tick, not the effect's age, so pulsing models swell and
  // shrink together. The floor of 0.3 keeps the scale from reaching zero or turning over.
  size = std::max(size + 2.0f * std::sin(0.04f * 1000.0f * 0.005f * tick), 0.3f);
  fx.part.set_f32(4, size).set_f32(8, fade);
  set_visual_opacity(ctx.world, fx, fade);
  if (engine::Transform* t = model_transform(ctx.world, fx)) {
    t->scale = glm::vec3(size);
    // Ten degrees about the model's own y axis per tick: the parts are the cosine and sine of the
    // half angle, 5 degrees.
    t->rotation = t->rotation * glm::quat(0.9961947f, 0.0f, 0.08715574f, 0.0f);
  }
  // Picks one of six values from -3.0 to -0.5 in steps of 0.5. It replaces the frame's angle, so
  // the last writer in a tick decides.
  frame.quake.angle = (std::floor(6.0f * fx_rand_unit()) - 6.0f) * 0.5f;
}

void step_shockwave(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  const float r = fx.part.f32(4);
  const glm::vec3 colour = std::min(life_of(fx) / 10.0f, 1.0f) * fx.part.vec3(8);
  push_ground_mark(frame.ctx.scene, "Effect/Shockwave.OZJ", fx.pos, std::max(100.0f * r, 1.0f), colour, 0.0f);
  // Grows after drawing, so the first mark shows the starting size; each tick adds 100 units to
  // the mark.
  fx.part.set_f32(4, r + 1.0f);
}

void step_crater(FxFrame& frame, FxStep& step) {
  const float m = std::min(life_of(step.fx) / 10.0f, 1.0f);
  push_ground_mark(frame.ctx.scene, "Effect/cratered.OZT", step.fx.pos, 300.0f, glm::vec3(m), 0.0f);
}

void step_magic_circle(FxFrame& frame, FxStep& step) {
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  // The remainder is taken in whole numbers before the conversion, so a large tick loses no
  // precision. At 4 degrees per tick a full turn takes 90 ticks.
  const float angle = static_cast<float>((4u * scene.current_tick) % 360u);
  // Two bands at the same place, turning in opposite directions.
  for (const float a : {angle, -angle}) {
    scene.bands.push_back(Band{"Effect/Magic_Circle1.OZJ", scene.current_tick, fx.pos, 90.0f, 130.0f, 200.0f, a});
  }
  const float m = std::min(life_of(fx) / 5.0f, 1.0f);
  push_ground_mark(scene, "Effect/Magic_Ground2.OZJ", fx.pos, magic_mark_size(fx.life), {m, 0.4f * m, 0.2f * m}, 0.0f);
}

}  // namespace orv::effects
