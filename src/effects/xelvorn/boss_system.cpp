/*
 * Every update passes queued sea ripples on to the water, takes a snapshot of the bosses that
 * should show effects, and sends each one down one of two paths. A living boss gets his staff glow
 * once per due tick and his attack effects from the model's action and frame. A dying one moves
 * through numbered stages on a die frame counted here in ticks. BossMemory carries the attack
 * latch and the death record from one update to the next, so that a step fires once, not on every
 * update that sees the same frame. Quake and the ripple list are shared by both paths.
 */
#include "effects/xelvorn/boss_system.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/xelvorn/ghost_dark.hpp"
#include "effects/xelvorn/shield_shell.hpp"
#include "effects/xelvorn/xelvorn_effects.hpp"
#include "effects/xelvorn/xelvorn_points.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "screen/screen.hpp"
#include "world/terrain/water_ripples.hpp"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace orv::effects::xelvorn {
namespace {


// One piece of the broken body. `point` is an offset in the space of bone 4, `height_offset` is
// subtracted from the ground height, and `mode` also decides the piece's life and whether it can
// get the rock flag in break_apart.
struct PieceRow {
  std::string_view model;
  glm::vec3 point;
  float height_offset;
  std::uint8_t mode;
  std::uint8_t order;
};

// Modes 2 and 3 give the first six rows a life of 500, while modes 4 and 5 give the last two 170.
// Changing a mode therefore changes how long the piece lasts as well as what piece_part receives.
constexpr std::array<PieceRow, 8> kPieces{{
    {"Monster/vq71h.bmd", {39.0f, -7.5f, -0.5f}, -130.0f, 3, 3},
    {"Monster/vq71a.bmd", {24.0f, -7.5f, 32.5f}, -130.0f, 3, 4},
    {"Monster/vq71b.bmd", {24.0f, -8.5f, -32.5f}, -130.0f, 3, 5},
    {"Monster/vq71c.bmd", {-0.5f, 4.0f, 0.5f}, -130.0f, 2, 6},
    {"Monster/vq71d.bmd", {-2.5f, -22.0f, 54.0f}, -130.0f, 3, 1},
    {"Monster/vq71e.bmd", {-4.5f, -24.5f, -53.0f}, -130.0f, 3, 2},
    {"Monster/vq71f.bmd", {-136.0f, -153.5f, 0.0f}, -10.0f, 4, 2},
    {"Monster/vq71g.bmd", {-135.0f, -153.0f, 0.0f}, -130.0f, 5, 2},
}};

// A copy taken during the query, so that the later steps can fetch the model mutably and queue
// commands without iterating the world. The effects of one update all use the transform as it was
// at that moment.
struct Boss {
  engine::Entity entity;
  engine::Transform place;
  bool dead = false;
};

Sprite sprite_at(std::string_view texture, std::int32_t life, glm::vec3 at, float size, float angle, glm::vec3 colour) {
  Sprite s;
  s.texture = texture;
  s.life = life;
  s.pos = at;
  s.size = size;
  s.angle = angle;
  s.colour = colour;
  return s;
}

// Yaw in degrees, measured from the model's forward axis, -Y. A quarter turn about Z carries -Y to
// +X, and atan2(1, 0) gives 90. A boss pointing straight up or down has no heading and yields 0.
float facing_of(const engine::Transform& place) {
  const glm::vec3 f = place.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  if (std::hypot(f.x, f.y) <= 0.0f) return 0.0f;
  return glm::degrees(std::atan2(f.x, -f.y));
}

// Pushes one tick's worth of glow. The thunder and flare sprites have a life of 1, so they have to
// be pushed again on each tick to stay visible. `t` is in milliseconds: red swings between 0.6 and
// 1.0 about every 2.1 seconds, and the flare's size between 0.9 and 1.5 about every 6.3 seconds.
void staff_glow(Scene& scene, const std::vector<glm::mat4>& bones, const engine::Transform& place, float t) {
  const float red = 0.8f + 0.2f * std::sin(0.003f * t);
  for (const std::uint64_t bone : {8u, 9u}) {
    push_sprite(scene, sprite_at("Effect/Thunder01.OZJ", 1, pose_point(bones, place, bone, {}), 0.4f, 0.0f, {red, 0.0f, 0.0f}));
  }
  const glm::vec3 tip = pose_point(bones, place, 100, {});
  push_sprite(scene, sprite_at("Effect/flareBlue.OZJ", 1, tip, 1.2f + 0.3f * std::sin(0.001f * t), 0.0f, glm::vec3(1.0f)));
  // Both smoke puffs are left to chance on each tick, and they outlive the tick that made them, so
  // they overlap into an uneven trail. A size draw of 0.5 gives 0.955 at the tip and 0.47 for the
  // red puff.
  if (fx_rand_unit() < 0.5f) {
    const float size = 0.64f + 0.63f * fx_rand_unit();
    push_sprite(scene, sprite_at("Effect/smoke01.OZJ", 20, tip, size, 360.0f * fx_rand_unit(), glm::vec3(0.6f)));
  }
  if (fx_rand_unit() < 0.5f) {
    const float size = 2.0f * (0.08f + 0.31f * fx_rand_unit());
    const glm::vec3 at = pose_point(bones, place, 6, {2.0f, 30.0f, 0.0f});
    push_sprite(scene, sprite_at("Effect/smoke01.OZJ", 12, at, size, 360.0f * fx_rand_unit(), {1.0f, 0.2f, 0.0f}));
  }
}

// Tile indices are doubled to reach the ripple list's coordinates, the same scale as in
// hand_on_ripples: tile (10, 7) becomes (20, 14).
void sea_ripple(world::WaterRipples& ripples, glm::ivec2 tile) {
  ripples.list.push_back({2.0f * static_cast<float>(tile.x), 2.0f * static_cast<float>(tile.y), 2.0f, 2.0f, 2000.0f});
}

void attacks(FxContext& ctx, const Boss& boss, assets::Animated& model, const std::vector<glm::mat4>& bones,
             std::uint8_t& latch, Quake& quake, world::WaterRipples& ripples) {
  const float frame = model.frame;
  // Re-arms at the start of either attack. The limit of 2 lies below every firing frame, so arming
  // and firing cannot both happen in one call.
  if ((model.action == 3 || model.action == 4) && frame < 2.0f) latch = 0;
  // Bone 49 exists only in a pose of at least 50 matrices; with a shorter one the attack starts
  // from the boss's own position.
  const glm::vec3 attack = bones.size() >= 50 ? pose_point(bones, boss.place, 49, {}) : boss.place.translation;
  const float facing = facing_of(boss.place);
  const glm::ivec2 tile{orv::terrain::tile_of(boss.place.translation.x), orv::terrain::tile_of(boss.place.translation.y)};

  if (model.action == 3 && frame > 3.0f && latch == 0) {
    latch = 3;
    for (int i = 0; i < 10; ++i) {
      // Fans the ten birds from 40 degrees on one side of the facing to 32 on the other in steps
      // of 8. With i = 5 the sum is facing + 360, which is straight ahead.
      const float yaw = facing + 320.0f + 8.0f * static_cast<float>(i);
      const glm::vec3 at{boss.place.translation.x, boss.place.translation.y, attack.z};
      engine::Transform place = engine::Transform::from_translation(at);
      place.rotation = glm::angleAxis(glm::radians(yaw), kUp);
      place.scale = glm::vec3(0.5f);
      const auto bird = spawn_effect_model_animated(ctx, "Skill/phoenix.bmd", place, 1, kEveryMesh, 1.0f, 0.34f,
                                                    glm::vec3(0.0f), 1);
      if (!bird) ORV_LOG(warn, kLog, "effects: Xelvorn's Skill/phoenix.bmd is missing");
      KindPart part = part_of(Sub::Phoenix);
      // The yaw travels in the part as well as in the model's rotation, because the direction
      // handed to queue_fx_spawn is the same -Y for all ten birds. A missing model is only logged,
      // and the effect is queued without it.
      part.set_f32(kPhoenixYaw, yaw);
      queue_fx_spawn(ctx, part, 20, at, {0.0f, -1.0f, 0.0f}, std::nullopt, bird);
    }
    ORV_LOG(info, kLog, "effects: Xelvorn 275 attack 1 at frame {:.1f}: ten phoenixes (Xelvorn skill model sub 0)", frame);
  }
  if (model.action != 4) return;
  // The dragon call and the water jets share this point: level with the attack bone in x and y,
  // but at a fixed world height of 400 whatever the bone's height.
  const glm::vec3 call{attack.x, attack.y, 400.0f};
  if (frame > 5.0f && latch == 0) {
    latch = 1;
    queue_fx_spawn(ctx, part_of(Sub::DragonCall), 30, call, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
    ORV_LOG(info, kLog, "effects: Xelvorn 275 attack 2 at frame {:.1f}: dragon heads (Xelvorn skill model sub 1)", frame);
  }
  if (frame > 6.0f && latch == 1) {
    latch = 2;
    // The arguments run from 0 to 690 in steps of 30. Read as degrees that is two full turns, with
    // i = 0 and i = 12 pointing the same way.
    for (int i = 0; i < 24; ++i) {
      queue_fx_spawn(ctx, water_jet_part(30.0f * static_cast<float>(i)), 10, call, {0.0f, -1.0f, 0.0f}, std::nullopt,
                     std::nullopt);
    }
    sea_ripple(ripples, tile);
    ORV_LOG(info, kLog, "effects: Xelvorn 275 attack 2 at frame {:.1f}: 24 water jets, the sea ripples", frame);
  }
  // A second ripple on the boss's current tile ends the attack; latch 3 then blocks every step
  // until the next attack arms it.
  if (frame > 9.0f && latch == 2) {
    latch = 3;
    sea_ripple(ripples, tile);
  }
  // Not latched: a new angle is drawn on every update for the rest of the attack, which keeps the
  // shake going. A draw of 0.5 gives (8 - 16) * 0.1 = -0.8.
  if (frame > 6.0f) quake.angle = (std::floor(16.0f * fx_rand_unit()) - 16.0f) * 0.1f;
}

float death_frames(const assets::Animated& model) {
  if (!model.model || model.model->actions.size() < 7) return 1.0f;
  const auto& action = model.model->actions[6];
  return static_cast<float>(action.key_count) - (action.lock_positions ? 1.0f : 0.0f);
}

// Sends ribbons out along a cone whose axis leans 10 degrees from upright, two textures per
// direction. The random step is a whole number of degrees: a draw of 0.5 gives 15, so 24
// directions fill a turn and the 86 go round about three and a half times, overlapping.
void spirit_burst(FxContext& ctx, glm::vec3 from) {
  const float step = std::floor(10.0f + 10.0f * fx_rand_unit());
  const glm::vec3 axis = glm::angleAxis(glm::radians(10.0f), glm::vec3(1.0f, 0.0f, 0.0f)) * kUp;
  for (int j = 0; j < 86; ++j) {
    const glm::vec3 dir = glm::angleAxis(glm::radians(step * static_cast<float>(j)), axis) * glm::vec3(0.0f, -1.0f, 0.3f);
    for (const std::string_view texture : {"Effect/JointSpirit01.OZJ", "Effect/JointSpirit02.OZJ"}) {
      Joint ribbon;
      ribbon.kind = JointKind::Straight;
      ribbon.texture = texture;
      ribbon.head_texture = "Effect/flare01.OZJ";
      ribbon.max_points = 10;
      ribbon.head_mode = 0;
      ribbon.head_colour = glm::vec3(1.0f);
      ribbon.head_size = 1.0f;
      ribbon.width = 40.0f;
      ribbon.colour = glm::vec3(1.0f);
      ribbon.life = 30;
      ribbon.head = from;
      // The tilted vector is about 1.04 long; normalising it leaves the ribbon's pace to `speed`
      // alone.
      ribbon.direction = glm::normalize(dir);
      ribbon.speed = 25.0f;
      push_joint(ctx.scene, std::move(ribbon));
    }
  }
}

// Poses the model at its present frame, so the pieces start where the body parts stand at the
// moment of breaking. Pieces and ghost share the boss's yaw, but not any pitch or roll he has.
void break_apart(FxContext& ctx, const Boss& boss, const assets::Animated& model) {
  const std::vector<glm::mat4> bones = animated_pose(model);
  const float facing = facing_of(boss.place);
  const glm::quat turn = glm::angleAxis(glm::radians(facing), kUp);
  for (const PieceRow& row : kPieces) {
    const glm::vec3 at = bones.size() >= 5 ? pose_point(bones, boss.place, 4, row.point) : boss.place.translation;
    engine::Transform place = engine::Transform::from_translation(at);
    place.rotation = turn;
    place.scale = glm::vec3(2.0f);
    const auto piece = spawn_effect_model_animated(ctx, row.model, place, 0, 0, 1.0f, 3.25f / 25.0f, glm::vec3(0.0f), 0);
    if (!piece) ORV_LOG(warn, kLog, "effects: Xelvorn's piece {} is missing", row.model);
    // Only mode 3 pieces draw for the rock flag; for other modes the short circuit skips the
    // random draw.
    const std::uint8_t rock = row.mode == 3 && fx_rand_unit() < 0.5f ? 1 : 0;
    // Subtracting a negative offset raises the resting height: over ground at 50, an offset of
    // -130 gives 180 and one of -10 gives 60.
    const float ground = ground_at(ctx, at.x, at.y) - row.height_offset;
    const std::int32_t life = row.mode <= 3 ? 500 : 170;
    queue_fx_spawn(ctx, piece_part(row.mode, row.order, rock, facing, ground), life, at, {0.0f, -1.0f, 0.0f},
                   std::nullopt, piece);
  }
  engine::Transform place = engine::Transform::from_translation(boss.place.translation);
  place.rotation = turn;
  place.scale = glm::vec3(1.8f);
  const auto ghost = spawn_effect_model_animated(ctx, "Monster/zelvorn_gone.bmd", place, 0, 0, 1.0f, 2.0f / 25.0f,
                                                 glm::vec3(0.0f), 0);
  if (ghost) {
    // The Ghost component is what xelvorn_ghost_dark looks for. The walk effect below is queued
    // even when the model is missing, but then nothing is drawn dark.
    ctx.commands.entity(*ghost).insert(Ghost{});
  } else {
    ORV_LOG(warn, kLog, "effects: Xelvorn's Monster/zelvorn_gone.bmd is missing");
  }
  queue_fx_spawn(ctx, ghost_walk_part(facing), 200, boss.place.translation, {0.0f, -1.0f, 0.0f}, std::nullopt, ghost);
}

// Advances one death. The stages follow record.frame, counted per tick, and not model.frame. Each
// stage test also checks the stage before it, so the burst comes before the break even when
// several ticks are caught up in one update.
void dying(FxContext& ctx, const Boss& boss, assets::Animated& model, DeathRecord& record, std::uint32_t ticks,
           Quake& quake) {
  engine::World& world = ctx.world;
  // Runs on the first call even if no tick is due. It hides the attached children and leaves the
  // body meshes visible for the rest of the death.
  if (record.stage == 0) {
    if (const auto* children = world.get<engine::Children>(boss.entity)) {
      for (const engine::Entity child : *children) {
        if (std::ranges::find(model.entities, child) != model.entities.end()) continue;  // his own meshes
        ctx.commands.entity(child).insert(engine::Visibility::Hidden);
      }
    }
    record.stage = 1;
    ORV_LOG(info, kLog, "effects: Xelvorn dies, his staff gone");
  }
  const float frames = death_frames(model);
  for (std::uint32_t n = 0; n < ticks; ++n) {
    record.ticks += 1;
    record.frame = next_die_frame(record, frames);
    // record.step is the starting speed times 0.04, so this is four times that speed: 5 gives a
    // step of 0.2 and a fast speed of 20. Working from the stored step keeps repeated ticks from
    // multiplying the speed again.
    const float fast = record.step * 4.0f / 0.04f;
    if (record.frame > 6.0f && model.speed < fast) {
      model.speed = fast;
      ORV_LOG(info, kLog, "effects: Xelvorn's death past frame 6 at tick {}: four times as fast", record.ticks);
    }
    if (record.stage == 1 && record.frame >= 8.0f) {
      record.stage = 2;
      world.write(audio::SfxAt{"Sound/mXelvornDestory.wav", boss.place.translation});
      quake.angle = (8.0f * fx_rand_unit() - 8.0f) * 0.1f;
      spirit_burst(ctx, boss.place.translation + glm::vec3(0.0f, 0.0f, 200.0f));
      ORV_LOG(info, kLog, "effects: Xelvorn bursts at die frame {:.1f} (86 spirit pairs, mXelvornDestory)", record.frame);
    }
    // The die frame stops 0.01 short of the action's length, so this stage needs an action of at
    // least 15 frames; one of 14 stops at 13.99.
    if (record.stage == 2 && record.frame > 14.8f) {
      record.stage = 3;
      world.write(audio::SfxAt{"Sound/mXelvornShudder.wav", boss.place.translation});
      quake.angle = (8.0f * fx_rand_unit() - 8.0f) * 0.1f;
      break_apart(ctx, boss, model);
      ctx.commands.entity(boss.entity).insert(engine::Visibility::Hidden);
      ORV_LOG(info, kLog, "effects: Xelvorn breaks apart at die frame {:.1f} (8 pieces and his ghost, mXelvornShudder)",
              record.frame);
    }
  }
}

// Moves the ripples waiting in the scene to the water. Clearing the list afterwards keeps them
// from being added again on the next update.
void hand_on_ripples(Scene& scene, world::WaterRipples& ripples) {
  for (const SeaRipple& r : scene.sea_ripples) {
    ripples.list.push_back({r.tile_x * 2.0f, r.tile_y * 2.0f, r.value, r.value, r.strength});
  }
  scene.sea_ripples.clear();
}

}  // namespace

// The rate depends on the frame before the tick. With a step of 0.2, 5.9 goes to 6.1, and the next
// tick goes to 6.9. The cap keeps the result inside the action, at 19.99 for 20 frames.
float next_die_frame(const DeathRecord& record, float frames) {
  const float grown = record.frame + (record.frame <= 6.0f ? record.step : 4.0f * record.step);
  return std::min(grown, frames - 0.01f);
}

void xelvorn_boss_effects(engine::World& world) {
  if (!world.has_resource<Scene>() || !world.has_resource<Clock>() || !world.has_resource<Quake>()) return;
  if (!world.has_resource<world::WaterRipples>()) world.insert_resource(world::WaterRipples{});
  // Done before the search for bosses, so ripples still waiting in the scene reach the water after
  // the last boss is gone.
  hand_on_ripples(world.resource_mut<Scene>(), world.resource_mut<world::WaterRipples>());

  std::vector<Boss> bosses;
  for (auto [e, actor, place, model, fade, shown] :
       world.query<const actors::Actor, const engine::Transform, const assets::Animated,
                   engine::Maybe<const assets::Fade>, engine::Maybe<const engine::Visibility>>()) {
    if (!actor.is_monster() || actor.class_number != kXelvorn) continue;
    const bool dead = actor.dying;
    // The fade and visibility tests apply only to the living. A dying boss passes even when faded
    // or hidden, so his death stages are not cut short.
    if (!dead && fade != nullptr && fade->current < 0.01f) continue;
    if (!dead && shown != nullptr && *shown == engine::Visibility::Hidden) continue;
    bosses.push_back({e, place, dead});
  }
  if (bosses.empty()) return;

  const std::uint32_t ticks = world.resource<Clock>().ticks_due;
  const float t = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs * 1000.0f : 0.0f;
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "xelvorn_boss_effects");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  Quake& quake = world.resource_mut<Quake>();
  world::WaterRipples& ripples = world.resource_mut<world::WaterRipples>();
  BossMemory& memory = world.local<BossMemory>();

