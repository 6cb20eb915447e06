// Ribbon effects: the flame howl and the strike it hands over to, the spirit rings, and the
// fireworks (a launcher, its climbing rockets and their bursts).
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"

#include "engine/core/world.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace orv::effects {
namespace {


// Writes the values into the joint's parameter slots from slot 0 on. Values beyond the end of
// params are dropped without notice, and a shorter list leaves the later slots as they were. What
// a slot means depends on the joint's kind, so the order of the list matters.
void set_joint_params(Joint& joint, std::initializer_list<float> values) {
  std::size_t i = 0;
  for (const float v : values) {
    if (i < joint.params.size()) joint.params[i++] = v;
  }
}

// Fills the fields that the ribbons here share and leaves params alone. Kinds that need an end
// point or a curve must have set_joint_params called on the result before push_joint.
Joint scream_ribbon(JointKind kind, std::string_view texture, std::uint64_t max_points, float width, glm::vec3 colour,
             std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed) {
  Joint joint;
  joint.kind = kind;
  joint.texture = texture;
  joint.head_texture = "Effect/flare01.OZJ";
  joint.max_points = max_points;
  joint.head_mode = 2;
  joint.width = width;
  joint.colour = colour;
  joint.life = life;
  joint.head = head;
  joint.direction = direction;
  joint.speed = speed;
  return joint;
}

// Builds one ribbon of the spirit ring on top of scream_ribbon, replacing its head mode 2 with 1
// and adding fading and acceleration.
Joint spirit_ribbon(float theta_deg, std::uint64_t max_points, float speed, glm::vec3 head) {
  const float t = glm::radians(theta_deg);
  // The factors form a unit vector tilted ten degrees below the horizontal, as 0.985 squared plus
  // 0.174 squared is 1. An angle of 0 gives (0, -0.985, -0.174), and 90 gives (0.985, 0, -0.174),
  // so theta only turns the ribbon about the vertical.
  const glm::vec3 heading(0.9848077f * std::sin(t), -0.9848077f * std::cos(t), -0.17364816f);
  const glm::vec3 blue(0.3f, 0.3f, 1.0f);
  Joint joint = scream_ribbon(JointKind::Straight, "Effect/JointSpirit01.OZJ", max_points, 60.0f, blue, 20, head, heading,
                       speed);
  joint.fade = true;
  joint.fade_start = 10;
  joint.fade_divisor = 1.2f;
  joint.head_colour = blue;
  joint.head_size = 4.0f;
  joint.head_mode = 1;
  joint.acceleration = 5.0f;
  return joint;
}

// Straight up and down turned by 360u - 180 degrees in the y-z plane.
glm::vec3 firework_upright(float degrees) {
  // Zero degrees gives (0, 0, 1), 90 gives (0, -1, 0) and 180 points straight down. The x part
  // stays 0, so sparks thrown this way form an upright disc, not a ball.
  const float t = glm::radians(degrees);
  return {0.0f, -std::sin(t), std::cos(t)};
}

}  // namespace

