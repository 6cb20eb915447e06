// The event-map series' swings: the rank 7 strike, the rank 6 and 7 infernos, and the rank effects
// of the lower ranks at the hit.
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace orv::effects {
namespace {

// Three flares from bone 60 spiralling out and then chasing the target 150 above its feet.
void spawn_series_flares(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  // Without a posed owner this is the point 100 above the anchor, so the flares still have a
  // start.
  const glm::vec3 from = attack_bone_point(swing, 60, glm::vec3(0.0f));
  for (const float turn : {0.0f, -30.0f, -15.0f}) {
    Joint joint;
    joint.kind = JointKind::Swirl;
    // Gentle flag 0 and the chase offset (0, 0, 150).
    joint.params[3] = 150.0f;
    // The caller has already checked that there is a target to chase.
    joint.target = swing.target;
    joint.texture = "Effect/Flare02.OZJ";
    joint.head_texture = "Effect/flare01.OZJ";
    joint.max_points = 16;
    joint.fade = true;
    joint.fade_start = 15;
    joint.fade_divisor = 1.2f;
    joint.head_mode = 2;
    joint.width = 30.0f;
    joint.colour = glm::vec3(1.0f);
    joint.life = 50;
    joint.head = from;
    // The flares leave in a narrow fan on one side of the facing. For a facing of (0, -1, 0) the
    // turn of -30 gives about (-0.5, -0.87, 0).
    joint.direction = turn_about_z(fx.dir, turn);
    joint.speed = 5.0f;
    joint.colour_mode = 3;
    push_joint(ctx.scene, std::move(joint));
  }
  ORV_LOG(info, kLog, "effects: Nethrine {} sends its flares", swing.monster);
}

// The rage blow's ground break 25 ahead and 80 below the anchor, optionally with a sky bolt.
void spawn_series_ground_break(FxContext& ctx, const AttackFrame& swing, const Fx& fx, bool with_bolt) {
  // The offset is written in the frame where forward is (0, -1, 0), and `facing` turns it to the
  // monster's way. For a facing of (1, 0, 0) the place is the anchor plus (25, 0, -80).
  const glm::vec3 at = swing.anchor + swing.facing * glm::vec3(0.0f, -25.0f, -80.0f);
  const engine::Entity blow =
      queue_fx_spawn(ctx, KindPart::of(FxKind::RageBlow, 1), 20, at, fx.dir, std::nullopt, std::nullopt);
  ctx.commands.entity(blow).insert(Fall{swing.anchor});
  // The bolt shares the place of the ground break but gets half its life, 10 ticks against 20.
  if (with_bolt) queue_fx_spawn(ctx, KindPart::of(FxKind::SkyBolt), 10, at, fx.dir, std::nullopt, std::nullopt);
  ORV_LOG(info, kLog, "effects: Nethrine {} breaks the ground", swing.monster);
}

// Runs once per swing, at tick 14, for ranks 0 to 5. Ranks 1 and 3 depend on the noted attack
// action, ranks 4 and 5 on the recent skill, while ranks 0 and 2 show their ring whatever the
// action or skill.
void spawn_series_rank_effect(FxFrame& frame, FxStep& step, const AttackFrame& swing, std::uint8_t rank) {
  FxContext& ctx = frame.ctx;
  const Fx& fx = step.fx;
  switch (rank) {
    case 0:
    case 2: {
      // The place is chosen in three steps: the target's position, else the position of the
      // effect's own entity, else the owner's anchor.
      glm::vec3 at = swing.anchor;
      if (swing.target_at) {
        at = *swing.target_at;
      } else if (const auto* own = ctx.world.get<engine::Transform>(step.self)) {
        at = own->translation;
      }
      Sprite ring;
      ring.texture = "Effect/ring.OZJ";
      ring.life = 15;
      ring.pos = at + glm::vec3(0.0f, 0.0f, 150.0f);
      ring.angle = 360.0f * fx_rand_unit();
      ring.size_mode = 2;
      push_sprite(ctx.scene, std::move(ring));
      ORV_LOG(info, kLog, "effects: Nethrine {} rings its victim", swing.monster);
      break;
    }
    case 1:
      // Action 4 is one of the two actions the step keeps from tick to tick, so this still holds
      // if the monster has gone back to another action before tick 14.
      if (swing.action == 4) spawn_series_ground_break(ctx, swing, fx, true);
      break;
    case 3:
      if (swing.action == 4) {
        engine::Transform place = engine::Transform::from_translation(swing.anchor + glm::vec3(0.0f, 0.0f, 120.0f));
        place.rotation = swing.facing;
        place.scale = glm::vec3(0.4f);
        ModelLook look;
        look.glow = 1;
        look.glow_mesh = kEveryMesh;
        look.alpha = 0.2f;
        look.colour_offset = glm::vec3(1.0f);
        // The model is spawned first because the queued water jet takes it over as the model it
        // works on.
        const auto model = spawn_effect_model(ctx, "Skill/seamanfx.bmd", place, look);
        queue_fx_spawn(ctx, KindPart::of(FxKind::WaterJet), 20, swing.anchor, fx.dir, std::nullopt, model);
        ORV_LOG(info, kLog, "effects: Nethrine {} throws a wave", swing.monster);
      }
      break;
    case 4:
      // An empty skill compares unequal to 17, so no separate test for it is needed here or in the
      // next case.
      if (swing.skill == std::uint16_t{17}) spawn_series_ground_break(ctx, swing, fx, false);
      break;
    case 5:
      if (swing.skill == std::uint16_t{17} && swing.target) spawn_series_flares(ctx, swing, fx);
      break;
    default:
      break;
  }
}

}  // namespace

// Called in every tick on raised ground maps, and each block picks its own tick. A rank 7 monster
// with action 3, for instance, bursts at tick 7 and burns at tick 13, while one of rank 2 shows
// nothing until tick 14.
void spawn_series_attack(FxFrame& frame, FxStep& step, const AttackFrame& swing, std::uint8_t rank) {
  // Rank 255 gets no series effect at all; the effects by monster number still follow in the
  // caller.
  if (rank == 255) return;
  FxContext& ctx = frame.ctx;
  const Fx& fx = step.fx;
  const std::int32_t age = fx.age;

  // This has no tick test, so the call is made in every tick while the skill counts as recent. It
  // stands apart from the blocks below, and a rank 7 monster can show both.
  if ((rank == 7 || rank == 8) && fx.owner && swing.skill) spawn_boss_skill(frame, step, swing);

  if (age == 7 && rank == 7 && swing.action != 4) {
    spawn_item_model_burst(ctx, swing.anchor, fx.dir, std::nullopt);
    ORV_LOG(info, kLog, "effects: Nethrine {} strikes", swing.monster);
  }
  if (age == 13 && (rank == 6 || rank == 7) && swing.action != 4) {
    // Both ranks use the same inferno model, which is then handed to a different effect: it rises
    // and spins for rank 6 and scorches for rank 7.
    const auto model = spawn_inferno(ctx, swing, 0.75f, glm::vec3(0.8f));
    if (rank == 6) {
      queue_fx_spawn(ctx, KindPart::of(FxKind::RisingSpinModel), 15, swing.anchor, fx.dir, std::nullopt, model);
      queue_fx_spawn(ctx, KindPart::of(FxKind::FlameRing, 1), 10, swing.anchor, fx.dir, std::nullopt, std::nullopt);
    } else {
      // The direction is fixed here, so unlike the flame ring the scorch is given the same one
      // whichever way the monster faces.
      queue_fx_spawn(ctx, KindPart::of(FxKind::FlareScorch), 15, swing.anchor, {0.0f, -1.0f, 0.0f}, std::nullopt,
                     model);
      queue_fx_spawn(ctx, KindPart::of(FxKind::FlameRing, 0), 10, swing.anchor, fx.dir, std::nullopt, std::nullopt);
    }
    ORV_LOG(info, kLog, "effects: Nethrine {} burns", swing.monster);
  }
  if (age == 14 && rank <= 5) spawn_series_rank_effect(frame, step, swing, rank);
}

}  // namespace orv::effects
