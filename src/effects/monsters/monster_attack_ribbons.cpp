// Lines and ribbons of the monsters' swings: the spark lines, the seeking flares, the spirit burst
// and the dark phoenix's storm of spirits and lightning.
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "assets/models/animated.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/posing.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

// Twenty sparks 50 apart along `d` from `from` and a line of ground lights along it.
void monster_spark_line(FxContext& ctx, glm::vec3 from, glm::vec3 d, glm::vec3 colour) {
  for (int i = 0; i < 20; ++i) {
    Sprite spark;
    spark.texture = "Effect/Spark03.OZJ";
    spark.life = 20;
    // The sparks start at `from` itself and the last lies 950 along `d`, since i runs from 0 to
    // 19. `d` is not normalised here, so a caller passing a longer or shorter vector stretches or
    // squeezes the spacing.
    spark.pos = from + 50.0f * static_cast<float>(i) * d;
    spark.size = 16.0f;
    spark.colour = colour;
    push_sprite(ctx.scene, std::move(spark));
  }
  KindPart part = KindPart::of(FxKind::LightLine);
  // Slot 4 of the part carries the colour, so the ground lights match the sparks above them.
  part.set_vec3(4, colour);
  queue_fx_spawn(ctx, part, 20, from, d, std::nullopt, std::nullopt);
}

// Builds the settings that the spirit burst and the phoenix's storm share, and leaves the pushing
// to the caller so that it can still change the head or colour fields. Each call passes the same
// base direction, so any spread among the joints of one burst comes from `spark_direction`.
Joint monster_spirit_joint(glm::vec3 head, float width, glm::vec3 colour, std::uint64_t points, float speed) {
  Joint joint;
  joint.kind = JointKind::Straight;
  joint.texture = "Effect/JointSpirit01.OZJ";
  joint.head_texture = "Effect/flare01.OZJ";
  joint.max_points = points;
  joint.width = width;
  joint.colour = colour;
  joint.life = 49;
  joint.head = head;
  joint.direction = spark_direction({0.0f, -1.0f, 0.0f});
  joint.speed = speed;
  return joint;
}

// The weapon bone of the phoenix: bone 23 of the first loaded part that is not posed by its own
// skeleton, posed at the owner's action and frame; 150 above the anchor when there is none.
glm::vec3 phoenix_weapon_point(const AttackFrame& swing) {
  const glm::vec3 fallback = swing.anchor + glm::vec3(0.0f, 0.0f, 150.0f);
  // Without a model there are no parts to pose, so the point above the anchor stands in for the
  // weapon.
  if (swing.model == nullptr) return fallback;
  for (const assets::ModelPart& part : swing.model->parts) {
    if (!part.model || assets::link_kind(part) == assets::LinkKind::OwnSkeleton) continue;
    const std::vector<glm::mat4> bones = bmd::bone_matrices(*part.model, swing.model->action, swing.model->frame);
    // Bone 23 needs at least 24 matrices. A shorter skeleton gives the fallback at once, without
    // trying the later parts.
    if (bones.size() < 24) return fallback;
    // Column 3 of a bone matrix is its position in model space; the w of 1 lets the owner's
    // transform move it as well as turn and scale it.
    return glm::vec3(swing.owner_transform.matrix() * glm::vec4(glm::vec3(bones[23][3]), 1.0f));
  }
  return fallback;
}

}  // namespace

// Sends a line forward at ticks 1, 6, 11 and so on, and adds the charged fan at tick 1. The bone
// is looked up anew each time, so later lines start from wherever it has moved to.
void spawn_spark_lines(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  if (fx.age % 5 == 1) {
    monster_spark_line(ctx, attack_bone_point(swing, 63, glm::vec3(0.0f)), fx.dir, {1.0f, 0.4f, 0.2f});
  }
  if (fx.age == 1 && swing.charged) {
    const glm::vec3 base = swing.anchor + glm::vec3(0.0f, 0.0f, 50.0f);
    for (int k = 0; k < 9; ++k) {
      // Nine turns of 40 degrees close the circle: they run from 60 to 380 degrees, the last being
      // the same way as 20. With 20 sparks a line, the fan adds 180 sprites in one tick.
      monster_spark_line(ctx, base, turn_about_z(fx.dir, 40.0f * static_cast<float>(k) + 60.0f), {0.5f, 0.7f, 1.0f});
    }
  }
}