// Follows the owner's position while there is one and otherwise stays at fx.pos; the direction is
// the effect's own either way. The age windows overlap: streaks come before age 7, helices from 2
// to 8, and the strike is queued at 8.
void step_fire_scream(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  const glm::vec3 p = pass.owner_found ? pass.owner_pos : fx.pos;
  const glm::vec3 d = fx.dir;
  if (fx.age < 7) {
    // The three streaks of a pass share this goal, so they converge on it. With p at the origin
    // and d = (0, -1, 0) the goal is (0, -300, 110), while the starts lie around (0, 1400, 120),
    // up to 300 off on each axis.
    const glm::vec3 goal(p.x + 300.0f * d.x, p.y + 300.0f * d.y, p.z + 110.0f + 300.0f * d.z);
    for (int i = 0; i < 3; ++i) {
      // The draws get names first because C++ does not fix the order in which constructor
      // arguments in parentheses are evaluated. Drawn inside the call, x, y and z could swap their
      // random numbers.
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      const float u3 = fx_rand_unit();
      const glm::vec3 s(p.x - 1400.0f * d.x + 600.0f * u1 - 300.0f, p.y - 1400.0f * d.y + 600.0f * u2 - 300.0f,
                        p.z + 120.0f - 1400.0f * d.z + 600.0f * u3 - 300.0f);
      Joint joint = scream_ribbon(JointKind::Line, "Effect/NSkill.OZJ", 5, 60.0f, {1.0f, 0.3f, 0.3f}, 20, s, d, 0.0f);
      // Speed is 0 here, so the start and the goal of the streak are handed over in params
      // instead.
      set_joint_params(joint, {s.x, s.y, s.z, goal.x, goal.y, goal.z});
      push_joint(ctx.scene, joint);
    }
  }
  if (fx.age >= 2 && fx.age <= 8 && fx_rand_unit() < 0.5f) {
    // The distance ahead grows by 10 with each tick of age: 80 at age 2, 100 at age 4 and 140 at
    // age 8.
    const float k = 10.0f * static_cast<float>(fx.age - 4) + 100.0f;
    const glm::vec3 h(p.x + k * d.x, p.y + k * d.y, p.z + 110.0f + k * d.z);
    // The same ribbon is pushed twice, half a turn apart, which gives a double helix around d.
    for (const float phase : {0.0f, glm::pi<float>()}) {
      Joint joint = scream_ribbon(JointKind::Helix, "Effect/Flare.OZJ", 50, 100.0f, {0.1f, 0.1f, 1.0f}, 6, h, d, 0.0f);
      // centre, axis, radius, radius factor, angle, advance, points a tick, angle step
      set_joint_params(joint, {h.x, h.y, h.z, d.x, d.y, d.z, 26.0f, 1.0f, phase, 4.0f, 12.0f, 0.1f});
      push_joint(ctx.scene, joint);
    }
  }
  // An exact match on the age, so the strike is queued at this one tick and not throughout the
  // window. Without an entity stored at byte 8 the howl simply runs out. The strike is given
  // fx.pos, not the owner's position used above.
  if (fx.age == 8) {
    if (const auto target = fx.part.entity(8)) {
      queue_fx_spawn(ctx, KindPart::of(FxKind::ScreamStrike), 35, fx.pos, fx.dir, target, std::nullopt);
    }
  }
}

void step_scream_strike(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0 || !pass.owner_found;
  // Leaves before any random number is drawn, since the bolts are placed around the owner's
  // position.
  if (!pass.owner_found) return;
  const glm::vec3 o = pass.owner_pos;
  for (int i = 0; i < 4; ++i) {
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    const float u5 = fx_rand_unit();
    const float u6 = fx_rand_unit();
    const glm::vec3 b(o.x + 80.0f * u1 - 40.0f, o.y + 80.0f * u2 - 40.0f, o.z + 30.0f + 140.0f * u3);
    const glm::vec3 d(120.0f * u4 - 60.0f, 120.0f * u5 - 60.0f, 120.0f * u6 - 60.0f);
    // Three draws of exactly 0.5 would make d zero and inv infinite. The test below then takes
    // kVertical, so no NaN reaches the ribbon's direction.
    const float inv = 1.0f / glm::length(d);
    const glm::vec3 heading = (std::isfinite(inv) && inv > 0.0f) ? d * inv : kVertical;
    Joint joint = scream_ribbon(JointKind::Bolt, "Effect/JointThunder01.OZJ", 4, 20.0f, glm::vec3(1.0f), 2, b, heading, 25.0f);
    const glm::vec3 goal = b + d;
    // The first three slots are the point the bolt heads for, the same layout that storm_bolt uses
    // for this kind.
    set_joint_params(joint, {goal.x, goal.y, goal.z, 30.0f, 50.0f});
    joint.scroll = 1;
    push_joint(ctx.scene, joint);
  }
}

