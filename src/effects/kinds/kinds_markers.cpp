// The steps of the click-to-move marker's pieces.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/marker_part.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

// The last ten ticks lower the fade by 0.05 a tick and the brightness by the new fade.
void fade_last_ticks(std::int32_t life, float& fade, float& brightness) {
  if (life >= 11) return;
  // The fade drops first and then scales the brightness, so dimming speeds up. From 1.0 for both,
  // brightness goes to 0.95, 0.855, then about 0.73.
  fade -= 0.05f;
  brightness *= fade;
}

// Splits the unit range into thirds that give -2, 0 and 2.
float grid_step(float u) { return 2.0f * std::floor(3.0f * u - 1.0f); }

}  // namespace

void step_marker_model(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  step.pass.end = fx.life <= 0;
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  Sprite spark;
  spark.texture = "Effect/Spark03.OZJ";
  spark.life = 16;
  spark.pos = {fx.pos.x, fx.pos.y, fx.pos.z + 110.0f};
  spark.velocity = {grid_step(u1), grid_step(u2), grid_step(u3)};
  spark.size = 0.4f + 0.4f * u4;
  spark.grow = -0.02f;
  spark.colour = {1.0f, 0.7f, 0.3f};
  spark.fade_out = 10.0f;
  push_sprite(ctx.scene, spark);

  // Rings start at lives such as 30, 15 and 0. The first test keeps out negative multiples, since
  // -15 % 15 is also zero.
  if (fx.life >= 0 && fx.life % 15 == 0) {
    KindPart ring = KindPart::of(FxKind::MarkerRing);
    // Size, fade and brightness, in the slots `step_marker_ring` reads and writes back.
    ring.set_f32(4, 1.2f).set_f32(8, 1.0f).set_f32(12, 1.0f);
    const engine::Entity e = queue_fx_spawn(ctx, ring, 20, fx.pos, fx.dir, std::nullopt, std::nullopt);
    ctx.commands.entity(e).insert(MarkerPart{});
  }
  // Full opacity down to life 11, then 0.05 less per tick: 0.95 at life 10 and 0.45 at life 0.
  set_visual_opacity(ctx.world, fx, 1.0f - 0.05f * static_cast<float>(std::max(0, 11 - fx.life)));
}

void step_marker_ring(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  const float size = fx.part.f32(4) - 0.04f;
  float fade = fx.part.f32(8);
  float brightness = fx.part.f32(12);
  fade_last_ticks(fx.life, fade, brightness);
  push_ground_mark(frame.ctx.scene, "Effect/cursorpin01.OZJ", fx.pos, std::max(100.0f * size, 1.0f),
                   {brightness, 0.7f * brightness, 0.3f * brightness}, 0.0f);
  // Ends on whichever comes first. A ring that starts at 1.2 and loses 0.04 a tick needs about 25
  // steps to get down to 0.2.
  step.pass.end = fx.life <= 0 || size <= 0.2f;
  fx.part.set_f32(4, size).set_f32(8, fade).set_f32(12, brightness);
}

void step_marker_pin(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  step.pass.end = fx.life <= 0;
  float size = fx.part.f32(4);
  bool growing = fx.part.sub() != 0;
  // The size swings between two turning points, and between them the stored direction decides.
  // Growing from 1.7 gives 1.85, which turns the next tick to shrinking, back to 1.7.
  if (size >= 1.8f) {
    growing = false;
  } else if (size <= 0.8f || growing) {
    growing = true;
  }
  size += growing ? 0.15f : -0.15f;
  push_ground_mark(frame.ctx.scene, "Effect/cursorpin02.OZJ", fx.pos, std::max(100.0f * size, 1.0f),
                   {1.0f, 0.7f, 0.3f}, 0.0f);
  fx.part.set_f32(4, size);
  // Without the stored direction, a size between the turning points could not tell growing from
  // shrinking.
  fx.part.set_sub(growing ? 1 : 0);
}

void step_marker_impact(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  step.pass.end = fx.life <= 0;
  float fade = fx.part.f32(4);
  float brightness = fx.part.f32(8);
  fade_last_ticks(fx.life, fade, brightness);
  // In the last ticks the fade counts twice, as the brightness has already been scaled by it: 0.95
  // for both gives about 0.90.
  const float c = brightness * fade;
  const glm::vec3 colour{c, 0.7f * c, 0.3f * c};
  const float angle = 2.0f * static_cast<float>(fx.age);
  // Two copies of different size turn against each other, 2 degrees per tick each, with the angle
  // taken from age so nothing needs storing.
  push_ground_mark(frame.ctx.scene, "Effect/empact01.OZJ", fx.pos, 80.0f, colour, -angle);
  push_ground_mark(frame.ctx.scene, "Effect/empact01.OZJ", fx.pos, 96.0f, colour, angle);
  fx.part.set_f32(4, fade).set_f32(8, brightness);
}

}  // namespace orv::effects
