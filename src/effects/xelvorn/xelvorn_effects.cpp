/*
 * Advances the moving parts of Xelvorn's effects by one step per call. animate_xelvorn_effects
 * picks a step function by the sub-kind byte in the effect's KindPart, and that function moves the
 * effect, poses its model if there is one and pushes sprites, joints or further effects. What must
 * last between steps sits in slots of the KindPart: a step reads them, changes local copies and
 * writes them back. Effects also feed each other, as a dragon call makes dragon heads, and heads
 * and phoenixes queue water jets. A step that returns true ends its effect.
 */
#include "effects/xelvorn/xelvorn_effects.hpp"

#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/xelvorn/xelvorn_points.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orv::effects::xelvorn {
namespace {


// The right-hand rotation acts first, so the pitch is applied about the untouched side axis and
// the result is then yawed.
glm::quat yaw_pitch(float yaw, float pitch) {
  return glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(pitch), kSide);
}

// Brings an angle difference to the short way round: 350 becomes -10 and -190 becomes 170. The
// remainder lies within a full turn either way, so one correction is enough; exactly 180 or -180
// is kept.
float wrap180(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Moves `v` one whole `step` toward `to`; a step that would pass `to` is not taken.
float approach(float v, float to, float step) {
  // From 0 toward 10 by 4 this gives 4, then 8, and stays at 8. A caller whose step grows can
  // therefore come to rest well short of the goal.
  if (v < to) return v + step <= to ? v + step : v;
  if (v > to) return v - step >= to ? v - step : v;
  return v;
}

// A sprite row; taken as one braced list so that its draws come in the order written.
struct Row {
  std::string_view texture;
  std::int32_t life = 0;
  glm::vec3 at{0.0f};
  float size = 1.0f;
  float angle = 0.0f;
  glm::vec3 colour{1.0f};
};

// Fields not carried by Row keep the Sprite defaults; callers that need velocity, rise or a sheet
// set them on the result.
Sprite free_sprite(const Row& row) {
  Sprite s;
  s.texture = row.texture;
  s.life = row.life;
  s.pos = row.at;
  s.size = row.size;
  s.angle = row.angle;
  s.colour = row.colour;
  return s;
}

// Swings between 0.6 and 1.0, advancing 0.12 radians a tick, so a cycle takes about 52 ticks. It
// depends on the tick alone, which makes everything drawn in one tick glow alike.
float clock_glow(const Scene& scene) {
  return 0.8f + 0.2f * std::sin(static_cast<float>(scene.current_tick) * 40.0f * 0.003f);
}

// The model of an effect: its transform and animation, when it still stands.
struct ModelRef {
  engine::Transform* place = nullptr;
  assets::Animated* animated = nullptr;
};

// Either pointer can be null, and both are when the effect has no model, so callers test place and
// animated separately.
ModelRef model_of(engine::World& world, const Fx& fx) {
  if (!fx.second) return {};
  return {world.get_mut<engine::Transform>(*fx.second), world.get_mut<assets::Animated>(*fx.second)};
}

// Ten keys give a last frame of 9, or 8 when positions are locked, as one key then does not count.
// A missing model, an action out of range or too few keys give 0.
float last_frame(const assets::Animated& model) {
  if (!model.model || model.action >= model.model->actions.size()) return 0.0f;
  const auto& action = model.model->actions[model.action];
  const float keys = static_cast<float>(action.key_count) - (action.lock_positions ? 1.0f : 0.0f);
  return std::max(keys - 1.0f, 0.0f);
}

// --- Spirit -----------------------------------------------------------------------------------

bool step_spirit(FxFrame& frame, Fx& fx, KindPart& p, float ground) {
  FxContext& ctx = frame.ctx;
  Scene& scene = ctx.scene;
  const std::uint32_t rib_a = p.u32(kSpiritRibbonA);
  const std::uint32_t rib_b = p.u32(kSpiritRibbonB);
  const auto target = p.entity(kSpiritTarget);
  const engine::Transform* aim = target ? ctx.world.get<engine::Transform>(*target) : nullptr;
  // Without a target to steer by, the ribbons are brought to the last position and the effect
  // ends.
  if (aim == nullptr) {
    move_joint_head(scene.joints, rib_a, fx.pos);
    move_joint_head(scene.joints, rib_b, fx.pos);
    return true;
  }
  const float b = 0.7f + 0.3f * fx_rand_unit();
  float yaw = p.f32(kSpiritYaw);
  float pitch = p.f32(kSpiritPitch);
  float rate = p.f32(kSpiritPitchRate);
  float wobble = p.f32(kSpiritWobble);

  // The aim point lies 200 units above the target's origin.
  const glm::vec3 to = aim->translation + glm::vec3(0.0f, 0.0f, 200.0f) - fx.pos;
  const float flat = std::hypot(to.x, to.y);
  // Yaw 0 faces -y, matching the forward vector used for the move below: an offset of (0, -5)
  // gives 0 degrees and (5, 0) gives 90.
  const float want_yaw = glm::degrees(std::atan2(to.x, -to.y));
  const float want_pitch = glm::degrees(std::atan2(to.z, flat));
  // Turns at most 10 degrees a step, the short way round. From yaw 350 with 10 wanted, the
  // difference of -340 wraps to 20 and is cut to 10, giving 360.
  yaw += std::clamp(wrap180(want_yaw - yaw), -10.0f, 10.0f);
  pitch += std::clamp(wrap180(want_pitch - pitch), -10.0f, 10.0f);

  // The random push collects in wobble and rate, which are damped only after use, so the path
  // drifts smoothly instead of jumping from step to step.
  wobble += (32.0f * fx_rand_unit() - 16.0f) * 0.8f;
  yaw += wobble;
  rate += (32.0f * fx_rand_unit() - 16.0f) * 0.2f;
  pitch += rate;
  rate *= 0.6f;
  wobble *= 0.8f;

  const float above = fx.pos.z - ground;
  // While life is above 9, leaving the band from 100 to 400 above the ground overrides the steered
  // pitch and stops its rate. From 9 down the band no longer applies, and pitch gains 5 a step on
  // top of the steering until it passes 80.
  if (fx.life > 9) {
    if (above < 100.0f) {
      pitch = -5.0f;
      rate = 0.0f;
    } else if (above > 400.0f) {
      pitch = 5.0f;
      rate = 0.0f;
    }
  } else if (pitch <= 80.0f) {
    pitch += 5.0f;
  }
  const glm::quat heading = yaw_pitch(yaw, pitch);
  fx.pos += heading * glm::vec3(0.0f, -45.0f, 0.0f);

  Sprite trail = free_sprite({"Effect/Fire01.OZJ", 20, fx.pos, (0.5f + 0.4f * fx_rand_unit()) * 1.2f,
                             360.0f * fx_rand_unit(), glm::vec3(1.0f)});
  push_sprite(scene, trail);
  scene.ground_lights.push_back({fx.pos.x, fx.pos.y, scene.current_tick, {b, 0.3f * b, 0.1f * b}, 4.0f});
  // Taken after the move, so glows, ribbon heads and model all agree on the new position.
  const glm::vec3 wings[2] = {fx.pos + heading * glm::vec3(-7.0f, -18.0f, 6.0f),
                              fx.pos + heading * glm::vec3(7.0f, -18.0f, 6.0f)};
  for (const glm::vec3& w : wings) {
    push_sprite(scene, free_sprite({"Effect/flare01.OZJ", 1, w, 1.0f, 0.0f, {1.0f, 0.2f, 0.1f}}));
    push_sprite(scene, free_sprite({"Effect/Shiny02.OZJ", 1, w, 0.5f, 360.0f * fx_rand_unit(), glm::vec3(0.5f)}));
  }
  move_joint_head(scene.joints, rib_a, wings[0]);
  move_joint_head(scene.joints, rib_b, wings[1]);

  if (fx.second) {
    if (engine::Transform* tf = ctx.world.get_mut<engine::Transform>(*fx.second)) {
      tf->translation = fx.pos;
      tf->rotation = heading;
    }
    // Holds 0.5 until the last nine counts, then shrinks by a factor of 1.2 for each one: about
    // 0.42 at life 9 and 0.10 at life 1.
    const float strength = fx.life > 9 ? 0.5f : 0.5f * std::pow(1.2f, static_cast<float>(fx.life - 10));
    fade_effect_model(ctx.world, *fx.second, strength);
  }
  p.set_f32(kSpiritYaw, yaw).set_f32(kSpiritPitch, pitch).set_f32(kSpiritPitchRate, rate).set_f32(kSpiritWobble, wobble);
  return false;
}

// --- Piece ------------------------------------------------------------------------------------

void piece_lands(FxContext& ctx, Fx& fx, const KindPart& p, float ground) {
  Scene& scene = ctx.scene;
  // Ripples take tile coordinates, while the spray below uses world units.
  scene.sea_ripples.push_back({static_cast<float>(orv::terrain::tile_of(fx.pos.x)),
                               static_cast<float>(orv::terrain::tile_of(fx.pos.y)), 2.0f, -1000.0f});
  for (int i = 0; i < 30; ++i) {
    // The spray forms a ring 30 units below the piece; a radius draw of 0.5 puts a sprite 45 units
    // out.
    const float a = 2.0f * std::numbers::pi_v<float> * fx_rand_unit();
    const float r = 30.0f + 30.0f * fx_rand_unit();
    Sprite s = free_sprite({"Effect/waterFall5.OZJ", 20, fx.pos + glm::vec3(r * std::cos(a), r * std::sin(a), -30.0f), 1.0f,
                           360.0f * fx_rand_unit(), glm::vec3(1.0f)});
    s.rise = 3.0f;
    s.rise_accel = -0.3f;
    push_sprite(scene, s);
  }
  ORV_LOG(info, kLog, "effects: Xelvorn's part {}/{} lands at {} (ground {})", p.u8(kPieceMode), p.u8(kPieceOrder),
          engine::debug_form(fx.pos.z), engine::debug_form(ground));
}

// The mode picks the script: 2 and 3 hang, drop and then sink while rocking, 4 stands and later
// falls to its stored ground height, and the rest only fade. In all of them the piece ends when
// alpha reaches zero.
bool step_piece(FxFrame& frame, Fx& fx, KindPart& p, float ground) {
  FxContext& ctx = frame.ctx;
  Scene& scene = ctx.scene;
  const std::uint8_t mode = p.u8(kPieceMode);
  const std::uint8_t order = p.u8(kPieceOrder);
  float alpha = p.f32(kPieceAlpha);
  float pitch = p.f32(kPiecePitch);
  glm::vec3 vel = p.vec3(kPieceVel);

  if (mode == 2 || mode == 3) {
    // Staggers the release by order: order 0 hangs while life is at least 470, order 3 while it is
    // at least 455, so higher orders start falling later.
    if (fx.life >= 470 - 5 * static_cast<int>(order)) {
      vel = glm::vec3(0.0f);
      // The limit of 386 matters only from order 17 up, whose hold reaches down to 385 or lower.
      if (mode == 3 && fx.life >= 386) {
        if (fx_rand_unit() < 1.0f / 3.0f) {
          push_sprite(scene, free_sprite({"Effect/smoke01.OZJ", 25, fx.pos, 0.96f + 0.62f * fx_rand_unit(), 0.0f,
                                         glm::vec3(0.5f)}));
        }
        if (fx_rand_unit() < 0.25f) {
          Joint j;
          j.kind = JointKind::Straight;
          j.texture = "Effect/JointSpirit02.OZJ";
          j.head_texture = "Effect/flare01.OZJ";
          j.max_points = 10;
          j.width = 50.0f;
          j.life = 20;
          j.head = fx.pos;
          const glm::vec3 d{fx_rand_unit() - 0.5f, fx_rand_unit() - 0.5f, 0.5f + fx_rand_unit()};
          j.direction = glm::normalize(d);
          j.speed = 20.0f;
          push_joint(scene, std::move(j));
        }
      }
    } else if (fx.pos.z > 350.0f) {
      // Zero velocity marks the first falling step, so the sideways drift is drawn once. The
      // subtraction below makes z non-zero, and the fall then gains speed as 6, 12, 18.
      if (vel == glm::vec3(0.0f)) {
        vel.x = fx_rand_unit() < 0.5f ? -2.0f : 0.0f;
        vel.y = fx_rand_unit() < 0.5f ? -2.0f : 0.0f;
        vel.z = 0.0f;
      }
      vel.z -= 6.0f;
    } else {
      // The flag keeps the splash to one time, although this branch runs on every step from here
      // on.
      if (p.u8(kPieceLanded) == 0) {
        p.set_u8(kPieceLanded, 1);
        piece_lands(ctx, fx, p, ground);
      }
      Sprite drop = free_sprite({"Object8/drop01.OZJ", 30 + static_cast<std::int32_t>(10.0f * fx_rand_unit()),
                                fx.pos + glm::vec3{40.0f * fx_rand_unit() - 20.0f, 40.0f * fx_rand_unit() - 20.0f, -50.0f},
                                0.03f * (4.0f + std::floor(6.0f * fx_rand_unit())), 0.0f, glm::vec3(1.0f)});
      push_sprite(scene, drop);
      const float rock = 1.0f + 2.0f * fx_rand_unit();
      // The flag holds the rocking direction and flips once pitch reaches 30 or -30; its starting
      // value comes from piece_part.
      if (p.u8(kPieceRock) == 0) {
        pitch += rock;
        if (pitch >= 30.0f) p.set_u8(kPieceRock, 1);
      } else {
        pitch -= rock;
        if (pitch <= -30.0f) p.set_u8(kPieceRock, 0);
      }
      // Replaces the speed of the fall with a slow, steady sinking.
      vel = {0.0f, 0.0f, -3.0f};
      // At 0.1 a step the piece is gone about ten steps after life reaches 99.
      if (fx.life <= 99) alpha -= 0.1f;
    }
  } else if (mode == 4) {
    if (fx.life <= 139) {
      alpha -= 0.01f;
      const float ground_height = p.f32(kPieceGround);
      if (fx.pos.z > ground_height) {
        vel.z -= 3.5f;
        // Cuts the last step so that the piece does not pass the ground: 10 units above it, a
        // speed of -14 becomes -10. The next step then finds it down and stops it.
        if (fx.pos.z + vel.z < ground_height) vel.z = ground_height - fx.pos.z;
      } else {
        vel = glm::vec3(0.0f);
      }
    }
  } else if (fx.life <= 149) {
    alpha -= 0.01f;
  }

  const glm::quat turn = yaw_pitch(p.f32(kPieceYaw), pitch);
  // Velocity is kept in the piece's own frame and turned here, so rocking also tilts the path
  // along which it sinks.
  fx.pos += turn * vel;
  if (ModelRef m = model_of(ctx.world, fx); m.place) {
    m.place->translation = fx.pos;
    m.place->rotation = turn;
    // Reset on every step so that these modes stay in the first pose.
    if (m.animated && (mode == 2 || mode == 3)) m.animated->frame = 0.0f;
  }
  if (alpha < 1.0f && fx.second) fade_effect_model(ctx.world, *fx.second, alpha);
  p.set_f32(kPieceAlpha, alpha).set_f32(kPiecePitch, pitch).set_vec3(kPieceVel, vel);
  return alpha <= 0.0f;
}

// --- GhostWalk --------------------------------------------------------------------------------

bool step_ghost(FxFrame& frame, Fx& fx, KindPart& p, glm::vec3 anchor, Quake& quake) {
  // Runs in three stages: a countdown, a walk while the frame counter is at most 6, then a rise.
  // It never ends itself, and the model is posed and lit during the countdown too.
  FxContext& ctx = frame.ctx;
  Scene& scene = ctx.scene;
  std::int32_t wait = p.i32(kGhostWait);
  float walk = p.f32(kGhostWalkSpeed);
  float rise = p.f32(kGhostRiseSpeed);
  float anim = p.f32(kGhostFrame);
  float turn = p.f32(kGhostTurn);
  float scale = p.f32(kGhostScale);

  if (wait >= 1) {
    wait -= 1;
  } else {
    if (anim <= 6.0f) {
      // Walk speed is zero only before the first walking step, so the line is logged once.
      if (walk == 0.0f) {
        ORV_LOG(info, kLog, "effects: Xelvorn's ghost goes, toward {}",
                engine::debug_form(std::array<float, 3>{anchor.x, anchor.y, anchor.z}));
      }
      walk += 1.0f;
      // The step grows as 0.4, 0.6, 0.8. Because approach refuses a step that would overshoot,
      // each axis stops by itself once the step exceeds the gap left to the point beside the
      // anchor.
      const float step = 0.2f * (walk + 1.0f);
      fx.pos.x = approach(fx.pos.x, anchor.x + 300.0f, step);
      fx.pos.y = approach(fx.pos.y, anchor.y - 300.0f, step);
      turn = approach(turn, 45.0f, 0.3f * (walk + 1.0f));
      const glm::vec3 fire{fx.pos.x + 1200.0f * fx_rand_unit() - 600.0f, fx.pos.y + 1200.0f * fx_rand_unit() - 600.0f,
                           ground_at(ctx, fx.pos.x, fx.pos.y)};
      spawn_fire_model(ctx, fire);
      // Written to the caller's quake only while walking; a draw of 0.5 gives -0.4. The rising
      // stage does not touch it.
      quake.angle = (8.0f * fx_rand_unit() - 8.0f) * 0.1f;
    } else {
      rise += 1.0f;
      // The climb gathers speed: 0.8, 1.6, 2.4 units a step.
      fx.pos.z += 0.8f * rise;
      for (int i = 0; i < 3; ++i) {
        const glm::vec3 off{120.0f * fx_rand_unit() - 60.0f, 120.0f * fx_rand_unit() - 60.0f, 60.0f * fx_rand_unit()};
        push_sprite(scene, free_sprite({"Effect/smoke01.OZJ", 40, fx.pos + off, 0.8f + 3.2f * fx_rand_unit(),
                                       360.0f * fx_rand_unit(), glm::vec3(1.0f)}));
      }
    }
    // This counter is also the stage clock: at 0.08 a step the walk lasts about 75 steps. It keeps
    // growing after the animation has reached its end.
    anim += 0.08f;
    scale += 0.02f;
  }

  if (ModelRef m = model_of(ctx.world, fx); m.place) {
    m.place->translation = fx.pos;
    m.place->rotation = glm::angleAxis(glm::radians(turn), kUp);
    m.place->scale = glm::vec3(scale);
    if (m.animated) {
      // The frame is set by hand and capped at the last one, and speed 0 keeps normal playback
      // from moving it as well.
      m.animated->frame = std::min(anim, last_frame(*m.animated));
      m.animated->speed = 0.0f;
      const float b = clock_glow(scene);
      const glm::vec3 colour{b, 0.2f * b, 0.1f * b};
      const std::vector<glm::mat4> bones = animated_pose(*m.animated);
      for (const std::uint64_t bone : {8u, 9u}) {
        // Needs the transform already updated above, otherwise the glows would trail the model by
        // a step. They live for one count and are pushed anew each time.
        const glm::vec3 at = pose_point(bones, *m.place, bone, glm::vec3(0.0f));
        push_sprite(scene, free_sprite({"Effect/Thunder01.OZJ", 1, at, 0.2f, 0.0f, colour}));
        push_sprite(scene, free_sprite({"Effect/Shiny02.OZJ", 1, at, 0.5f, 0.0f, colour}));
      }
      const glm::vec3 wisp = pose_point(bones, *m.place, 6, {2.0f, 10.0f, 0.0f});
      push_sprite(scene, free_sprite({"Effect/smoke01.OZJ", 12, wisp, (0.08f + 0.32f * fx_rand_unit()) * 3.0f,
                                     360.0f * fx_rand_unit(), {1.0f, 0.2f, 0.0f}}));
    }
  }
  p.set_i32(kGhostWait, wait).set_f32(kGhostWalkSpeed, walk).set_f32(kGhostRiseSpeed, rise).set_f32(kGhostFrame, anim);
  p.set_f32(kGhostTurn, turn).set_f32(kGhostScale, scale);
  return false;
}

// --- Phoenix, water jets, the dragons --------------------------------------------------------------

bool step_phoenix(FxFrame& frame, Fx& fx, KindPart& p) {
  FxContext& ctx = frame.ctx;
  Sprite fire = free_sprite({"Effect/Fire01.OZJ", 24, fx.pos, 0.0f, 0.0f, glm::vec3(1.0f)});
  fire.sheet = Sheet{4, 1, 24, 6};
  fire.velocity = {0.0f, -1.5f + 3.1f * fx_rand_unit(), 0.0f};
  fire.size = 2.02f + 0.51f * fx_rand_unit();
  fire.angle = 360.0f * fx_rand_unit();
  push_sprite(ctx.scene, fire);

  const float yaw = glm::radians(p.f32(kPhoenixYaw));
  const float term = p.f32(kPhoenixTerm) + 30.0f;
  const glm::vec3 heading{std::sin(yaw), -std::cos(yaw), 0.0f};
  // The flight speeds up by 3 units a step: as term goes from 0 to 30 the move is 33, then 36.
  fx.pos += (30.0f + term / 10.0f) * heading;
  if (fx_rand_unit() < 0.5f) {
    // The distance behind shrinks as the flight speeds up, 37 units at term 30 and 34 at term 60.
    const glm::vec3 behind = fx.pos - (40.0f - term / 10.0f) * heading;
    // The values go straight into cos and sin as radians, so the two jets shoot in nearly opposite
    // directions.
    for (const float d : {0.0f, 3.0f}) {
      queue_fx_spawn(ctx, water_jet_part(d), 10, {behind.x, behind.y, 350.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt,
                     std::nullopt);
    }
  }
  if (ModelRef m = model_of(ctx.world, fx); m.place) {
    m.place->translation = fx.pos;
    // A random starting frame on the first step keeps several phoenixes from flapping in unison.
    if (fx.age == 1 && m.animated) m.animated->frame = std::floor(5.0f * fx_rand_unit());
  }
  p.set_f32(kPhoenixTerm, term);
  return false;
}

// One draw chooses among the three textures, and the last of them also gets its own, smaller size
// range. With steps at 3 it is 0.6 in size, the others 1.3.
bool step_water_jet(FxFrame& frame, Fx& fx, KindPart& p) {
  const float u = fx_rand_unit();
  const bool third = u >= 0.6f;
  const std::string_view texture = u < 0.2f ? "Effect/waterFall3.OZJ" : u < 0.6f ? "Effect/waterFall4.OZJ" : "Effect/waterFall5.OZJ";
  const float d = p.f32(kJetDir);
  const float rise = p.f32(kJetRise);
  Sprite s = free_sprite({texture, 6, fx.pos, 1.0f, 0.0f, glm::vec3(1.0f)});
  s.velocity = {20.0f * std::cos(d), 20.0f * std::sin(d), 0.0f};
  s.rise = 1.2f * rise + 0.04f * std::floor(100.0f * fx_rand_unit());
  const float steps = std::floor(6.0f * fx_rand_unit());
  s.size = third ? 0.2f * steps : 1.0f + 0.1f * steps;
  s.angle = 360.0f * fx_rand_unit();
  push_sprite(frame.ctx.scene, s);
  // Each step's sprite starts with less lift than the one before, so the jet bends over as it
  // ages.
  p.set_f32(kJetRise, rise - 2.0f);
  return false;
}

bool step_dragon_call(FxFrame& frame, Fx& fx, KindPart& p) {
  const std::int32_t counter = p.i32(kCallCounter);
  if (fx.age == 1) {
    for (int i = 0; i < 20; ++i) spawn_dragon_head(frame.ctx, fx.pos, 30.0f * static_cast<float>(counter));
    ORV_LOG(info, kLog, "effects: Xelvorn calls 20 dragon heads (Xelvorn skill model sub 1)");
  }
  // Adds one more head on each step where the counter is 6 to 9, with starting turns of 180, 210,
  // 240 and 270 degrees.
  if (counter >= 6 && counter <= 9) spawn_dragon_head(frame.ctx, fx.pos, 30.0f * static_cast<float>(counter));
  p.set_i32(kCallCounter, counter + 1);
  return false;
}

// Shared by the spawn and the step, so a head keeps the same tilt from its first placement on.
const glm::quat kHeadTilt = glm::angleAxis(glm::radians(-30.0f), kSide);

bool step_dragon_head(FxFrame& frame, Fx& fx, KindPart& p) {
  FxContext& ctx = frame.ctx;
  Scene& scene = ctx.scene;
  push_sprite(scene, free_sprite({"Effect/smoke01.OZJ", 40, fx.pos, (0.08f + 0.32f * fx_rand_unit()) * 7.0f,
                                 360.0f * fx_rand_unit(), glm::vec3(0.5f)}));
  const float spin = p.f32(kHeadSpin) + std::floor(10.0f + 10.0f * fx_rand_unit());
  move_joint_head(scene.joints, p.u32(kHeadRibbon), fx.pos);

  // The head's model goes after age 30, and the reset makes sure it is despawned only once. Smoke
  // and ribbon carry on for the rest of the effect's life.
  if (fx.age > 30) {
    if (fx.second) {
      ctx.commands.entity(*fx.second).despawn();
      fx.second.reset();
    }
  } else {
    // Only heads passing between 300 and 600 in height throw up water, and then on about half of
    // their steps.
    if (fx.pos.z >= 300.0f && fx.pos.z <= 600.0f && fx_rand_unit() < 0.5f) {
      queue_fx_spawn(ctx, water_jet_part(30.0f * std::floor(24.0f * fx_rand_unit())), 10, {fx.pos.x, fx.pos.y, 350.0f},
                     {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
    }
    if (ModelRef m = model_of(ctx.world, fx); m.place) {
      m.place->translation = fx.pos;
      m.place->rotation = glm::angleAxis(glm::radians(spin), kUp) * kHeadTilt;
      if (m.animated) {
        const float b = clock_glow(scene);
        const std::vector<glm::mat4> bones = animated_pose(*m.animated);
        for (const std::uint64_t bone : {3u, 4u}) {
          const glm::vec3 at = pose_point(bones, *m.place, bone, glm::vec3(0.0f));
          push_sprite(scene, free_sprite({"Effect/Thunder01.OZJ", 1, at, 0.2f, 0.0f, {b, 0.2f * b, 0.1f * b}}));
          push_sprite(scene, free_sprite({"Effect/Shiny02.OZJ", 1, at, 0.5f, 0.0f, {b, 0.2f * b, 0.1f * b}}));
        }
      }
    }
  }
  const float speed = p.f32(kHeadSpeed) + 3.0f;
  const float turn = p.f32(kHeadTurn) + 10.0f;
  // Six counts add 6 degrees and the next six take them away, so the head weaves and the angle
  // returns to its start every twelve counts. Together with the turn of 10 degrees a step this
  // bends the path into a winding spiral.
  const float zig = p.f32(kHeadZig) + ((fx.life % 12) < 6 ? 6.0f : -6.0f);
  fx.pos += yaw_pitch(turn, -90.0f - zig) * glm::vec3(0.0f, -speed, 0.0f);
  p.set_f32(kHeadSpin, spin).set_f32(kHeadSpeed, speed).set_f32(kHeadTurn, turn).set_f32(kHeadZig, zig);
  return false;
}

}  // namespace

// The rise given here is only the starting value; step_water_jet lowers it by 2 on each step.
KindPart water_jet_part(float direction, float rise) {
  KindPart p = part_of(Sub::WaterJet);
  p.set_f32(kJetDir, direction).set_f32(kJetRise, rise);
  return p;
}

KindPart piece_part(std::uint8_t mode, std::uint8_t order, std::uint8_t rock, float yaw, float ground) {
  KindPart p = part_of(Sub::Piece);
  p.set_u8(kPieceMode, mode).set_u8(kPieceOrder, order).set_u8(kPieceRock, rock).set_f32(kPieceYaw, yaw);
  // Alpha must start at 1, since step_piece ends a piece as soon as it finds alpha at zero or
  // below. The ground height is used by mode 4 alone.
  p.set_f32(kPieceGround, ground).set_f32(kPieceAlpha, 1.0f);
  return p;
}

KindPart ghost_walk_part(float turn) {
  KindPart p = part_of(Sub::GhostWalk);
  // The ghost waits 30 steps at scale 1.8 and then grows by 0.02 a step, reaching 2.8 after fifty.
  p.set_i32(kGhostWait, 30).set_f32(kGhostTurn, turn).set_f32(kGhostScale, 1.8f);
  return p;
}

void spawn_dragon_head(FxContext& ctx, glm::vec3 centre, float turn) {
  const float a = std::floor(360.0f * fx_rand_unit());  // a whole number taken as radians
  // A draw of 0.5 puts the head 500 units from the centre. It starts at height 0, whatever the
  // ground there.
  const float dist = 200.0f + std::floor(600.0f * fx_rand_unit());
  const glm::vec3 at{centre.x + dist * std::cos(a), centre.y + dist * std::sin(a), 0.0f};
  const float yaw = std::floor(360.0f * fx_rand_unit());
  engine::Transform place = engine::Transform::from_translation(at);
  place.rotation = glm::angleAxis(glm::radians(yaw), kUp) * kHeadTilt;
  const auto model = spawn_effect_model_animated(ctx, "Skill/dragonhead.bmd", place, 1, kEveryMesh, 1.0f, 0.3f,
                                                 glm::vec3(0.0f), 1);
  if (model) {
    ctx.commands.entity(*model).insert(assets::GroundLight{{0.3f, 0.3f, 0.3f}});
  } else {
    // A missing model is only logged: the effect is still queued, and step_dragon_head then shows
    // smoke and ribbon without a head.
    ORV_LOG(warn, kLog, "effects: Xelvorn's Skill/dragonhead.bmd is missing");
  }
  Joint j;
  j.kind = JointKind::Driven;
  j.texture = "Effect/JointSpirit02.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 15;
  j.width = 100.0f;
  j.colour = glm::vec3(0.7f);
  j.life = 2;
  j.head = at;
  const std::uint32_t id = push_joint(ctx.scene, std::move(j));
  KindPart p = part_of(Sub::DragonHead);
  p.set_f32(kHeadSpin, yaw).set_f32(kHeadTurn, turn).set_f32(kHeadZig, 0.0f).set_f32(kHeadSpeed, 50.0f);
  // The ribbon does not follow by itself, so its id is kept for the step function to move its
  // head.
  p.set_u32(kHeadRibbon, id);
  queue_fx_spawn(ctx, p, 39, at, {0.0f, -1.0f, 0.0f}, std::nullopt, model);
}

bool animate_xelvorn_effects(FxFrame& frame, engine::Entity, Fx& fx, glm::vec3 anchor, Quake& quake) {
  const float ground = ground_at(frame.ctx, fx.pos.x, fx.pos.y);
  // The result is dropped on purpose of the sequence alone: taking this draw out would shift every
  // random value that follows.
  fx_rand_next();
  // Steps must change this copy and not fx.part, which is overwritten with it after the switch.
  KindPart p = fx.part;
  bool ended = false;
  switch (static_cast<Sub>(p.u8(kSub))) {
    case Sub::Spirit: ended = step_spirit(frame, fx, p, ground); break;
    case Sub::Piece: ended = step_piece(frame, fx, p, ground); break;
    case Sub::GhostWalk: ended = step_ghost(frame, fx, p, anchor, quake); break;
    case Sub::Phoenix: ended = step_phoenix(frame, fx, p); break;
    case Sub::WaterJet: ended = step_water_jet(frame, fx, p); break;
    case Sub::DragonCall: ended = step_dragon_call(frame, fx, p); break;
    case Sub::DragonHead: ended = step_dragon_head(frame, fx, p); break;
    default: ended = true; break;  // an unknown sub-kind shows nothing
  }
  fx.part = p;
  return ended;
}

}  // namespace orv::effects::xelvorn
