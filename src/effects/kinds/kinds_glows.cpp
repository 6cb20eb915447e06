// Small kinds: a pulsing ground glow, a line of ground lights, a wave emitter and its rings, a
// flame creeping over the ground, a model flash and a cycling lightning mark.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::effects {
namespace {

// Runs small ground and model effects one tick per call, drawing marks, lights and sprites into
// the scene and changing models through the world. Each step sets `pass.end` once life runs out,
// and the flash and the lightning mark also end when they have faded to nothing. The wave emitter,
// wave ring and creeping flame carry their state between ticks in the numbered slots of `fx.part`;
// the others work theirs out from life or age. The emitter fills the slots that the wave ring step
// reads, so the two must agree on the layout.
constexpr std::array<std::string_view, 5> kLightningMarks = {
    "Effect/eff_lightinga01.OZJ", "Effect/eff_lightinga02.OZJ", "Effect/eff_lightinga03.OZJ",
    "Effect/eff_lightinga04.OZJ", "Effect/eff_lightinga05.OZJ"};

}  // namespace

void step_glow_circle(FxFrame& frame, FxStep& step) {
  const Fx& fx = step.fx;
  const std::int32_t life = step.pass.life;
  step.pass.end = life <= 0;
  // The glow follows a sine while life is 5 or more, giving 0.5 at life 60 and about 1.5 near life
  // 29. Below 5 it falls in a straight line: 0.8 at life 4, 0.2 at life 1.
  const float b = life >= 5 ? std::sin(0.05f * static_cast<float>(60 - life)) + 0.5f : 0.2f * static_cast<float>(life);
  push_ground_mark(frame.ctx.scene, "Effect/Magic_Ground2.OZJ", fx.pos, std::max(100.0f * fx.part.f32(4), 1.0f),
                   {b, 0.5f * b, 0.1f * b}, -fx.part.f32(8));
}

void step_light_line(FxFrame& frame, FxStep& step) {
  const Fx& fx = step.fx;
  step.pass.end = step.pass.life <= 0;
  const glm::vec3 colour = fx.part.vec3(4);
  for (int i = 1; i <= 20; ++i) {
    // The lights lie 50 to 1000 units ahead, with none at the effect's own place.
    const float along = 50.0f * static_cast<float>(i);
    push_ground_light(frame.ctx.scene, fx.pos.x + along * fx.dir.x, fx.pos.y + along * fx.dir.y, colour, 2.0f);
  }
}

void step_wave_emitter(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const std::int32_t life = step.pass.life;
  step.pass.end = life <= 0;
  // The divided value is stored, so the fade compounds: 1.0 becomes 0.625, then about 0.39.
  const float opacity = fx.part.f32(4) / 1.6f;
  fx.part.set_f32(4, opacity);
  set_visual_opacity(ctx.world, fx, opacity);
  // The last ticks only fade the emitter's own model; no ring starts below life 6.
  if (life < 6) return;
  // The right-hand quaternion is a quarter turn about x. It applies first, in the model's own
  // frame, and the facing follows.
  const glm::quat lying = facing(fx.dir) * glm::quat(0.70710677f, 0.70710677f, 0.0f, 0.0f);
  const glm::vec3 at(fx.pos.x, fx.pos.y, fx.pos.z - 50.0f);
  // Later rings start smaller: 1.0 at life 20, 0.3 at life 6.
  const float scale = 0.05f * static_cast<float>(life);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  const auto model = spawn_effect_model(ctx, "Skill/m_waves.bmd", engine::Transform{at, lying, glm::vec3(scale)}, look);
  // In slot order: scale, growth per tick, increase of that growth, largest scale, opacity
  // divisor, opacity and spin in degrees.
  const KindPart ring = KindPart::of(FxKind::WaveRing)
                            .set_f32(4, scale)
                            .set_f32(8, 0.01f)
                            .set_f32(12, 0.01f)
                            .set_f32(16, 1.5f)
                            .set_f32(20, 1.5f)
                            .set_f32(24, 1.0f)
                            .set_f32(28, 0.0f);
  queue_fx_spawn(ctx, ring, 15, at, {0.0f, -1.0f, 0.0f}, std::nullopt, model);
}

