// Motion that rides on top of the walk: flyers hovering, ring skins following their owners, the
// ball bouncing and heads looking around.
#include "actors/motion/frame_rules.hpp"
#include "actors/log_target.hpp"
#include "actors/motion/frame_systems.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orv::actors {
namespace {

// The model axes the rotations below turn about; kX carries the lean and the wing beat, kY the
// roll.
const glm::vec3 kX(1.0f, 0.0f, 0.0f), kY(0.0f, 1.0f, 0.0f), kZ(0.0f, 0.0f, 1.0f);

// A skin's action and speed for the owner's motion index, on the player model.
struct SkinMotion {
  std::uint64_t action;
  float speed;
};
// Indexed by the motion number follow_skins picks: 0 for an owner's repeating action, 2 for
// walking or running, 3 for an action played once, 5 and 6 for actions 230 and 231. The order must
// match that choice.
constexpr std::array<SkinMotion, 7> kPlayerSkinMotions{{
    {4, 7.0f}, {4, 7.0f}, {17, 9.5f}, {39, 12.0f}, {39, 12.0f}, {230, 10.0f}, {231, 11.0f}}};

// Class 7 has a fixed scale that wins over its monster entry; a class without an entry gets 1.
float skin_scale(std::uint16_t monster_class) {
  if (monster_class == 7) return 0.8f;
  const auto info = monsters::monster_info(monster_class);
  return info ? info->scale : 1.0f;
}

// A head's new look target.
void maybe_look_elsewhere(assets::HeadTurn& head, float pitch_range) {
  // With evenly spread draws about one call in 32 goes on; the others leave the old target
  // standing and use up one shared draw instead of three.
  if (effects::shared_rng_draw() >= 1.0f / 32.0f) return;
  const float u1 = effects::shared_rng_draw();
  const float u2 = effects::shared_rng_draw();
  head.target_z = -64.0f + 128.0f * u1;
  // The range is shifted down by 16, so 48 gives targets from -16 to 32 and 32 gives -16 to 16.
  head.target_x = -16.0f + pitch_range * u2;
}

}  // namespace

// Writes only the model's root override and the Flying state. The transform stays as the movement
// left it, so the hover never feeds back into the ground speed measured here.
void hover_flyers(engine::World& world) {
  const engine::Time& time = world.resource<engine::Time>();
  const float dt = time.delta_secs;
  const float now = time.elapsed_secs;
  // Capped at 1 so a long frame lands on the target instead of overshooting it; a frame of 0.02 s
  // closes 6 % of the gap.
  const float k = std::min(3.0f * dt, 1.0f);
  for (auto [entity, actor, model, place, flying] :
       world.query<const Actor, assets::Animated, const engine::Transform, Flying>()) {
    const glm::vec2 ground(place.translation.x, place.translation.y);
    float m = 0.0f;
    // Ground speed from the last position: 6 units in 0.02 s is 300 a second, above 30, so it
    // counts as moving. A frame without time counts as standing and avoids the division by zero.
    if (dt > 0.0f) m = glm::length(ground - glm::vec2(flying.previous_x, flying.previous_y)) / dt > 30.0f ? 1.0f : 0.0f;
    flying.previous_x = ground.x;
    flying.previous_y = ground.y;
    flying.moving += (m - flying.moving) * k;

    assets::RootOverride& over = model.root_override;
    // The override is dropped so a dying flyer is no longer lifted or leaned. The position above
    // is still recorded first.
    if (actor.dying) {
      if (over.on) over = assets::RootOverride{};
      continue;
    }

    // The phase is accumulated rather than derived from the clock, so a change of pace never makes
    // it jump: it runs at 0.45 a second standing and 1.0 in full motion.
    flying.phase += (flying.moving * 0.55f + 0.45f) * dt;
    const float t = now + flying.time_offset;
    // Only the swing is divided by the scale: at scale 2 it is 10 model units instead of 20. The
    // floor of 0.01 keeps a zero scale from dividing by zero.
    const float lift = flying.base_lift + 20.0f * std::sin(1.6f * t) / std::max(place.scale.z, 0.01f);
    const float lean = 2.5f * std::sin(1.6f * t + 1.0f) + 12.0f * flying.moving;
    const float roll = 4.0f * std::sin(1.1f * t);
    const glm::quat q = glm::angleAxis(glm::radians(lean), kX) * glm::angleAxis(glm::radians(roll), kY);
    over.matrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, lift, 0.0f)) * glm::mat4_cast(q);
    // Refilled each frame; without the clear the list would grow by one set of wings a frame.
    over.bones.clear();
    for (std::size_t i = 0; i < flying.wings.size(); ++i) {
      const WingBone& wing = flying.wings[i];
      // Full motion folds the base angle to 70 %, and each wing bone beats 1.3 radians ahead of
      // the one before it.
      const float angle = (1.0f - 0.3f * flying.moving) * wing.base_angle +
                          6.0f * std::sin(1.3f * static_cast<float>(i) + 2.4f * t);
      over.bones.push_back({wing.bone, glm::angleAxis(glm::radians(angle), kX)});
    }
    over.on = true;
    over.phase = flying.phase;
  }
}

