// Sparks and short streaks that three swords throw behind a running bearer.
#include "effects/items/held_glow.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace orv::effects {
namespace {

constexpr float kBladeDegree = std::numbers::pi_v<float> / 180.0f;

// The bearer's backward direction in the ground plane, (0, 1) when it has none.
glm::vec2 blade_backward(const engine::Transform& place) {
  const glm::vec3 back = place.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec2 flat(back.x, back.y);
  const float length = glm::length(flat);
  // Written as a negated test so that a NaN length fails too. A rotation that points the axis
  // straight up leaves a flat length of 0, and dividing by it would spoil every direction below.
  if (!(length > 1e-6f) || !std::isfinite(length)) return {0.0f, 1.0f};
  return flat / length;
}

}  // namespace

void throw_blade_sparks(HeldGlowTick& tick, const GlowItem& item) {
  const Held& held = *item.held;
  // About half the calls throw nothing, which breaks up the stream of sparks.
  if (!(fx_rand_unit() < 0.5f)) return;
  // The throwing point is bone 6 on (0, 25) and bone 1 on the other two swords; a model without it
  // throws nothing.
  const std::size_t origin_bone = held.index == 25 ? 6 : 1;
  const std::optional<glm::vec3> origin = held_world_point(item, origin_bone, glm::vec3(0.0f));
  if (!origin) return;
  const glm::vec2 n = blade_backward(*item.place);
  for (int i = 0; i < 4; ++i) {
    // One angle within 30 degrees either way, shared by the streak and its spark.
    const float a = (60.0f * fx_rand_unit() - 30.0f) * kBladeDegree;
    // The cast drops the fraction: a draw of 0.5 gives 8 + 3 = 11.
    const std::int32_t life = 8 + static_cast<std::int32_t>(7.0f * fx_rand_unit());
    glm::vec3 head = *origin + glm::vec3(0.0f, 0.0f, 20.0f);
    head.x += 30.0f * fx_rand_unit() - 15.0f;
    head.y += 30.0f * fx_rand_unit() - 15.0f;

    Joint streak;
    streak.kind = JointKind::Straight;
    streak.texture = "Effect/Spark01.OZJ";
    streak.head_texture = "Effect/flare01.OZJ";
    streak.max_points = 2;
    streak.head_mode = 2;
    streak.width = 2.0f;
    streak.colour = glm::vec3(item.alpha);
    streak.life = life;
    streak.head = head;
    // Stays of unit length because n is: with n = (0, 1) and 30 degrees it is about (0, 0.87,
    // 0.5). A negative angle tips the streak downwards.
    streak.direction = glm::vec3(n.x * std::cos(a), n.y * std::cos(a), std::sin(a));
    streak.speed = 6.0f;
    push_joint(tick.scene, std::move(streak));

    // The spark flies the streak's way, thrown up, and bounces where it lands.
    Sprite spark;
    spark.texture = "Effect/Spark02.OZJ";
    spark.pos = head;
    spark.life = 24 + static_cast<std::int32_t>(15.0f * fx_rand_unit());
    spark.size = 0.4f + 0.3f * fx_rand_unit();
    spark.colour = glm::vec3(item.alpha);
    spark.fade_out = 16.0f;
    spark.damping = 1.0f;
    const float speed = 2.0f + 1.9f * fx_rand_unit();
    // Takes the flat part of the streak's direction only; the height is left to rise and
    // rise_accel, so a downward streak still has a spark that starts upwards.
    spark.velocity = speed * glm::vec3(n.x * std::cos(a), n.y * std::cos(a), 0.0f);
    spark.rise = 6.0f + 15.0f * fx_rand_unit();
    spark.rise_accel = -2.0f;
    spark.bounce = true;
    push_sprite(tick.scene, std::move(spark));
  }
  if (first_sight(tick.state.logged_items, held)) {
    ORV_LOG(info, kLog, "effects: blade {} throws sparks behind its runner",
            engine::debug_form(ItemKey{held.group, held.index}));
  }
}

}  // namespace orv::effects