void step_spirit_ring(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  // Widened to 64 bits before the addition, so the largest 32-bit value does not overflow. A
  // stored 4 gives last = 5.
  const std::int64_t last = static_cast<std::int64_t>(fx.part.i32(4)) + 1;
  const glm::vec3 head = fx.pos + glm::vec3(0.0f, 0.0f, 100.0f);
  if (fx.age <= last) {
    for (int i = 0; i < 36; ++i) {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      // The random part is multiplied by i, so the scatter grows around the ring: ribbon 0 always
      // leaves at 0 degrees, while ribbon 35 falls anywhere from 350 to 700. About one in five
      // gets 5 as its max_points.
      push_joint(ctx.scene, spirit_ribbon(static_cast<float>(i) * (10.0f + 10.0f * u1), u2 < 0.2f ? 5 : 0, 50.0f, head));
    }
  }
  // The closing tick adds an even ring, exactly 10 degrees apart and at speed 10 instead of 50, on
  // top of the scattered one above.
  if (fx.age == last) {
    for (int i = 0; i < 36; ++i) push_joint(ctx.scene, spirit_ribbon(10.0f * static_cast<float>(i), 0, 10.0f, head));
  }
  pass.end = fx.age > last || pass.life <= 0;
}

void step_firework_launcher(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  const std::int32_t life = pass.life;
  // A rocket leaves only at these life values. At life 0 the launcher is already marked as ended,
  // yet this pass still sends its last rocket.
  if (life != 30 && life != 23 && life != 16 && life != 8 && life != 0) return;
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const glm::vec3 q(fx.pos.x + 200.0f * u1 - 100.0f, fx.pos.y + 200.0f * u2 - 100.0f, fx.pos.z);
  const glm::vec3 colour(0.9f, 0.8f, 1.0f);
  // The ribbon is pushed first because the rocket needs its id to steer it later.
  const std::uint32_t id =
      push_joint(ctx.scene, scream_ribbon(JointKind::Driven, "Effect/Shiny01.OZJ", 30, 1.0f, colour, 2, q, kVertical, 0.0f));
  // The offsets must match what step_firework_rocket reads: ribbon id at 4, width at 8, colour
  // from 12.
  const KindPart rocket = KindPart::of(FxKind::FireworkRocket).set_u32(4, id).set_f32(8, 1.0f).set_vec3(12, colour);
  queue_fx_spawn(ctx, rocket, 26, q, kVertical, std::nullopt, std::nullopt);
}

void step_firework_rocket(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  const std::uint32_t id = fx.part.u32(4);
  float width = fx.part.f32(8);
  glm::vec3 colour = fx.part.vec3(12);
  // Down to life 10 the rocket climbs 9 a pass with up to 8 of sideways jitter and its ribbon
  // widens. Below that it hangs still and dims.
  if (pass.life >= 10) {
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    fx.pos += glm::vec3(16.0f * u1 - 8.0f, 16.0f * u2 - 8.0f, 9.0f);
    width += 3.0f;
  } else {
    colour /= 1.45f;
  }
  // Only red is tested. From 0.9 the dimming gives 0.62, 0.43, 0.30, 0.204 and 0.14, so the fifth
  // dimmed pass ends the rocket before its life runs out.
  pass.end = pass.life < 1 || colour.r < 0.2f;
  // Width and colour live in the part between passes; without this write each pass would start
  // again from the launch values.
  fx.part.set_f32(8, width).set_vec3(12, colour);
  // Looks the ribbon up by id every pass, so no pointer into the joint list is kept. If the ribbon
  // is gone, nothing is changed.
  for (Joint& joint : ctx.scene.joints) {
    if (joint.id != id) continue;
    joint.width = width;
    joint.colour = colour;
    break;
  }
  move_joint_head(ctx.scene.joints, id, fx.pos);
  Sprite flare = sprite_at("Effect/flare01.OZJ", 1, fx.pos, 0.5f);
  flare.colour = colour;
  push_sprite(ctx.scene, flare);
  Sprite ring = sprite_at("Effect/Shockwave.OZJ", 1, fx.pos, 0.15f);
  ring.colour = colour;
  push_sprite(ctx.scene, ring);
  // Life 10 is the last climbing pass, so the burst opens at the highest point the rocket reaches.
  if (pass.life == 10) queue_fx_spawn(ctx, KindPart::of(FxKind::FireworkBurst), 30, fx.pos, kDefaultHeading, std::nullopt, std::nullopt);
}