void step_wave_ring(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  step.pass.end = step.pass.life <= 0;
  const float grown = fx.part.f32(4) + fx.part.f32(8);
  const float largest = fx.part.f32(16);
  // A limit that is not a number means no limit. With the emitter's values a scale of 1.0 goes to
  // 1.01, 1.03, then 1.06, and stops at 1.5.
  const float scale = std::isnan(largest) ? grown : std::min(grown, largest);
  const float opacity = fx.part.f32(24) / fx.part.f32(20);
  // Stored before the model is looked up, so the ring's state advances even when there is no
  // transform.
  fx.part.set_f32(4, scale).set_f32(8, fx.part.f32(8) + fx.part.f32(12)).set_f32(24, opacity);
  if (engine::Transform* visual = model_transform(frame.ctx.world, fx)) {
    visual->scale = glm::vec3(scale);
    visual->rotation = visual->rotation * turn({0.0f, 0.0f, 1.0f}, -fx.part.f32(28));
    set_model_opacity(frame.ctx.world, *fx.second, opacity);
  }
}

void step_creeping_flame(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  step.pass.end = step.pass.life <= 0;
  fx.pos.x += 35.0f * fx.dir.x;
  fx.pos.y += 35.0f * fx.dir.y;
  // Height is taken afresh from the ground after the sideways move, so the flame follows slopes.
  fx.pos.z = ground_at(ctx, fx.pos.x, fx.pos.y) + 3.0f;
  float size = fx.part.f32(4) - (fx.part.sub() != 0 ? 0.14f : 0.04f);
  // A size under 0.1 snaps to zero and stays there, since later subtractions fall under the same
  // test; the model never gets a negative scale.
  if (size < 0.1f) size = 0.0f;
  fx.part.set_f32(4, size);
  if (engine::Transform* visual = model_transform(ctx.world, fx)) visual->scale = glm::vec3(size);

  // Sprite size comes from the model's size less a random 0 to 0.19. At size 1.0 that is 2.1 at
  // most, and from size 0.4 down no sprite is made although the model goes on shrinking.
  const float c = 3.5f * (size - 0.4f) - std::floor(20.0f * fx_rand_unit()) / 100.0f;
  if (c <= 0.0f) return;
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float offset = u1 < 0.5f ? 0.0f : 0.5f * c;
  const float f = std::floor(100.0f * u2);
  float v = 0.0f;
  // The factor runs from -1.0 to 0.9 in tenths, so the sprite may drift either way along the path;
  // otherwise `v` stays zero.
  if (u3 < 0.7f) v = (std::floor(20.0f * fx_rand_unit()) / 10.0f - 1.0f) * c;
  const float u5 = fx_rand_unit();
  const float e = (f / 100.0f + 1.8f) * c;
  Sprite flame = sprite_at("Effect/Flame01.OZJ", 33, {fx.pos.x + offset, fx.pos.y + offset, fx.pos.z}, c);
  flame.velocity = -v * fx.dir;
  flame.rise = e / 2.0f;
  flame.grow = -e / 95.0f;
  flame.angle = 360.0f * u5 - 180.0f;
  flame.spin = offset > 0.0f ? 2.0f : -2.0f;
  flame.dim = 0.99304867f;
  push_sprite(ctx.scene, flame);
}

void step_flash_model(FxFrame& frame, FxStep& step) {
  const std::int32_t age = step.fx.age;
  // Opacity is 0.7 for two ticks, jumps to 1.0 at age 2, then drops through 0.7, 0.4 and 0.1. Age
  // 6 would be negative, which ends the effect.
  const float x = age < 2 ? 0.7f : 1.0f - 0.3f * static_cast<float>(age - 2);
  step.pass.end = step.pass.life <= 0 || x <= 0.0f;
  set_visual_opacity(frame.ctx.world, step.fx, x);
}

void step_lightning_mark(FxFrame& frame, FxStep& step) {
  const Fx& fx = step.fx;
  const std::int32_t t = fx.age;
  const float g = 1.0f - 0.05f * static_cast<float>(t);
  step.pass.end = step.pass.life <= 0 || g <= 0.0f;
  // Each picture holds for five ticks, so age 12 picks index 2. The max keeps a negative age from
  // becoming a huge index.
  const std::size_t k = static_cast<std::size_t>((std::max(t, 0) / 5) % 5);
  const glm::vec3 start = fx.part.vec3(4);
  const glm::vec3 decay = fx.part.vec3(16);
  // Two fades multiply: a channel with start 1 and decay 1 is at 0.5 times 0.5, or 0.25, at age
  // 10. Both are floored at zero, as two negatives would brighten the mark again.
  const glm::vec3 colour = glm::max(start - 0.05f * static_cast<float>(t) * decay, glm::vec3(0.0f)) * std::max(g, 0.0f);
  push_ground_mark(frame.ctx.scene, kLightningMarks[k], fx.pos, 60.0f, colour, 0.0f);
}

}  // namespace orv::effects