  for (const Boss& boss : bosses) {
    assets::Animated* model = world.get_mut<assets::Animated>(boss.entity);
    if (model == nullptr) continue;
    if (!boss.dead) {
      const std::vector<glm::mat4> bones = animated_pose(*model);
      // The ticks caught up in one update share the same pose and time; only the random smoke
      // differs between them. With no tick due, no glow is pushed.
      for (std::uint32_t n = 0; n < ticks; ++n) staff_glow(ctx.scene, bones, boss.place, t);
      // A boss seen for the first time starts at 3, so one met in the middle of an attack stays
      // quiet until his next attack begins.
      const auto [it, fresh] = memory.latch.try_emplace(boss.entity, std::uint8_t{3});
      attacks(ctx, boss, *model, bones, it->second, quake, ripples);
      continue;
    }
    // The actor can be marked as dying before the model plays its death action. Waiting for action
    // 6 means the step below is taken from that action's speed.
    if (model->action != 6) continue;
    // An existing record is kept, so the step holds the speed from before dying raises it. The
    // 0.04 is divided out again there, and the two must match.
    auto [it, fresh] = memory.deaths.try_emplace(boss.entity, DeathRecord{0, 0, model->speed * 0.04f, 0.0f});
    dying(ctx, boss, *model, it->second, ticks, quake);
  }
}


// The boss system runs in Update, ahead of the two drawing systems in PostUpdate. All three stop
// outside the Playing screen, so deaths and fades stand still there.
void add_xelvorn_systems(engine::App& app) {
  app.init_resource<world::WaterRipples>();
  app.add_systems(engine::Update, xelvorn_boss_effects)
      .in_set(EffectSystems::Main)
      .run_if(engine::in_state(screen::Screen::Playing));
  // The shells and the ghost's copies are posed after the models and before the sprite batches are built.
  app.add_systems(engine::PostUpdate, {xelvorn_shield_effects, xelvorn_ghost_dark})
      .in_set(EffectSystems::Draw)
      .before(draw_effect_batches)
      .run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::effects::xelvorn
