// The series bosses' skills, chosen by the owner's recent skill: the summon circle, the shields,
// three skulls and five poison stars. The circle, skulls and stars are tested in both hit ticks and
// so come twice for one swing.
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::effects {
namespace {

// Places two circle models on the same spot, both starting at alpha 0, and gives each to its own
// queued effect: the outer for 30 ticks, the inner for 20.
void spawn_boss_summon_circle(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  const engine::Transform place = attack_place(swing.anchor, swing.facing, 1.0f);
  ModelLook outer;
  outer.glow = 1;
  outer.glow_mesh = 0;
  outer.alpha = 0.0f;
  outer.texture = "Skill/magic_b.OZJ";
  outer.light = LightOption::fixed({0.5f, 0.5f, 1.0f});
  const auto circle = spawn_effect_model(ctx, "Skill/Circle01.bmd", place, outer);
  // The model is spawned first because the queue takes its entity. If no model came back, the
  // effect is still queued, only without one.
  queue_fx_spawn(ctx, KindPart::of(FxKind::FadeInOutModel, 1), 30, swing.anchor, fx.dir, std::nullopt, circle);
  ModelLook inner;
  inner.glow = 1;
  inner.glow_mesh = 0;
  inner.alpha = 0.0f;
  inner.light = LightOption::fixed({0.1f, 0.1f, 1.0f});
  const auto storm = spawn_effect_model(ctx, "Skill/Circle02.bmd", place, inner);
  queue_fx_spawn(ctx, KindPart::of(FxKind::ThunderStorm, 1), 20, swing.anchor, fx.dir, std::nullopt, storm);
  ORV_LOG(info, kLog, "effects: Xelvorn {} calls (summon circle, attack time {})", swing.monster, fx.age);
}

void raise_boss_shield(FxContext& ctx, const AttackFrame& swing, engine::Entity owner, bool magic) {
  auto* shields = ctx.world.get_resource_mut<BossShields>();
  // The list is created by the first shield raised, and the pointer must then be fetched again
  // because it was null before the insert.
  if (shields == nullptr) {
    ctx.world.insert_resource(BossShields{});
    shields = ctx.world.get_resource_mut<BossShields>();
  }
  // Each call appends an entry without looking for an earlier one of the same owner, so the caller
  // decides how often a swing may add one.
  shields->list.push_back({owner, static_cast<std::uint8_t>(magic ? 1 : 0)});
  play_at(ctx, "Sound/eGreatShield.wav", swing.anchor);
  ORV_LOG(info, kLog, "effects: Xelvorn {} raises his {} shield", swing.monster, magic ? "magic" : "physical");
}

// Builds one tail that differs only in its length in points. It has no speed of its own and a life
// of just 2 ticks.
Joint boss_skull_tail(glm::vec3 at, std::uint64_t points) {
  Joint joint;
  joint.kind = JointKind::Driven;
  joint.texture = "Effect/JointEnergy01.OZJ";
  joint.head_texture = "Effect/flare01.OZJ";
  joint.max_points = points;
  joint.head_mode = 2;
  joint.width = 30.0f;
  joint.colour = {1.0f, 0.3f, 0.1f};
  joint.life = 2;
  joint.head = at;
  joint.direction = {0.0f, 0.0f, 1.0f};
  joint.speed = 0.0f;
  return joint;
}

void spawn_boss_skulls(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  const glm::vec3 at = swing.anchor + glm::vec3(0.0f, 0.0f, 200.0f);
  for (int i = 0; i < 3; ++i) {
    // The skulls share one starting point, 200 above the anchor, and differ in heading: 0, 120 and
    // 240 degrees.
    const float theta = 120.0f * static_cast<float>(i);
    ModelLook look;
    look.glow = 1;
    look.glow_mesh = kEveryMesh;
    look.alpha = 0.5f;
    look.light = LightOption::fixed({1.0f, 0.6f, 0.3f});
    const glm::quat turn = glm::angleAxis(glm::radians(theta), glm::vec3(0.0f, 0.0f, 1.0f));
    const auto skull = spawn_effect_model(ctx, "Skill/skull.bmd", attack_place(at, turn, 2.0f), look);
    // Both tails are pushed before the kind part is filled, since their ids are stored in it.
    const std::uint32_t first = push_joint(ctx.scene, boss_skull_tail(at, 5));
    const std::uint32_t second = push_joint(ctx.scene, boss_skull_tail(at, 8));
    KindPart part = KindPart::of(FxKind::Xelvorn);
    // The first number of each call is a byte place in the kind part, and whatever reads the part
    // must use the same places. The angle is stored in degrees, although the model's turn above
    // needed radians. The owner goes into the part because the queue call below passes none.
    part.set_u8(8, 0).set_f32(12, theta).set_u32(28, first).set_u32(32, second).set_entity(40, fx.owner);
    queue_fx_spawn(ctx, part, 49, at, {0.0f, -1.0f, 0.0f}, std::nullopt, skull);
  }
  play_at(ctx, "Sound/eSkull.wav", swing.anchor);
  ORV_LOG(info, kLog, "effects: Xelvorn {} sends three skulls (defense down, attack time {})", swing.monster, fx.age);
}

void spawn_boss_poison_stars(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  const glm::vec3 a = swing.anchor;
  // One random turn is shared by all five stars, so they stay 72 degrees apart while the whole
  // ring differs from cast to cast. With phi at 30 they stand at 102, 174, 246, 318 and 390
  // degrees, the last being the same as 30.
  const float phi = 360.0f * fx_rand_unit();
  for (int i = 1; i <= 5; ++i) {
    const float psi = 72.0f * static_cast<float>(i) + phi;
    const glm::vec3 off = turn_about_z({0.0f, 300.0f, 0.0f}, psi);
    // Stars start on a circle of radius 300, each at its own height from 500 to 800 above the
    // anchor.
    const glm::vec3 at{a.x + off.x, a.y + off.y, a.z + 500.0f + 300.0f * fx_rand_unit()};
    KindPart part = KindPart::of(FxKind::PoisonBlast, 1);
    part.set_vec3(4, {0.1f, 1.0f, 0.0f});
    const engine::Entity star = queue_fx_spawn(ctx, part, 40, at, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
    Joint joint;
    joint.kind = JointKind::Driven;
    joint.texture = "Effect/Flare.OZJ";
    joint.head_texture = "Effect/flare01.OZJ";
    joint.max_points = 20;
    joint.head_mode = 2;
    joint.width = 60.0f;
    joint.colour = glm::vec3(1.0f);
    joint.life = 2;
    joint.head = at;
    joint.direction = {0.0f, 0.0f, -1.0f};
    joint.speed = 0.0f;
    const std::uint32_t id = push_joint(ctx.scene, std::move(joint));
    // The fall leans 5 to 9 degrees from straight down, towards negative x.
    const float tilt = glm::radians(5.0f + 4.0f * fx_rand_unit());
    const float drop = 50.0f + 50.0f * fx_rand_unit();
    // Sine and cosine split the drop without changing its length. A drop of 50 at 5 degrees gives
    // about -4.4 in x and -49.8 in z. Trail holds the joint's id, so the joint has to be pushed
    // first.
    ctx.commands.entity(star).insert(Trail{id}, Fall{{-drop * std::sin(tilt), 0.0f, -drop * std::cos(tilt)}});
  }
  play_at(ctx, "Sound/eGreatPoison.wav", a);
  ORV_LOG(info, kLog, "effects: Xelvorn {} drops five poison stars (attack time {})", swing.monster, fx.age);
}

}  // namespace

void spawn_boss_skill(FxFrame& frame, FxStep& step, const AttackFrame& swing) {
  FxContext& ctx = frame.ctx;
  const Fx& fx = step.fx;
  // The owner is required because shields and skulls record it.
  if (!swing.skill || !fx.owner) return;
  const bool hit = fx.age == 13 || fx.age == 14;
  switch (*swing.skill) {
    case 200:
      if (hit) spawn_boss_summon_circle(ctx, swing, fx);
      break;
    case 201:
    case 202:
      // Tested at age 13 alone, unlike the others, so one swing adds one shield entry. Skill 201
      // raises the magic shield, 202 the physical one.
      if (fx.age == 13) raise_boss_shield(ctx, swing, *fx.owner, *swing.skill == 201);
      break;
    case 55:
      if (hit) spawn_boss_skulls(ctx, swing, fx);
      break;
    case 1:
      if (hit) spawn_boss_poison_stars(ctx, swing, fx);
      break;
    default:
      break;
  }
}

}  // namespace orv::effects
