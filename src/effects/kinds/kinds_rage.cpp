// The rage blow: a model swung up and over above a base point and brought down, with falling
// streaks, an impact with sparks, a flash and cracks, and finally five winding chains of cracks.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_map.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/kinds/quake_crack.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace orv::effects {
namespace {


// The swing point for c, the life before this tick's decrement.
glm::vec3 rage_swing_point(glm::vec3 base, glm::vec3 dir, std::int32_t c) {
  // Above 20 nothing swings yet: w stays 0 and the point hangs 50 + 200 = 250 above base.
  float lift = 50.0f;
  float beta = 0.0f;
  bool swings = false;
  if (c <= 9) {
    lift = -138.0f + 8.0f * static_cast<float>(10 - c);
    beta = static_cast<float>(20 - c) * 15.0f;
    swings = true;
  } else if (c <= 15) {
    // From 15 down to 10 the arc angle is held at 135, so only lift moves the point, 8 lower per
    // tick: its height over base goes from about 283 to about 243.
    lift = -98.0f - 8.0f * static_cast<float>(15 - c);
    beta = 135.0f;
    swings = true;
  } else if (c <= 20) {
    // The upswing. At 20 the sine is 0 and the height is 258; at 16 beta is 60, w is about 225,
    // and the point stands about 512 up and 39 towards dir.
    lift = 58.0f + 8.0f * static_cast<float>(20 - c);
    beta = static_cast<float>(20 - c) * 15.0f;
    swings = true;
  }
  const float w = swings ? 260.0f * std::sin(glm::radians(beta)) : 0.0f;
  // The arc leans 10 degrees from the vertical towards dir.
  return base + (0.17364822f * w) * dir + glm::vec3(0.0f, 0.0f, lift + 0.9848077f * w + 200.0f);
}

// A model with its effect of the given kind part, placed at `point`.
void rage_model_with_fx(FxContext& ctx, std::string_view model, const engine::Transform& transform, const ModelLook& look,
                   const KindPart& part, std::int32_t life, glm::vec3 point, glm::vec3 dir) {
  // The model has to be spawned first, because the queued effect is given its handle.
  const auto visual = spawn_effect_model(ctx, model, transform, look);
  queue_fx_spawn(ctx, part, life, point, dir, std::nullopt, visual);
}

ModelLook rage_glow_look(std::uint8_t glow_mesh, float alpha) {
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = glow_mesh;
  look.alpha = alpha;
  return look;
}

// Spawns four pairs of streaks: the first of a pair hangs in a column under the swing point, the
// second is scattered to one side of it.
void rage_falling_streaks(FxFrame& frame, const Fx& fx, glm::vec3 swing, const glm::quat& q) {
  FxContext& ctx = frame.ctx;
  const KindPart drop = KindPart::of(FxKind::DropModel).set_f32(4, 80.0f);
  const ModelLook look = rage_glow_look(kEveryMesh, 0.5f);
  for (int i = 0; i < 4; ++i) {
    // q turns the sideways and forward offset with the blow's heading; the drop of 50 per pair
    // stays vertical.
    const glm::vec3 t = swing + q * glm::vec3(-25.0f, -40.0f, 0.0f) - glm::vec3(0.0f, 0.0f, 50.0f * i);
    // Drawing into locals fixes the order of the random numbers, which C++ leaves open for calls
    // inside one expression.
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    engine::Transform at{t, turn(kVertical, 45.0f), glm::vec3(1.0f)};
    rage_model_with_fx(ctx, "Skill/tail.bmd", at, look, drop, 6, t, fx.dir);
    const float k = 20.0f + 29.0f * u1;
    // (-dir.y, dir.x) is dir turned a quarter to the left, so the second streak lies 20 to 49
    // beside the first. Its height varies by 250 either way.
    const glm::vec3 s(t.x - k * fx.dir.y, t.y + k * fx.dir.x, t.z + 30.0f * i - 250.0f + 500.0f * u2);
    at.translation = s;
    rage_model_with_fx(ctx, "Skill/tail.bmd", at, look, drop, 6, s, fx.dir);
  }
  sound_at(ctx.world, "Sound/eRageBlow_2.wav", fx.pos);
}

void rage_broken_slabs(FxContext& ctx, glm::vec3 pos) {
  const float u0 = fx_rand_unit();
  const float raise = raised_ground_map(ctx) ? 100.0f : 3.0f;
  for (int i = 0; i < 5; ++i) {
    // Slabs sit 72 degrees apart and share one random offset, so the ring turns as a whole and
    // keeps its even spacing.
    const float theta = glm::radians(72.0f * i + 100.0f * u0);
    const float r = 100.0f + 150.0f * fx_rand_unit();
    const float x = pos.x + r * std::cos(theta);
    const float y = pos.y + r * std::sin(theta);
    const auto attribute = tile_attribute(ctx, x, y);
    // A slab is dropped, not moved, when its tile has no attribute or one above 1, so fewer than
    // five may appear. The angle and size draws are skipped with it.
    if (!attribute || *attribute > 1) continue;
    const glm::vec3 at(x, y, ground_at(ctx, x, y) + raise);
    const float angle = 30.0f + 30.0f * fx_rand_unit();
    const float size = 0.4f + 0.5f * fx_rand_unit();
    spawn_rotated_model(ctx, "Skill/EarthQuake04.bmd", at, 1, quake_crack_part(0, 0, 3.0f, 0, 0, 10), 35, angle, size);
    spawn_rotated_model(ctx, "Skill/EarthQuake05.bmd", at, 1, quake_crack_part(1, 0, 1.0f, 40, 30, 15), 40, angle,
                        size);
  }
}

void rage_impact(FxFrame& frame, const Fx& fx) {
  FxContext& ctx = frame.ctx;
  const std::uint8_t sub = fx.part.sub();
  const float ground = ground_at(ctx, fx.pos.x, fx.pos.y);
  // Everything below hangs on this height: 25 over the ground, or 100 on a raised map for sub 1
  // only.
  const float h = ground + ((raised_ground_map(ctx) && sub == 1) ? 100.0f : 25.0f);
  const glm::vec3 hit(fx.pos.x, fx.pos.y, h);
  ctx.scene.blast_points.push_back(hit);
  push_sprite(ctx.scene, explosion_sheet("Effect/Explotion01.OZJ", 20, hit, 0.5f));

  // Only sub 0 gets the sparks and the flash; the cracks and slabs further down come for any sub.
  if (sub == 0) {
    for (int i = 0; i < 8; ++i) {
      const float phi = glm::radians(360.0f * fx_rand_unit());
      const float e = glm::radians(1.0f + 59.0f * fx_rand_unit());
      // A unit vector pointing 1 to 60 degrees below the horizon, at a random bearing phi.
      const glm::vec3 d(std::sin(phi) * std::cos(e), -std::cos(phi) * std::cos(e), -std::sin(e));
      spawn_energy_sparks(ctx, hit, d);
      if (fx_rand_unit() < 0.125f) {
        const float ua = fx_rand_unit();
        const float ub = fx_rand_unit();
        const float uc = fx_rand_unit();
        const float ud = fx_rand_unit();
        Sprite spark = sprite_at("Effect/Spark02.OZJ", static_cast<std::int32_t>(24.0f + 15.0f * ua), hit,
                                 0.4f + 0.3f * ud);
        // Only the level part of d is used, so a steep direction gives a slower spark: at 60
        // degrees below the horizon the speed is halved. The upward motion comes from rise alone.
        spark.velocity = glm::vec3(d.x, d.y, 0.0f) * (2.0f + 1.9f * ub);
        spark.rise = 6.0f + 15.0f * uc;
        spark.rise_accel = -2.0f;
        spark.fade_out = 16.0f;
        spark.bounce = true;
        push_sprite(ctx.scene, spark);
      }
    }
    const glm::vec3 flash(hit.x, hit.y, h - 15.0f);
    rage_model_with_fx(ctx, "Skill/flashing.bmd", engine::Transform{flash, glm::quat(1, 0, 0, 0), glm::vec3(0.5f)},
                  rage_glow_look(0, 1.5f), KindPart::of(FxKind::DriftGrowModel), 15, flash, kDefaultHeading);
  }

  // With h at 25 over the ground the cracks lie 2 below it; in the raised case they lie 73 above.
  const glm::vec3 crack(hit.x, hit.y, h - 27.0f);
  spawn_rotated_model(ctx, "Skill/EarthQuake03.bmd", crack, 0, quake_crack_part(0, 0, 10.0f, 0, 0, 13), 35, 0.0f,
                      1.5f);
  spawn_rotated_model(ctx, "Skill/EarthQuake01.bmd", crack, 1, quake_crack_part(0, 1, 3.0f, 0, 0, 10), 35, 0.0f,
                      1.5f);
  spawn_rotated_model(ctx, "Skill/EarthQuake02.bmd", crack, 1, quake_crack_part(1, 0, 1.0f, 20, 10, 5), 20, 0.0f,
                      1.5f);
  rage_broken_slabs(ctx, fx.pos);
}

// Grows five chains outward from fx.pos in four stages. A stage moves the end of each chain one
// step and lays two crack models there, 40 in all.
void rage_crack_chains(FxFrame& frame, const Fx& fx) {
  FxContext& ctx = frame.ctx;
  const float raise = raised_ground_map(ctx) ? 100.0f : 3.0f;
  std::array<glm::vec3, 5> chain;
  chain.fill(fx.pos);
  // The bends add up per chain over the stages, so a later heading builds on the earlier ones.
  std::array<float, 5> turned{};
  bool side = fx_rand_unit() < 0.5f;
  const ModelLook look = rage_glow_look(0, 0.0f);
  for (int stage = 0; stage < 4; ++stage) {
    // The side flips after each stage, which makes the chains zigzag. The last stage draws it
    // afresh, so the final bend may go either way.
    if (stage == 3) side = fx_rand_unit() < 0.5f;
    const float step = 85.0f + 15.0f * fx_rand_unit();
    for (std::size_t j = 0; j < chain.size(); ++j) {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      const float delta = (50.0f + 30.0f * u1) * (side ? 1.0f : -1.0f);
      turned[j] += delta;
      // The spread between chains is scaled by j: chain 0 gets none of it, while chain 4 is set
      // off by 248 to 288 degrees.
      const float a = (62.0f + 10.0f * u2) * static_cast<float>(j) + turned[j];
      chain[j].x += step * std::cos(glm::radians(a + 90.0f));
      chain[j].y += step * std::sin(glm::radians(a + 90.0f));
      // Only x and y are carried along the chain; the height is taken anew from the ground at each
      // point, so the cracks follow slopes.
      const glm::vec3 at(chain[j].x, chain[j].y, ground_at(ctx, chain[j].x, chain[j].y) + raise);
      const engine::Transform placed{at, turn(kVertical, a + 270.0f), glm::vec3(1.0f)};
      rage_model_with_fx(ctx, "Skill/EarthQuake07.bmd", placed, look, quake_crack_part(0, 0, 3.0f, 0, 0, 10), 40, at,
                    kDefaultHeading);
      rage_model_with_fx(ctx, "Skill/EarthQuake08.bmd", placed, look, quake_crack_part(0, 0, 1.0f, 40, 30, 15), 40, at,
                    kDefaultHeading);
    }
    side = !side;
  }
  sound_at(ctx.world, "Sound/eRageBlow_3.wav", fx.pos);
}

}  // namespace

// Moves the model along the swing and fires the one-time events by the countdown c: streaks at 13,
// impact at 11, crack chains and the end at 10.
void step_rage_blow(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  const std::int32_t c = pass.life + 1;
  // When a fall part is present, its v holds the base point of the swing, not a speed.
  const glm::vec3 base = step.fall ? step.fall->v : fx.pos;
  const glm::vec3 swing = rage_swing_point(base, fx.dir, c);
  const glm::quat q = facing(fx.dir);

  if (engine::Transform* visual = model_transform(frame.ctx.world, fx)) {
    visual->translation = swing;
    visual->rotation = q * turn(kVertical, -30.0f) * turn({1.0f, 0.0f, 0.0f}, static_cast<float>(21 - c) * 80.0f);
    // Scale 0 hides the model from life 10 on, which is the tick of the impact (c is 11), while
    // the effect runs on for the chains.
    visual->scale = glm::vec3(pass.life >= 11 ? 1.0f : 0.0f);
  }

  if (c == 13 && fx.part.sub() == 0) rage_falling_streaks(frame, fx, swing, q);
  if (c == 11) rage_impact(frame, fx);
  if (c == 10) {
    rage_crack_chains(frame, fx);
    pass.end = true;
  }
}

}  // namespace orv::effects
