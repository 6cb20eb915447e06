// Which effect a monster's swing shows in which tick, by monster number: tick 1 is the swing,
// 13 and 14 the hit; some monsters repeat theirs every tick while charged.
#include "effects/log_target.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "engine/log/log.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

namespace orv::effects {
namespace {

template <std::size_t N>
bool is_among_monsters(std::uint16_t monster, const std::array<std::uint16_t, N>& list) {
  return std::find(list.begin(), list.end(), monster) != list.end();
}

// These throw their rock at tick 13 with skill 17, while the callers in the next list act in any
// tick while charged. No number is in both lists.
constexpr std::array<std::uint16_t, 7> kFireRockThrowers{87, 93, 99, 116, 122, 128, 141};
constexpr std::array<std::uint16_t, 7> kFireCallers{89, 95, 112, 118, 124, 130, 143};

// 45 degrees below the facing.
glm::vec3 attack_downward(glm::vec3 dir) {
  // For a flat unit direction the sum already has a length of about 1. It is zero only when `dir`
  // points straight up, and the result is then straight down.
  const glm::vec3 d = 0.7071f * dir + glm::vec3(0.0f, 0.0f, -0.7071f);
  const float length = glm::length(d);
  return length > 0.0f ? d / length : glm::vec3(0.0f, 0.0f, -1.0f);
}

void monster_inferno_scorch_plain(FxContext& ctx, const AttackFrame& swing) {
  spawn_inferno_scorch(ctx, swing, 0.75f, glm::vec3(0.8f), 15);
}

void monster_inferno_scorch_hot(FxContext& ctx, const AttackFrame& swing) {
  spawn_inferno_scorch(ctx, swing, 1.0f, {1.0f, 0.5f, 0.2f}, 35);
}

// The rows of tick 1 (the swing).
void monster_swing_rows(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  const std::uint16_t m = swing.monster;
  const glm::vec3 a = swing.anchor;
  switch (m) {
    case 35:
      if (swing.charged) spawn_fire_ring(ctx, swing);
      break;
    case 53:
    case 58:
    case 59:
      spawn_stone_ring(ctx, a);
      break;
    case 54:
    case 57:
      spawn_bomb_arrows(ctx, swing, fx);
      break;
    case 61:
      monster_inferno_scorch_plain(ctx, swing);
      break;
    case 63:
      spawn_stone_ring(ctx, a);
      monster_inferno_scorch_plain(ctx, swing);
      break;
    case 66:
      if (swing.charged) monster_inferno_scorch_hot(ctx, swing);
      break;
    case 69:
      // The flares chase something, so this row needs the target as well as the skill.
      if (swing.skill == std::uint16_t{17} && swing.target) spawn_four_flares(ctx, swing);
      break;
    case 151:
      // An empty skill also differs from 24, so monster 151 shoots when it has no recent skill
      // too.
      if (swing.skill != std::uint16_t{24}) spawn_bomb_arrows(ctx, swing, fx);
      break;
    default:
      break;
  }
}

// The rows of one given tick other than the first.
void monster_tick_rows(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  const std::uint16_t m = swing.monster;
  const std::int32_t age = fx.age;
  const glm::vec3 a = swing.anchor;
  if (age == 5 && m == 70) spawn_frost_shower(ctx, swing, fx);
  if (age == 5 && (m == 71 || m == 74)) {
    spawn_stone_ring(ctx, a);
    monster_inferno_scorch_plain(ctx, swing);
  }
  if (age == 14 && m == 72 && swing.charged) {
    spawn_spirit_burst(ctx, swing);
    ORV_LOG(info, kLog, "effects: Spectral Knight throws 36 spirits straight out");
    play_at(ctx, "Sound/eSwingLightSword.wav", a);
  }
  if (m == 73 || m == 75) {
    const glm::vec3 down = attack_downward(fx.dir);
    // The noted action chooses between a storm at tick 11 and a single twist at tick 13. The storm
    // drops its five twists from 500 up, within 500 of the anchor on each axis, all slanting down
    // the way the monster faces.
    if (age == 11 && swing.action != 4) {
      spawn_stone_ring(ctx, a);
      monster_inferno_scorch_plain(ctx, swing);
      for (int i = 0; i < 5; ++i) {
        glm::vec3 at;
        at.x = a.x + 1000.0f * fx_rand_unit() - 500.0f;
        at.y = a.y + 1000.0f * fx_rand_unit() - 500.0f;
        at.z = a.z + 500.0f;
        spawn_piercing_twist(ctx, at, down);
      }
    }
    if (age == 13 && swing.action == 4) {
      spawn_piercing_twist(ctx, attack_bone_point(swing, 11, {-50.0f, 100.0f, 0.0f}), down);
      play_at(ctx, "Sound/eMeteorite.wav", a);
    }
  }
  if (age == 13 && swing.skill == std::uint16_t{17} && is_among_monsters(m, kFireRockThrowers)) spawn_fire_rock(ctx, swing, fx.dir);
  if (age == 8 && swing.skill == std::uint16_t{17}) {
    // The archer can shoot without a target, along its facing, so only the wizard's row asks for
    // one.
    if (is_castle_archer(m)) spawn_castle_archer_shot(ctx, swing, fx);
    if (is_castle_wizard(m) && swing.action == 4 && swing.target_at) spawn_castle_wizard_spell(ctx, swing);
  }
}

// The rows of every tick, the first included (after the first tick's own rows).
void monster_every_tick_rows(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  const std::uint16_t m = swing.monster;
  const glm::vec3 a = swing.anchor;
  if ((m == 38 || m == 67) && swing.charged) {
    // The circles are laid once, at the first tick, while the sky fire comes again in each tick
    // that is charged.
    if (fx.age == 1) spawn_hell_circles(ctx, swing, fx.dir);
    spawn_sky_fire(ctx, swing);
  }
  if (m == 45) spawn_blood_drops(ctx, swing);
  if (m == 63 && swing.charged) {
    // A new point is drawn every tick, up to 400 from the anchor on each axis, so the blasts
    // wander around the monster.
    const float x = a.x + 800.0f * fx_rand_unit() - 400.0f;
    const float y = a.y + 800.0f * fx_rand_unit() - 400.0f;
    spawn_falling_blast(ctx, x, y);
    if (fx.age == 14) spawn_staff_ring(ctx, a, fx.dir);
  }
  // No charge or tick test here: the phoenix's own function makes those choices.
  if (m == 77) spawn_dark_phoenix(ctx, swing, fx);
  if (is_among_monsters(m, kFireCallers) && swing.charged) {
    // The draw is made anew each tick. At tick 1 it decides between the scorch and the sky fire;
    // later on, the first branch adds nothing, so sky fire falls in about half of the ticks.
    if (fx_rand_unit() < 0.5f) {
      if (fx.age == 1) monster_inferno_scorch_hot(ctx, swing);
    } else {
      spawn_sky_fire(ctx, swing);
    }
  }
  if (m == 103 && swing.charged) spawn_sky_fire(ctx, swing);
}

}  // namespace

// Runs the rows of one tick: those of tick 1 or of the later ticks first, then the rows of every
// tick. A monster may match several of them, as 63 does when charged.
void spawn_monster_number_attack(FxFrame& frame, FxStep& step, const AttackFrame& swing) {
  FxContext& ctx = frame.ctx;
  const Fx& fx = step.fx;
  // Monster 49 has its own tick pattern and takes no part in the rows below.
  if (swing.monster == 49) {
    spawn_spark_lines(ctx, swing, fx);
    return;
  }
  if (fx.age == 1) {
    monster_swing_rows(ctx, swing, fx);
  } else if (fx.age == 14 && swing.charged && swing.monster == 59) {
    spawn_staff_ring(ctx, swing.anchor, fx.dir);
    // Leaves before the every-tick rows. None of them names monster 59 now, but one added for it
    // would be skipped in this tick.
    return;
  } else {
    monster_tick_rows(ctx, swing, fx);
  }
  monster_every_tick_rows(ctx, swing, fx);
}

}  // namespace orv::effects
