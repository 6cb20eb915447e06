// Balls falling from the sky that burst on the ground: the meteor, the poison ball and the frost
// ball share one step; the frost mist is the blizzard model the frost ball leaves behind.
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/kind_map.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace orv::effects {

namespace {

void blast_stones(FxContext& ctx, glm::vec3 at) {
  // Each stone draws its own model and uses the default sub 0.
  for (int i = 0; i < 6; ++i) throw_stone(ctx, at);
}

// While falling: the meteor lights the ground.
void meteor_falls(FxContext& ctx, const Fx& fx, float a) {
  // The range of a, 0.7 to just under 1, makes the blue light flicker from pass to pass.
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, {0.2f * a, 0.4f * a, a}, 2.0f);
}

// While falling: the poison ball's glints, two fire strips and its light.
void poison_falls(FxContext& ctx, const Fx& fx, float a) {
  // Offset 4 holds a colour for the poison ball but the running fade for the frost ball, so the
  // part must be read according to the kind.
  const glm::vec3 colour = fx.part.vec3(4);
  // The flare, shine and glow live one tick and are pushed again on each pass, which keeps them on
  // the moving ball.
  Sprite flare = sprite_at("Effect/flare01.OZJ", 1, fx.pos, 3.0f);
  flare.colour = {0.5f, 0.5f, 1.0f};
  push_sprite(ctx.scene, flare);
  Sprite shine = sprite_at("Effect/Shiny02.OZJ", 1, fx.pos, 3.0f);
  shine.angle = 360.0f * fx_rand_unit();
  shine.blend = 1;
  push_sprite(ctx.scene, shine);
  Sprite glow = sprite_at("Effect/Shiny02.OZJ", 1, fx.pos, 4.0f);
  glow.angle = 360.0f * fx_rand_unit();
  glow.colour = {0.8f, 0.5f, 0.1f};
  push_sprite(ctx.scene, glow);
  for (const float side : {-25.0f, 25.0f}) {
    // The offset is along world x, whatever way the ball is heading.
    Sprite fire = fire_strip("Effect/Fire01.OZJ", fx.pos + glm::vec3(side, 0.0f, 0.0f));
    fire.velocity = (3.2f + 1.5f * fx_rand_unit()) * fx.dir;
    fire.rise_accel = 0.04f;
    fire.size = 1.28f + 0.63f * fx_rand_unit();
    fire.grow = -0.04f;
    fire.angle = 360.0f * fx_rand_unit();
    fire.spin = 5.0f;
    // The same factor a scales the strips and the ground light, so they brighten and dim together.
    fire.colour = a * colour;
    push_sprite(ctx.scene, fire);
  }
  push_ground_light(ctx.scene, fx.pos.x, fx.pos.y, a * colour, 2.0f);
}

// While falling: the frost ball fades in, drifts, smokes and glints.
void frost_falls(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  const float fade = fx.part.f32(4) + 0.1f;
  // The uncapped sum is stored and only m is limited: a stored 0.5 becomes 0.6 and is used as 0.6,
  // while a stored 1.2 becomes 1.3 and is used as 1.
  fx.part.set_f32(4, fade);
  const float m = std::min(fade, 1.0f);
  if (step.fall) {
    // The ball has already moved in falling_blast, so this does not affect the current position.
    // The downward speed builds up by a random amount, while the x drift is set outright and stays
    // at -10.
    step.fall->v.z -= 5.0f * fx_rand_unit();
    step.fall->v.x = -10.0f;
  }
  Sprite smoke = sprite_at("Effect/smoke01.OZJ", 10, fx.pos, 1.5f);
  smoke.grow = 0.05f;
  smoke.colour = glm::vec3(0.6f);
  smoke.fade_out = 10.0f;
  push_sprite(ctx.scene, smoke);
  // Each pass adds either a spark or a small fire strip, with an even chance. The branches use
  // different numbers of draws, so the choice also shifts the later ones.
  if (fx_rand_unit() < 0.5f) {
    Sprite spark = sprite_at("Effect/Thunder01.OZJ", 10, fx.pos, 0.5f);
    spark.grow = 0.1f;
    spark.angle = 360.0f * fx_rand_unit();
    spark.spin = 20.0f;
    spark.colour = glm::vec3(2.0f / 3.0f);
    spark.fade_out = 10.0f;
    push_sprite(ctx.scene, spark);
  } else {
    Sprite fire = fire_strip("Effect/Fire03.OZJ", fx.pos);
    fire.rise_accel = 0.04f;
    // A draw of 0.5 gives (1.02 + 0.25) * 0.5 = 0.635.
    fire.size = (1.02f + 0.5f * fx_rand_unit()) * 0.5f;
    fire.grow = -0.04f;
    fire.angle = 360.0f * fx_rand_unit();
    push_sprite(ctx.scene, fire);
  }
  Sprite shine = sprite_at("Effect/Shiny02.OZJ", 1, fx.pos, 0.8f + 0.6f * fx_rand_unit());
  shine.angle = 360.0f * fx_rand_unit();
  shine.colour = glm::vec3(m);
  push_sprite(ctx.scene, shine);
  Sprite flare = sprite_at("Effect/flare01.OZJ", 1, fx.pos, 1.0f);
  flare.colour = glm::vec3(m);
  push_sprite(ctx.scene, flare);
  // The model takes the same capped fade as the shine and the flare, so all three appear together.
  set_visual_opacity(ctx.world, fx, m);
}

void poison_bursts(FxContext& ctx, Fx& fx, FxPass& pass, glm::vec3 hit) {
  const glm::vec3 colour = fx.part.vec3(4);
  // Sub 0 is the full burst, with 15 puffs and the stones below; other subs get 5 puffs and no
  // stones.
  const int puffs = fx.part.sub() == 0 ? 15 : 5;
  for (int i = 0; i < puffs; ++i) {
    const float x = hit.x - 80.0f + 160.0f * fx_rand_unit();
    const float y = hit.y - 100.0f + 160.0f * fx_rand_unit();
    Sprite smoke = sprite_at("Effect/smoke01.OZJ", 30, {x, y, hit.z + 50.0f}, 1.0f);
    smoke.rise = 1.0f;
    // Replaces the size of 1 passed to sprite_at with a random one from 2 up to 2.8.
    smoke.size = 2.0f + 0.8f * fx_rand_unit();
    smoke.grow = 0.02f;
    smoke.colour = 0.5f * colour;
    smoke.fade_out = 30.0f;
    push_sprite(ctx.scene, smoke);
  }
  if (fx.part.sub() == 0) blast_stones(ctx, hit);
  const glm::vec3 blast(hit.x, hit.y, hit.z + 80.0f);
  // The point and the sheet are pushed separately here because push_explosion_sheet has no way to
  // tint the sheet with half the ball's colour.
  ctx.scene.blast_points.push_back(blast);
  Sprite sheet = explosion_sheet("Effect/Explotion01.OZJ", 20, blast, 1.0f);
  sheet.colour = 0.5f * colour;
  push_sprite(ctx.scene, sheet);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  look.alpha = 0.6f;
  look.colour_offset = 0.5f * colour;
  look.skip_first = true;
  // The model is spawned before the effect is queued, because the queued effect is handed the
  // result as its model.
  const auto model =
      spawn_effect_model(ctx, "Skill/Inferno01.bmd", engine::Transform{hit, glm::quat(1, 0, 0, 0), glm::vec3(0.3f)}, look);
  queue_fx_spawn(ctx, KindPart::of(FxKind::SteadyGrowModel).set_f32(4, 0.04f).set_f32(8, 20.0f), 12, hit, fx.dir,
                 std::nullopt, model);
  sound_at(ctx.world, "Sound/eBlastPoison_2.wav", hit);
  pass.end = true;
}

void meteor_bursts(FxContext& ctx, FxPass& pass, glm::vec3 hit) {
  blast_stones(ctx, hit);
  const glm::vec3 blast(hit.x, hit.y, hit.z + 80.0f);
  Sprite ring = sprite_at("Effect/ring.OZJ", 20, blast, 1.0f);
  ring.size_mode = 1;
  push_sprite(ctx.scene, ring);
  // The blast point is added by hand, ahead of its sheet, at the same place 80 above the ground as
  // the ring.
  ctx.scene.blast_points.push_back(blast);
  pass.end = true;
  push_sprite(ctx.scene, explosion_sheet("Effect/Explotion01.OZJ", 20, blast, 1.0f));
}

void frost_bursts(FxContext& ctx, Fx& fx, FxPass& pass, glm::vec3 hit) {
  const glm::vec3 mist(hit.x, hit.y, hit.z + 50.0f);
  Sprite smoke = sprite_at("Effect/smoke01.OZJ", 20, mist, 2.0f + 0.8f * fx_rand_unit());
  smoke.grow = 0.02f;
  smoke.colour = {0.24f, 0.28f, 0.8f};
  smoke.fade_out = 20.0f;
  push_sprite(ctx.scene, smoke);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  const auto model =
      spawn_effect_model(ctx, "Skill/blizzard.bmd", engine::Transform{mist, glm::quat(1, 0, 0, 0), glm::vec3(0.5f)}, look);
  // The mist effect gets the blizzard model and a life of 20; step_frost_mist then fades it.
  queue_fx_spawn(ctx, KindPart::of(FxKind::FrostMist), 20, mist, fx.dir, std::nullopt, model);
  // About one burst in five leaves a shard.
  if (fx_rand_unit() < 0.2f) spawn_ice_shard(ctx, hit, fx.dir, 1.0f);
  pass.end = true;
  // Several frost balls bursting within 11 ticks give one sound.
  if (ctx.scene.current_tick - ctx.scene.ice_sound_tick >= 11u) {
    // The tick is stored only when the sound plays, so the wait counts from the last sound heard:
    // bursts at ticks 100, 105 and 111 sound at 100 and 111.
    ctx.scene.ice_sound_tick = ctx.scene.current_tick;
    sound_at(ctx.world, "Sound/eSuddenIce_2.wav", fx.pos);
  }
}

void falling_blast(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  const FxKind kind = fx.kind();
  // A ball whose life runs out in the air ends here without a burst. The rest of the pass still
  // runs, so one that reaches the ground on its last pass does burst.
  pass.end = pass.life <= 0;
  // The move comes first, so the trail head, the lights and the sprites below all use the new
  // position.
  if (step.fall) fx.pos += step.fall->v;
  if (step.trail) move_joint_head(ctx.scene.joints, step.trail->joint, fx.pos);
  // This uses the animator's draw and takes nothing from the shared generator. A draw of 5000
  // gives 0.7 + 0.3 * 0.5 = 0.85.
  const float a = 0.7f + 0.3f * draw_unit(pass.draw);
  if (kind == FxKind::MeteorBlast) meteor_falls(ctx, fx, a);
  if (kind == FxKind::PoisonBlast) poison_falls(ctx, fx, a);
  if (kind == FxKind::FrostBlast) frost_falls(frame, step);

  float ground = pass.ground_height();
  // The poison ball bursts 50 higher on the raised maps, and its hit point, smoke and model rise
  // with it.
  if (kind == FxKind::PoisonBlast && raised_ground_map(ctx)) ground += 50.0f;
  // A ball exactly at ground height keeps falling until a later pass puts it below.
  if (!(ground > fx.pos.z)) return;
  // The ball may have sunk below the surface in one move, so the burst is placed at the ground
  // height instead of its own z.
  const glm::vec3 hit(fx.pos.x, fx.pos.y, ground);
  if (kind == FxKind::PoisonBlast) poison_bursts(ctx, fx, pass, hit);
  if (kind == FxKind::MeteorBlast) meteor_bursts(ctx, pass, hit);
  if (kind == FxKind::FrostBlast) frost_bursts(ctx, fx, pass, hit);
}

}  // namespace

// The three kinds need separate entries in the step table, but falling_blast reads the kind from
// the effect, so they share one body.
void step_meteor_blast(FxFrame& frame, FxStep& step) { falling_blast(frame, step); }
void step_poison_blast(FxFrame& frame, FxStep& step) { falling_blast(frame, step); }
void step_frost_blast(FxFrame& frame, FxStep& step) { falling_blast(frame, step); }

void step_frost_mist(FxFrame& frame, FxStep& step) {
  step.pass.end = step.pass.life <= 0;
  // Opacity is 1 at age 0, about 0.51 at age 7 and 0.15 at age 20. It never reaches zero by
  // itself, so it is the end of life that removes the mist.
  set_visual_opacity(frame.ctx.world, step.fx, std::pow(1.1f, -static_cast<float>(step.fx.age)));
}

}  // namespace orv::effects