// The four flares share their start, direction and zero speed, so only the two random draws set
// them apart. The table calls this once, at tick 1, and only when the swing has a target.
void spawn_four_flares(FxContext& ctx, const AttackFrame& swing) {
  for (int i = 0; i < 4; ++i) {
    const auto slowness = static_cast<std::int32_t>(std::floor(10.0f * fx_rand_unit()));
    const auto seed = static_cast<std::int32_t>(std::floor(10000.0f * fx_rand_unit()));
    Joint joint;
    joint.kind = JointKind::Wisp;
    joint.params[0] = swing.anchor.x;
    joint.params[1] = swing.anchor.y;
    joint.params[2] = swing.anchor.z;
    joint.params[3] = static_cast<float>(seed);
    joint.params[4] = static_cast<float>(slowness);
    joint.target = swing.target;
    joint.texture = "Effect/Flare.OZJ";
    joint.head_texture = "Effect/flare01.OZJ";
    joint.max_points = 15;
    joint.head_mode = 2;
    joint.width = 30.0f;
    joint.colour = {0.2f, 0.2f, 1.0f};
    // A slower flare also lives longer: a draw of 0.55 gives slowness 5 and a life of 35 ticks.
    joint.life = 30 + slowness;
    joint.head = swing.anchor;
    joint.direction = {0.0f, 0.0f, 1.0f};
    joint.speed = 0.0f;
    push_joint(ctx.scene, std::move(joint));
  }
  ORV_LOG(info, kLog, "effects: Quorveth sends its flares");
}

void spawn_spirit_burst(FxContext& ctx, const AttackFrame& swing) {
  const glm::vec3 head = swing.anchor + glm::vec3(0.0f, 0.0f, 100.0f);
  for (int i = 0; i < 36; ++i) {
    Joint joint = monster_spirit_joint(head, 60.0f, glm::vec3(1.0f), 6, 70.0f);
    joint.head_colour = glm::vec3(0.8f, 0.4f, 1.0f);
    joint.head_size = 4.0f;
    joint.head_mode = 0;
    joint.colour_mode = 1;
    push_joint(ctx.scene, std::move(joint));
  }
}

// Called in every tick of the swing and sorts out the ticks itself. The charged storm, the tick 14
// bolt of skill 17 and the repeated bolts of skill 3 exclude one another, because a swing carries
// one recent skill at a time.
void spawn_dark_phoenix(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  if ((fx.age == 2 || fx.age == 6) && swing.charged) {
    const glm::vec3 head = swing.anchor + glm::vec3(0.0f, 0.0f, 100.0f);
    // Both ticks push their own 40 joints, so a swing that is charged in both throws 80.
    for (int i = 0; i < 40; ++i) push_joint(ctx.scene, monster_spirit_joint(head, 50.0f, {1.0f, 0.5f, 0.1f}, 10, 140.0f));
    return;
  }
  // The skill is dereferenced below, both in the choice and in the log line, so an empty one has
  // to leave here.
  if (!swing.skill) return;
  glm::vec3 from;
  float width = 0.0f;
  glm::vec3 colour;
  int bolts = 0;
  if (fx.age == 14 && *swing.skill == 17) {
    from = attack_bone_point(swing, 24, glm::vec3(0.0f));
    width = 50.0f;
    colour = {1.0f, 0.1f, 0.0f};
    bolts = 1;
    spawn_piercing_twist(ctx, from, fx.dir);
  } else if (fx.age >= 8 && *swing.skill == 3) {
    from = phoenix_weapon_point(swing);
    width = 80.0f;
    colour = glm::vec3(1.0f);
    bolts = 4;
  } else {
    return;
  }
  // The bolts need a goal. Without a known target position none is pushed, though the twist of
  // skill 17 has already been spawned by then.
  if (swing.target_at) {
    const glm::vec3 goal = *swing.target_at + glm::vec3(0.0f, 0.0f, 80.0f);
    for (int i = 0; i < bolts; ++i) {
      const glm::vec3 d = turn_about_z(fx.dir, 360.0f * fx_rand_unit());
      Joint joint;
      joint.kind = JointKind::Bolt;
      joint.params[0] = goal.x;
      joint.params[1] = goal.y;
      joint.params[2] = goal.z;
      // The value shrinks as the bolt widens: 10.24 for the width of 50 and 6.4 for the width of
      // 80.
      joint.params[3] = 512.0f / width;
      joint.params[4] = 50.0f;
      joint.texture = "Effect/JointThunder01.OZJ";
      joint.head_texture = "Effect/flare01.OZJ";
      joint.max_points = 50;
      joint.head_mode = 2;
      joint.width = width;
      joint.colour = colour;
      joint.life = 2;
      joint.head = from;
      // Adding a unit of height to a flat unit direction makes the bolt leave 45 degrees upward,
      // on a random side. The sum is zero only if `d` points straight down, and the length test
      // below catches that before the division.
      const glm::vec3 up = d + glm::vec3(0.0f, 0.0f, 1.0f);
      const float length = glm::length(up);
      joint.direction = length > 0.0f ? up / length : glm::vec3(0.0f, 0.0f, 1.0f);
      joint.speed = 50.0f;
      joint.scroll = 1;
      push_joint(ctx.scene, std::move(joint));
    }
  }
  ORV_LOG(info, kLog, "effects: ash phoenix attack effect, skill Some({}) tick {}", *swing.skill, fx.age);
}

}  // namespace orv::effects