void follow_skins(engine::World& world) {
  struct Owner {
    engine::Transform place;
    std::uint64_t action = 0;
    float frame = 0.0f;
    bool hold = false;
    std::uint64_t walk = 0, run = 0;
    std::uint16_t index = 0;
  };
  // Skins whose owner has gone are collected here and despawned after the loop, so the query is
  // not changed while it runs.
  std::vector<engine::Entity> orphans;
  for (auto [part, skin, model, place] : world.query<SkinOf, assets::Animated, engine::Transform>()) {
    const Actor* actor = world.get<Actor>(skin.owner);
    const assets::Animated* owner_model = world.get<assets::Animated>(skin.owner);
    const engine::Transform* owner_place = world.get<engine::Transform>(skin.owner);
    if (!actor || !owner_model || !owner_place) {
      orphans.push_back(part);
      continue;
    }
    const Owner owner{*owner_place,     owner_model->action, owner_model->frame, owner_model->looping,
                      actor->walk.action, actor->run.action,   actor->index};

    // The size comes from the skin's own class; the owner's scale is not taken over.
    const float s = skin_scale(skin.monster_class);
    place.translation = owner.place.translation;
    place.rotation = owner.place.rotation;
    place.scale = glm::vec3(s);

    // The owner's one-shot action began again: its frame went back.
    const bool restart = !owner.hold && owner.action == skin.last_action && skin.last_frame > owner.frame;
    // Stored after the restart test, which needs last frame's values: the same action at frame 8.0
    // before and 0.4 now means it began again.
    skin.last_action = owner.action;
    skin.last_frame = owner.frame;

    // Actions 230 and 231 are tested first and so win over walk and run, and all of these win over
    // the repeat or play-once default.
    std::size_t m = owner.hold ? 0 : 3;
    if (owner.action == 230) m = 5;
    else if (owner.action == 231) m = 6;
    else if (owner.action == owner.walk || owner.action == owner.run) m = 2;

    SkinMotion motion{m, 0.0f};
    if (skin.model_path == "Player/player.bmd") {
      motion = kPlayerSkinMotions[m];
    } else {
      // Other models use the motion number itself as their action, and their own speed table
      // scaled by 25.
      motion.speed = 25.0f * monsters::monster_action_speeds(skin.model_path)[m];
    }
    // Left alone while the action matches; restarting every frame would pin the skin to frame 0.
    if (restart || model.action != motion.action) {
      restart_action(model, motion.action, motion.speed, owner.hold);
      ORV_LOG(info, kLog, "actors: ringed player {} as monster {} plays {} for action {}", owner.index,
              skin.monster_class, motion.action, owner.action);
    }
  }
  if (orphans.empty()) return;
  auto cmd = world.commands();
  for (engine::Entity part : orphans) cmd.entity(part).despawn();
}

void bounce_balls(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const float dt = world.resource<engine::Time>().delta_secs;
  for (auto [entity, ball, place] : world.query<Ball, engine::Transform>()) {
    // Physics runs in fixed steps of 1/25 s, so the bounce does not depend on the frame rate: 0.1
    // s gives 2.5 ticks, two steps now and half a tick carried over.
    if (std::isfinite(dt) && dt > 0.0f) ball.ticks += dt * 25.0f;
    // An infinite count would never leave the loop below.
    if (!std::isfinite(ball.ticks)) ball.ticks = 0.0f;
    while (ball.ticks >= 1.0f) {
      ball.ticks -= 1.0f;
      const float height = ball.height + ball.vz;
      // The height moves by the old speed before gravity is taken off. From height 2 at speed -10
      // the ball reaches -8, the speed becomes -16, and the bounce sets height 0 and speed 6.4.
      ball.vz -= 6.0f;
      ball.height = height;
      if (ball.height < 0.0f) {
        ball.height = 0.0f;
        ball.vz = -0.4f * ball.vz;
      }
      ball.a1 += ball.vx;
      ball.a2 += ball.vy;
      ball.vx *= 0.8f;
      ball.vy *= 0.8f;
    }
    place.translation.z = ground_height(map, place.translation.x, place.translation.y) + 30.0f + ball.height;
    // The first two angles are kept in degrees and converted; the third is used directly as
    // radians.
    place.rotation = glm::normalize(glm::angleAxis(glm::radians(ball.a1), kX) * glm::angleAxis(glm::radians(ball.a2), kY) *
                                    glm::angleAxis(ball.a3, kZ));
  }
}

void turn_heads(engine::World& world) {
  // One tick counter serves all heads, so they step together.
  float& ticks = world.local<float>();
  const float dt = world.resource<engine::Time>().delta_secs;
  if (std::isfinite(dt)) ticks += dt * 25.0f;
  if (!std::isfinite(ticks)) ticks = 0.0f;
  const float whole = ticks > 0.0f ? std::floor(ticks) : 0.0f;
  ticks -= whole;
  // Ticks beyond five in one frame are dropped, not carried.
  const int runs = static_cast<int>(std::min(whole, 5.0f));
  for (int r = 0; r < runs; ++r) {
    for (auto [entity, actor, model, head] : world.query<const Actor, const assets::Animated, assets::HeadTurn>()) {
      if (actor.dying) continue;
      // Without a player look, any action but 0 turns the head back to the front, while action 0
      // gets an extra chance of a new target with the wider range.
      if (!actor.player_look) {
        if (model.action != 0) {
          head.target_x = 0.0f;
          head.target_z = 0.0f;
        } else {
          maybe_look_elsewhere(head, 48.0f);
        }
      }
      // Every living actor gets this chance, so one at rest without a player look has two a tick,
      // and this later target replaces the first when both hit.
      maybe_look_elsewhere(head, 32.0f);
      // Each tick closes a fifth of the gap: from 0 towards 10 the angle goes 2, 3.6, 4.88.
      head.angle_x += (head.target_x - head.angle_x) * 0.2f;
      head.angle_z += (head.target_z - head.angle_z) * 0.2f;
    }
  }
}

}  // namespace orv::actors