void step_firework_burst(FxFrame& frame, FxStep& step) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  FxPass& pass = step.pass;
  pass.end = pass.life <= 0;
  // The sparks, embers and sound are released once; later passes only add the flashes at the end.
  if (fx.age == 1) {
    push_sprite(ctx.scene, explosion_sheet("Effect/explotion01mono.OZJ", 20, fx.pos, 0.6f));
    for (int i = 0; i < 60; ++i) {
      const float u1 = fx_rand_unit();
      // Removing this draw would shift every random number taken after it.
      fx_rand_unit();  // drawn, does not turn the spark
      const float u3 = fx_rand_unit();
      const float u4 = fx_rand_unit();
      Sprite spark = sprite_at("Effect/Spark03.OZJ", static_cast<std::int32_t>(10.0f + 10.0f * u1), fx.pos, 1.0f + u4);
      spark.velocity = 12.0f * firework_upright(360.0f * u3 - 180.0f);
      spark.dim = 0.98039216f;
      spark.size_mul = 0.97087383f;
      push_sprite(ctx.scene, spark);
    }
    for (int i = 0; i < 30; ++i) {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      const float u3 = fx_rand_unit();
      const float u4 = fx_rand_unit();
      const float a = 2.0f * glm::pi<float>() * u1;
      Sprite spark = sprite_at("Effect/Spark03.OZJ", static_cast<std::int32_t>(20.0f + 10.0f * u3), fx.pos, 1.0f + u4);
      // The direction lies flat and u2 sets the speed from 0 to 5; the upward motion is given
      // separately through rise and rise_accel.
      spark.velocity = 5.0f * u2 * glm::vec3(-std::sin(a), std::cos(a), 0.0f);
      spark.rise = 10.0f;
      spark.rise_accel = -0.75f;
      spark.dim = 0.98039216f;
      spark.size_mul = 0.990099f;
      spark.bounce = true;
      push_sprite(ctx.scene, spark);
    }
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    push_sprite(ctx.scene, sprite_at("Effect/Shockwave.OZJ", 1,
                                     {fx.pos.x + 100.0f * u1 - 50.0f, fx.pos.y + 100.0f * u2 - 50.0f, fx.pos.z},
                                     1.5f + u3));
    for (int i = 0; i < 60; ++i) {
      float u[9];
      // Nine numbers are drawn for each ember before any is used, so their order does not depend
      // on how the expressions below are written.
      for (float& v : u) v = fx_rand_unit();
      Sprite ember = sprite_at("Effect/Shiny01.OZJ", static_cast<std::int32_t>(60.0f + 10.0f * u[3]), fx.pos,
                               0.5f + 0.5f * u[6]);
      ember.velocity = 8.0f * std::sqrt(3.0f) * firework_upright(360.0f * u[5] - 180.0f);  // u[4] drawn, unused
      ember.damping = 0.96153849f;
      ember.rise_accel = -0.05f;
      ember.angle = 360.0f * u[7];
      ember.spin = 20.0f * u[8] - 10.0f;
      ember.colour = {0.3f + 0.7f * u[0], 0.3f + 0.7f * u[1], 0.3f + 0.7f * u[2]};
      ember.dim = 0.990099f;
      push_sprite(ctx.scene, ember);
    }
    sound_at(ctx.world, "Sound/xmas/Christmas_Fireworks01.wav", fx.pos);
  }
  // Tested on every pass, the first included. The seven further draws happen only when a flash is
  // due.
  if (fx_rand_unit() < 0.2f) {
    float u[7];
    for (float& v : u) v = fx_rand_unit();
    // step_firecracker_flash reads this same layout: colour from 4, size at 16, angle in degrees
    // at 20.
    const KindPart flash = KindPart::of(FxKind::FirecrackerFlash)
                               .set_vec3(4, {0.3f + 0.7f * u[0], 0.3f + 0.7f * u[1], 0.3f + 0.7f * u[2]})
                               .set_f32(16, 0.5f + 0.4f * u[5])
                               .set_f32(20, 360.0f * u[6]);
    queue_fx_spawn(ctx, flash, 15, {fx.pos.x + 300.0f * u[3] - 150.0f, fx.pos.y + 300.0f * u[4] - 150.0f, fx.pos.z},
                   kDefaultHeading, std::nullopt, std::nullopt);
  }
}

}  // namespace orv::effects
