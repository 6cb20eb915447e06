// The step of monster attack effects (kind 34): each tick it faces the owner's way, notes the attack
// action and the owner's recent skill, then runs the event-map series and the effects chosen by
// monster number. The effect itself draws nothing.
#include "effects/kinds/kind_map.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "effects/items/bone_points.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <string>

namespace orv::effects {
namespace {

constexpr glm::vec3 kAttackForward{0.0f, -1.0f, 0.0f};

// The shortest turn of (0, -1, 0) onto `dir` (a half turn about x when they are opposite).
glm::quat attack_facing_of(glm::vec3 dir) {
  const float length = glm::length(dir);
  // Written as a negated test so that a NaN length is caught along with zero. The result is then
  // the identity turn, since a rotation needs a unit vector.
  if (!(length > 0.0f) || !std::isfinite(length)) return {1.0f, 0.0f, 0.0f, 0.0f};
  return glm::rotation(kAttackForward, dir / length);
}

}  // namespace

// Tells whether the owner's last skill belongs to this swing, allowing it to have been used up to
// two ticks before the swing began. At tick 100 and age 5 the swing began at 95, so a skill of
// tick 93 still counts and one of tick 92 does not.
std::optional<std::uint16_t> recent_skill(std::optional<LastSkill> entry, std::uint32_t tick, std::int32_t age) {
  if (!entry) return std::nullopt;
  const std::uint32_t used = entry->tick + 2u;
  const std::uint32_t began = tick - static_cast<std::uint32_t>(age);
  if (used >= began) return entry->skill;
  return std::nullopt;
}

glm::vec3 attack_bone_point(const AttackFrame& swing, std::uint64_t bone, glm::vec3 offset) {
  // Every effect that asks for a bone still gets a usable point when the owner has no model or
  // transform; bone and offset are then ignored.
  if (swing.model == nullptr) return swing.anchor + glm::vec3(0.0f, 0.0f, 100.0f);
  return bone_world_point(*swing.model, swing.owner_transform, bone, offset);
}

engine::Transform attack_place(glm::vec3 at, glm::quat rotation, float scale) {
  engine::Transform t = engine::Transform::from_translation(at);
  t.rotation = rotation;
  t.scale = glm::vec3(scale);
  return t;
}

// A positive angle turns x towards y, and the height and length of `v` stay as they were. Turning
// (0, -1, 0) by 90 degrees gives (1, 0, 0).
glm::vec3 turn_about_z(glm::vec3 v, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

void play_at(FxContext& ctx, std::string_view path, glm::vec3 at) { ctx.world.write(audio::SfxAt{std::string(path), at}); }

// Rebuilds the swing's frame from the stored part and the live world, then runs the effects from
// it. The order matters: the direction comes before the facing, the action is settled before it is
// stored, and skill, target position and anchor are filled in before the spawners read them.
void step_monster_attack_with(FxFrame& frame, FxStep& step, std::optional<LastSkill> entry) {
  FxContext& ctx = frame.ctx;
  Fx& fx = step.fx;
  // Marks the end but does not leave, so the effects of this last tick are still run.
  step.pass.end = step.pass.life <= 0;

  AttackFrame swing;
  swing.monster = fx.part.get<std::uint16_t>(kAttackMonsterAt);
  swing.target = fx.part.entity(kAttackTargetAt);
  swing.action = fx.part.get<std::int64_t>(kAttackActionAt);
  swing.u0 = static_cast<float>(step.pass.draw % 10000u) / 10000.0f;

  if (fx.owner) {
    const auto* model = ctx.world.get<assets::Animated>(*fx.owner);
    const auto* transform = ctx.world.get<engine::Transform>(*fx.owner);
    // Model and transform are taken together or not at all, so a model that is not null also
    // vouches for `owner_transform`. The frame only borrows the model's pointer and must not
    // outlive the step.
    if (model != nullptr && transform != nullptr) {
      swing.model = model;
      swing.owner_transform = *transform;
    }
  }

  if (swing.model != nullptr) {
    const glm::vec3 r = swing.owner_transform.rotation * kAttackForward;
    // Flattens the owner's forward to the ground: (0.6, 0, 0.8) becomes (1, 0, 0). If the owner
    // points straight up or down the inverse is infinite, and the default forward is used.
    const float inverse = 1.0f / std::sqrt(r.x * r.x + r.y * r.y);
    fx.dir = (inverse > 0.0f && std::isfinite(inverse)) ? glm::vec3(r.x * inverse, r.y * inverse, 0.0f) : kAttackForward;
  }
  swing.facing = attack_facing_of(fx.dir);
  // Only actions 3 and 4 replace the stored one. An owner seen in action 4 that then returns to
  // action 1 is still treated as striking with 4 in the later ticks.
  if (swing.model != nullptr && (swing.model->action == 3 || swing.model->action == 4)) {
    swing.action = static_cast<std::int64_t>(swing.model->action);
  }

  // Writes the part back so that the next tick reads the action noted now; monster and target go
  // back unchanged.
  fx.part.set_kind(FxKind::MonsterAttack);
  fx.part.set<std::uint16_t>(kAttackMonsterAt, swing.monster);
  fx.part.set_entity(kAttackTargetAt, swing.target);
  fx.part.set<std::int64_t>(kAttackActionAt, swing.action);

  if (fx.owner) swing.skill = recent_skill(entry, ctx.scene.current_tick, fx.age);
  // Skill 50 is what counts as charged for every effect below. It is worked out anew each tick, so
  // a swing can become charged after it has begun.
  swing.charged = swing.skill == std::uint16_t{50};

  if (swing.target) {
    if (const auto* at = ctx.world.get<engine::Transform>(*swing.target)) swing.target_at = at->translation;
  }
  swing.anchor = step.pass.owner_found ? step.pass.owner_pos : fx.pos;

  // The series needs a raised ground map, while the effects by monster number run on every map and
  // come second.
  if (raised_ground_map(ctx)) spawn_series_attack(frame, step, swing, monster_series_rank(swing.monster));
  spawn_monster_number_attack(frame, step, swing);
}

void step_monster_attack(FxFrame& frame, FxStep& step) {
  std::optional<LastSkill> entry;
  if (step.fx.owner) entry = last_skill_of(frame.ctx.world, *step.fx.owner);
  step_monster_attack_with(frame, step, entry);
}

}  // namespace orv::effects
