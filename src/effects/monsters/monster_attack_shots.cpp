// Shots of the monsters' swings: bomb arrows, the castle archers' arrows and the castle wizards'
// spells on their target.
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "combat/arrows.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <glm/vec2.hpp>

#include <cmath>
#include <initializer_list>

namespace orv::effects {
namespace {

// A shooter's weapons holding only the bow of item index `index` (group 4) in the right hand.
combat::ShotGear monster_bow_only(std::uint16_t index) {
  combat::ShotGear gear{};
  // The other slots keep the values the empty initialiser gave them.
  gear[0].index = index;
  gear[0].group = 4;
  gear[0].state = 0;
  return gear;
}

// Fills in an arrow shot and hands it to the combat code. An owner that is gone becomes the null
// entity and a missing clock gives a shot time of 0, so the arrow is loosed either way. The
// direction is passed on as it comes, without being normalised.
void monster_loose_arrow(FxContext& ctx, const AttackFrame& swing, const Fx& fx, std::uint16_t bow, glm::vec2 direction) {
  combat::ArrowShot shot;
  shot.map = ctx.map;
  shot.gear = monster_bow_only(bow);
  shot.shooter_at = swing.anchor;
  shot.shooter = fx.owner.value_or(engine::Entity::null());
  shot.direction = direction;
  const auto* time = ctx.world.get_resource<engine::Time>();
  shot.shot_time = time != nullptr ? time->elapsed_secs : 0.0f;
  shot.kind = combat::ArrowKind::Through;
  combat::spawn_arrow(ctx.commands, shot);
}

}  // namespace

// Only the odd numbers of the range count: 165 is an archer, 166 is not. The wizards follow the
// same pattern 1000 higher.
bool is_castle_archer(std::uint16_t monster) { return monster >= 163 && monster <= 173 && monster % 2 == 1; }
bool is_castle_wizard(std::uint16_t monster) { return monster >= 1163 && monster <= 1173 && monster % 2 == 1; }

void spawn_bomb_arrows(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  // Both lists are named locals because copying an `initializer_list` does not copy its array; the
  // one chosen in the loop must stay alive until the loop ends.
  const std::initializer_list<float> three{0.0f, 20.0f, -20.0f};
  const std::initializer_list<float> one{0.0f};
  for (const float angle : swing.monster == 57 ? three : one) {
    // The height is dropped before the turn, so the arrows fly level. Monster 57 looses three, 20
    // degrees apart, and the others a single one straight ahead.
    const glm::vec3 d = turn_about_z({fx.dir.x, fx.dir.y, 0.0f}, angle);
    monster_loose_arrow(ctx, swing, fx, 14, {d.x, d.y});
  }
  ORV_LOG(info, kLog, "effects: monster {} looses its bomb arrow", swing.monster);
}

void spawn_castle_archer_shot(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  glm::vec2 direction{fx.dir.x, fx.dir.y};
  if (swing.target_at) {
    const glm::vec2 to{swing.target_at->x - swing.anchor.x, swing.target_at->y - swing.anchor.y};
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    // A target 300 along x and 400 along y is 500 away and gives (0.6, 0.8). At a distance of 1 or
    // less the facing is kept, which also avoids dividing by zero.
    if (length > 1.0f) direction = to / length;
  }
  monster_loose_arrow(ctx, swing, fx, 19, direction);
  ORV_LOG(info, kLog, "effects: Zaldrin Castle archer {} shoots (action {})", swing.monster, swing.action);
  spawn_spark_burst(ctx, attack_bone_point(swing, 33, {0.0f, 10.0f, -130.0f}), fx.dir);
}

void spawn_castle_wizard_spell(FxContext& ctx, const AttackFrame& swing) {
  // The spells land on the target's position, so nothing can be cast without one.
  if (!swing.target_at) return;
  const glm::vec3 t = *swing.target_at;
  // One draw picks the spell for the whole cast, and the chosen one is spawned twice at the same
  // spot.
  if (fx_rand_unit() < 0.5f) {
    spawn_falling_blast(ctx, t.x, t.y);
    spawn_falling_blast(ctx, t.x, t.y);
  } else {
    spawn_ground_flare(ctx, t.x, t.y, {0.8f, 0.5f, 0.1f});
    spawn_ground_flare(ctx, t.x, t.y, {0.8f, 0.5f, 0.1f});
  }
  ORV_LOG(info, kLog, "effects: Zaldrin Castle wizard {} casts", swing.monster);
}

}  // namespace orv::effects
