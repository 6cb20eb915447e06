/*
 * Builds sprite and ribbon records from random draws and appends them to the scene's lists. The
 * bursts share spark for their bouncing sprites, and spark_direction and smoke_puff_direction turn
 * draws into headings through the small vector helpers. explode_bombs is the way in from the
 * world's messages and ends in spawn_explosion. Draws go into named locals first because C++ does
 * not fix the order in which call arguments are evaluated, and another order would give other
 * effects from the same generator state.
 */
#include "effects/machinery/records.hpp"

#include "audio_core/sfx.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/bomb.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orv::effects {
namespace {

constexpr float kRecordFullTurn = 6.2831855f;
constexpr std::string_view kExplosionSound = "Sound/eExplosion.wav";

// v / |v| when 1 / |v| is a finite positive number.
std::optional<glm::vec3> record_unit(glm::vec3 v) {
  const float inverse = 1.0f / glm::length(v);
  // A zero vector gives an infinite inverse and an infinite one gives 0; both are refused, as is
  // NaN, so callers choose their own fallback.
  if (!std::isfinite(inverse) || !(inverse > 0.0f)) return std::nullopt;
  return v * inverse;
}

// v turned about the vertical by `radians`.
glm::vec3 record_yawed(glm::vec3 v, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// v turned about the unit axis `k` by `radians` (Rodrigues).
glm::vec3 record_turned(glm::vec3 v, glm::vec3 k, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return v * c + glm::cross(k, v) * s + k * glm::dot(k, v) * (1.0f - c);
}

// The horizontal right of a heading: (0, 1, 0) gives (1, 0, 0). A vertical heading has no
// horizontal part and falls back to +x.
glm::vec3 record_side(glm::vec3 d) { return record_unit({d.y, -d.x, 0.0f}).value_or(glm::vec3(1.0f, 0.0f, 0.0f)); }

// A spark of the explosion and spark bursts: rises, falls back and bounces, fading out.
Sprite spark(glm::vec3 at, std::int32_t life, glm::vec3 velocity, float rise, float size) {
  Sprite s;
  s.texture = "Effect/Spark02.OZJ";
  s.life = life;
  s.pos = at;
  s.velocity = velocity;
  s.damping = 1.0f;
  s.rise = rise;
  s.rise_accel = -2.0f;
  s.size = size;
  s.fade_out = 16.0f;
  s.bounce = true;
  return s;
}

}  // namespace

void spawn_pulse_flare(FxContext& ctx, glm::vec3 point) {
  const float t = static_cast<float>(ctx.scene.current_tick) * 0.04f * 1000.0f;
  // Swings between 0 and 0.2 about every 78.5 ticks, so the ball's size runs from 0.7 to 0.9. Both
  // sprites live one tick, so a lasting flare needs a call every tick.
  const float s = (std::sin(0.002f * t) + 1.0f) * 0.1f;
  Sprite ball;
  ball.texture = "Effect/PoundingBall.OZJ";
  ball.life = 1;
  ball.pos = point;
  ball.size = 0.7f + s;
  ball.angle = t / 10.0f;
  ball.colour = {2.0f + s, 1.0f + s, 1.0f + s};
  push_sprite(ctx.scene, ball);

  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  Sprite flare;
  flare.texture = "Effect/flare01.OZJ";
  flare.life = 1;
  flare.pos = point;
  flare.size = 2.0f;
  flare.colour = {2.0f + 0.3f * u1, 0.4f + 0.3f * u2, 0.4f + 0.3f * u3};
  flare.angle = -0.1f * t;
  push_sprite(ctx.scene, flare);
  // The same record goes in again with only its angle changed, so the two flares share one colour
  // draw and turn opposite ways.
  flare.angle = 0.12f * t;
  push_sprite(ctx.scene, flare);
}

void spawn_explosion(FxContext& ctx, glm::vec3 point) {
  const glm::vec3 e = point + glm::vec3(0.0f, 0.0f, 80.0f);
  ctx.scene.blast_points.push_back(e);

  Sprite sheet = explosion_sheet("Effect/Explotion01.OZJ", 20, e, 1.0f);
  sheet.colour = glm::vec3(0.7f);
  push_sprite(ctx.scene, sheet);

  for (int i = 0; i < 20; ++i) {
    const float u0 = fx_rand_unit();
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    const glm::vec3 d = record_yawed({0.0f, 1.0f, 0.0f}, kRecordFullTurn * u0);
    const float v = 6.0f + 5.7f * u1;
    // The cast cuts the life to whole ticks: u2 = 0.5 gives 31.5, stored as 31. The heading d is
    // horizontal; the upward motion comes from rise alone.
    push_sprite(ctx.scene, spark(e, static_cast<std::int32_t>(24.0f + 15.0f * u2), v * d, 6.0f + 15.0f * u3,
                                 0.8f + 0.6f * u4));
  }
  ctx.world.write(audio::SfxAt{std::string(kExplosionSound), e});
}

void spawn_spark_burst(FxContext& ctx, glm::vec3 point, glm::vec3 axis) {
  for (int round = 0; round < 15; ++round) {
    // The toss is a draw in every round. A round takes 7 draws without energy sparks and 11 with
    // them, so changing this chance shifts everything drawn afterwards.
    if (fx_rand_unit() < 0.5f) {
      const glm::vec3 direction = spark_direction(axis);
      spawn_energy_sparks(ctx, point, direction);
    }
    const float u0 = fx_rand_unit();
    const glm::vec3 d = spark_direction(axis);
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    push_sprite(ctx.scene, spark(point, static_cast<std::int32_t>(24.0f + 15.0f * u0), (2.0f + 1.9f * u1) * d,
                                 6.0f + 15.0f * u2, 0.4f + 0.3f * u3));
  }
}

void spawn_energy_sparks(FxContext& ctx, glm::vec3 point, glm::vec3 direction) {
  const float u0 = fx_rand_unit();
  const float u1 = fx_rand_unit();
  Joint j;
  j.kind = JointKind::Straight;
  j.texture = "Effect/Spark01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 2;
  j.head_mode = 2;
  j.width = 2.0f;
  j.colour = glm::vec3(1.0f);
  j.life = static_cast<std::int32_t>(8.0f + 7.0f * u0);
  j.head = point;
  j.direction = direction;
  j.speed = 6.0f + 19.0f * u1;
  j.acceleration = 0.0f;
  push_joint(ctx.scene, std::move(j));
}

// Yaws the axis by up to half a turn either way, then turns it as far about the side of the
// original axis. Two draws of 0.5 give back the axis itself, normalised. The yaw cannot move a
// vertical axis, so its results stay in the plane x = 0. A zero axis comes back as zero.
glm::vec3 spark_direction(glm::vec3 axis) {
  const float u0 = fx_rand_unit();
  const glm::vec3 side = record_side(axis);
  const float a = glm::radians(360.0f * u0 - 180.0f);
  const float u1 = fx_rand_unit();
  const float b = glm::radians(360.0f * u1 - 180.0f);
  const glm::vec3 turned = record_turned(record_yawed(axis, a), side, b);
  return record_unit(turned).value_or(turned);
}

// Takes its draws as arguments, so equal inputs give equal headings. For u0 = 0.25 and u1 = u2 =
// 0.5 both tilts are zero and the result is (-1, 0, 0).
glm::vec3 smoke_puff_direction(float u0, float u1, float u2) {
  const glm::vec3 h = record_yawed({0.0f, 1.0f, 0.0f}, kRecordFullTurn * u0);
  const glm::vec3 side = record_side(h);
  const glm::vec3 turned =
      record_turned(record_yawed(h, glm::radians(90.0f * u1 - 45.0f)), side, glm::radians(90.0f * u2 - 45.0f));
  return record_unit(turned).value_or(turned);
}

Sprite make_smoke_puff(glm::vec3 point, glm::vec3 colour) {
  const float u0 = fx_rand_unit();
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const glm::vec3 d = smoke_puff_direction(u0, u1, u2);
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  const float u5 = fx_rand_unit();
  Sprite s;
  s.texture = "Effect/smoke01.OZJ";
  s.life = 10;
  s.pos = point;
  s.velocity = (40.0f + 7.0f * u3) * d;
  // A strong brake: a speed of 40 drops to 16 after one tick's damping and to 6.4 after the next.
  s.damping = 0.4f;
  s.size = 0.8f + 0.31f * u4;
  s.grow = 0.1f;
  s.angle = 360.0f * u5;
  s.spin = 0.0f;
  s.colour = colour;
  s.fade_out = 8.0f;
  return s;
}

// An id that is not in the list does nothing, so a caller may still hold the id of a ribbon that
// has ended.
void move_joint_head(std::vector<Joint>& joints, std::uint32_t id, glm::vec3 point) {
  auto it = std::find_if(joints.begin(), joints.end(), [id](const Joint& j) { return j.id == id; });
  if (it != joints.end()) move_joint_head(*it, point);
}

void move_joint_head(Joint& j, glm::vec3 point) {
  // Has to run before the head is overwritten, since it needs the old position. A head that has
  // not moved keeps its last direction.
  if (auto d = record_unit(point - j.head)) j.direction = *d;
  j.head = point;
  j.life = 2;
  // The heading crossed with the side (the ribbons' own points take the side crossed with it).
  const glm::vec3 side = record_side(j.direction);
  // The cross order is the reverse of standard_tail_point: heading (0, 1, 0) gives up (0, 0, -1)
  // here and (0, 0, 1) there.
  const glm::vec3 up = record_unit(glm::cross(j.direction, side)).value_or(glm::vec3(0.0f, 0.0f, 1.0f));
  j.tail.push_front_within({point, side * j.width * 0.5f, up * j.width * 0.5f}, j.max_points);
}

TailPoint standard_tail_point(glm::vec3 position, glm::vec3 direction, float width) {
  const glm::vec3 side = record_side(direction);
  const glm::vec3 up = record_unit(glm::cross(side, direction)).value_or(glm::vec3(0.0f, 0.0f, 1.0f));
  return {position, side * width * 0.5f, up * width * 0.5f};
}

void explode_bombs(engine::World& world) {
  // Points are copied out first, so no Bomb message is being iterated while spawn_explosion writes
  // its sound to the world.
  std::vector<glm::vec3> points;
  for (const Bomb& bomb : world.read<Bomb>()) points.push_back(bomb.at);
  if (points.empty() || !world.has_resource<Scene>()) return;
  FxContext ctx = fx_context(world, nullptr);
  for (const glm::vec3& at : points) spawn_explosion(ctx, at);
}

}  // namespace orv::effects
