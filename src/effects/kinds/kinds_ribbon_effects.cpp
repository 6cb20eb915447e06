// The steps of ribbon kinds: they decide when a ribbon starts, where its head starts and which
// way it heads; the ribbon update moves and draws it. Ribbon parameters are written in record
// order, whole numbers among them as their float values.
#include "effects/items/bone_points.hpp"
#include "effects/kinds/effect_model.hpp"
#include "effects/kinds/hand_arrow_ribbons.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/spawn.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orv::effects {

namespace ribbon_kinds {

constexpr float kTwoPi = glm::two_pi<float>();
// Used by hand_anchor only; step_hand_bone_effect takes its hand from bone 29, so a change here
// does not move that effect.
constexpr std::uint64_t kHandBone = 33;
constexpr glm::vec3 kDown{0.0f, 0.0f, -1.0f};
// Models are taken to face -Y. As the fallback direction it also turns a model onto its own
// facing, which leaves it unturned.
constexpr glm::vec3 kModelForward{0.0f, -1.0f, 0.0f};

// A bone of the owner; the anchor value sits in the offset's third place.
Anchor hand_anchor(engine::Entity owner) { return Anchor::of_bone(owner, kHandBone, {0.0f, 0.0f, 10.0f}); }

// A thunder ribbon from `head` toward `goal` (the lightning kind that builds its path once).
Joint thunder_joint(glm::vec3 goal, float jitter, float turn, glm::vec3 head, glm::vec3 toward) {
  // goal and head must be in the same space: step_hand_thunder gives both relative to a bone and
  // sets an anchor, step_spark_sphere gives both in world coordinates.
  Joint j = joint_of(JointKind::Bolt, "Effect/JointThunder01.OZJ", "Effect/flare01.OZJ", 10, 10.0f, {0.5f, 0.5f, 1.0f},
                     10, head, unit_or(toward, kDown), 10.0f);
  j.params = {goal.x, goal.y, goal.z, jitter, turn};
  j.scroll = 1;
  return j;
}

// A helix wound along `axis` from `centre`: radius, radius factor, phase, advance, sub-steps and
// the angle step after the centre and the axis.
Joint helix_joint(glm::vec3 centre, glm::vec3 axis, std::array<float, 6> shape, std::uint64_t max_points, float width,
                  std::int32_t life) {
  // The centre and the axis go in twice, as the ribbon's head and direction and again in params,
  // so the two must stay in step.
  Joint j = joint_of(JointKind::Helix, "Effect/Flare.OZJ", "Effect/flare01.OZJ", max_points, width, glm::vec3(1.0f),
                     life, centre, axis, 0.0f);
  j.params = {centre.x, centre.y, centre.z, axis.x, axis.y, axis.z, shape[0], shape[1], shape[2], shape[3], shape[4],
              shape[5]};
  return j;
}

}  // namespace ribbon_kinds

void step_hand_thunder(FxFrame& frame, FxStep& step) {
  // Everything here hangs on a bone of the owner, so without one the tick draws nothing; the
  // effect itself is not ended.
  if (!step.fx.owner || !step.pass.owner_found) return;
  const engine::Entity owner = *step.fx.owner;
  Scene& scene = frame.ctx.scene;
  // Ribbons come on even life values only, while the three glints come on every tick.
  const bool even = step.pass.life % 2 == 0;
  for (int i = 0; i < 3; ++i) {
    if (even) {
      const float t1 = ribbon_kinds::kTwoPi * fx_rand_unit();
      const float t2 = ribbon_kinds::kTwoPi * fx_rand_unit();
      // A random point on a sphere of radius 120 around the bone. The ribbon starts there and
      // heads for the anchor itself, which is the zero goal.
      const glm::vec3 v =
          120.0f * glm::vec3(std::sin(t2) * std::cos(t1), -std::cos(t2) * std::cos(t1), std::sin(t1));
      Joint j = ribbon_kinds::thunder_joint(glm::vec3(0.0f), 51.2f, 50.0f, v, -v);
      j.anchor = ribbon_kinds::hand_anchor(owner);
      push_joint(scene, std::move(j));
    }
    const float a = fx_rand_unit();
    const float b = fx_rand_unit();
    Sprite s = sprite_of("Effect/Shiny02.OZJ", 1, glm::vec3(0.0f));
    s.anchor = ribbon_kinds::hand_anchor(owner);
    s.size = 1.6f + 1.4f * a;
    s.angle = 360.0f * b;
    push_sprite(scene, std::move(s));
  }
}

// Runs a timetable on age: ribbons gather at the tip from 1 to 5, two helices start at 5, and
// three lances leave at both 10 and 11.
void step_lance_volley(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  Scene& scene = frame.ctx.scene;
  const std::int32_t age = fx.age;
  // Read anew each tick, so the volley moves with the owner and falls back to the effect's own
  // place when the owner is not found.
  const glm::vec3 base = step.pass.owner_found ? step.pass.owner_pos : fx.pos;
  const glm::vec3 tip = base + 50.0f * fx.dir + glm::vec3(0.0f, 0.0f, 110.0f);
  if (age >= 1 && age <= 5) {
    for (int i = 0; i < 3; ++i) {
      const float lift = glm::radians(89.0f * fx_rand_unit());
      const float round = ribbon_kinds::kTwoPi * fx_rand_unit();
      // lift stays between 0 and 89 degrees, so the ribbons start on the upper half of a sphere of
      // radius 100 and close in on the tip from above.
      const glm::vec3 v = 100.0f * glm::vec3(std::sin(round) * std::cos(lift), -std::cos(round) * std::cos(lift),
                                             std::sin(lift));
      Joint j = joint_of(JointKind::HomingPoint, "Effect/JointEnergy01.OZJ", "Effect/flare01.OZJ", 4, 5.0f,
                         {1.0f, 1.0f, 0.5f}, 12, tip + v, unit_or(-v, ribbon_kinds::kDown), 0.0f);
      // The tip is copied as it is now; a ribbon already under way keeps its old goal if the owner
      // moves.
      j.params = {tip.x, tip.y, tip.z, 30.0f, 0.0f};
      j.acceleration = 2.0f;
      push_joint(scene, std::move(j));
    }
  }
  if (age == 5) {
    // Phases 0 and pi put the two helices on opposite sides of the same axis.
    for (const float phase : {0.0f, glm::pi<float>()})
      push_joint(scene, ribbon_kinds::helix_joint(tip, fx.dir, {97.5f, 0.88f, phase, 2.0f, 12.0f, 0.1f}, 200, 50.0f, 10));
  }
  if (age == 10 || age == 11) {
    for (int i = 0; i < 3; ++i) {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      const float u3 = fx_rand_unit();
      // Lances start 145 ahead and 110 up, scattered by 30 either way on each axis so the three do
      // not coincide.
      const glm::vec3 at = base + 145.0f * fx.dir +
                           glm::vec3(60.0f * u1 - 30.0f, 60.0f * u2 - 30.0f, 60.0f * u3 - 30.0f + 110.0f);
      engine::Transform place = engine::Transform::from_translation(at);
      place.rotation =
          turn_onto(ribbon_kinds::kModelForward, unit_or(fx.dir, ribbon_kinds::kModelForward));
      place.scale = glm::vec3(1.5f);
      ModelLook look;
      look.glow = 1;
      look.glow_mesh = kEveryMesh;
      look.alpha = 0.3f;
      const auto lance = spawn_effect_model(frame.ctx, "Skill/RidingSpear01.bmd", place, look);
      // The lance's model is handed over with its direction; from here LanceFlight carries it for
      // 20 ticks.
      queue_fx_spawn(frame.ctx, KindPart::of(FxKind::LanceFlight), 20, at, fx.dir, std::nullopt, lance);
    }
  }
}

void step_spark_sphere(FxFrame& frame, FxStep& step) {
  Fx& fx = step.fx;
  Scene& scene = frame.ctx.scene;
  const bool thunder = fx.part.sub() != 0;
  const glm::vec3 centre =
      thunder && step.pass.owner_found ? step.pass.owner_pos + glm::vec3(0.0f, 0.0f, 120.0f) : fx.pos;
  // The spark brightness follows the remaining life without a cap: 3.0 at life 15, 1.0 at life 5,
  // then dimmer.
  const float b = static_cast<float>(step.pass.life) / 5.0f;
  // The plain variant throws sparks on every tick; the thunder variant takes turns, sparks on odd
  // life and ribbons on even.
  const bool sparks = !thunder || step.pass.life % 2 != 0;
  for (int i = 0; i < 3; ++i) {
    const float d1 = fx_rand_unit();
    const float d2 = fx_rand_unit();
    Sprite glint = sprite_of("Effect/Shiny02.OZJ", 1, centre);
    glint.size = 2.4f + 2.1f * d1;
    glint.angle = 360.0f * d2;
    push_sprite(scene, std::move(glint));
    // Without this call beta and all later draws would take different numbers from the sequence.
    fx_rand_unit();  // e1: drawn, no part in the offset
    const float beta = glm::radians(360.0f * fx_rand_unit() - 180.0f);
    // The ring stands upright in the plane x = 0: beta 0 gives the top, (0, 0, 120), and beta 90
    // gives (0, -120, 0).
    const glm::vec3 o = 120.0f * glm::vec3(0.0f, -std::sin(beta), std::cos(beta));
    if (sparks) {
      const float d = fx_rand_unit();
      Sprite s = sprite_of("Effect/Spark03.OZJ", 15, centre + o);
      // A tenth of the offset, so 12 units per tick from 120 out, pointing back to the centre.
      s.velocity = -o / 10.0f;
      s.size = 0.1f + 0.49f * d;
      s.colour = glm::vec3(b);
      push_sprite(scene, std::move(s));
    } else {
      push_joint(scene, ribbon_kinds::thunder_joint(centre, 40.0f, 50.0f, centre + o, -o));
    }
  }
}

// Every entity an effect could follow as its owner is passed through (the hero, actors, other
// effects' models), all but the bolt's own model, which would wind the spiral through itself.
void step_pierce_bolt(FxFrame& frame, FxStep& step) {
  auto& world = frame.ctx.world;
  Fx& fx = step.fx;
  const glm::vec3 start = fx.pos;
  const glm::vec3 dir = fx.dir;
  // In this effect vel holds a ground point, not a speed; the test further down ignores entities
  // within 100 of it.
  const glm::vec2 origin{fx.vel.x, fx.vel.y};
  fx.pos += dir * 70.0f;
  struct Crossing {
    glm::vec3 point;
  };
  // Crossings are gathered first and used after the loop, so no ribbon is pushed while the query
  // is running.
  std::vector<Crossing> crossings;
  for (auto [entity, place] : world.query<const engine::Transform>()) {
    if (fx.second && entity == *fx.second) continue;
    const glm::vec3 e = place.translation;
    const float t = (e.x - start.x) * dir.x + (e.y - start.y) * dir.y;
    // The half-open range joins one tick's stretch to the next: with a level unit dir, an entity
    // at t = 70 is left for the next tick, where its t is 0, and is not counted twice. Written as
    // a negation, the test also drops NaN.
    if (!(t >= 0.0f && t < 70.0f)) continue;
    const float ax = e.x - start.x - t * dir.x;
    const float ay = e.y - start.y - t * dir.y;
    const float az = t * dir.z;
    if (!(std::sqrt(ax * ax + ay * ay + az * az) < 100.0f)) continue;
    if (!(glm::length(glm::vec2(e.x, e.y) - origin) > 100.0f)) continue;
    // The point lies on the bolt's path, not at the entity. From (0, 0) along +X, an entity at
    // (30, 40) gives t = 30, a distance of 40 and the crossing (30, 0).
    crossings.push_back({{start.x + t * dir.x, start.y + t * dir.y, start.z + t * dir.z}});
  }
  for (const Crossing& c : crossings) {
    const float d = fx_rand_unit();
    push_joint(frame.ctx.scene, ribbon_kinds::helix_joint(c.point, dir, {40.0f, 0.88f, ribbon_kinds::kTwoPi * d, 0.4f, 5.0f, 0.1f}, 150, 30.0f, 20));
    // Dividing by 100 and rounding down turns world units into whole tiles for the log.
    ORV_LOG(info, kLog, "effects: penetration passes through at Vec2({:.1f}, {:.1f})",
            std::floor(c.point.x / 100.0f), std::floor(c.point.y / 100.0f));
  }
  if (engine::Transform* model = model_transform(world, fx)) {
    model->translation = fx.pos;
    const glm::quat spin = glm::angleAxis(glm::radians(90.0f * static_cast<float>(fx.age)), glm::vec3(0.0f, 1.0f, 0.0f));
    // spin acts first, about the model's own Y axis, and the turn onto dir follows. In the other
    // order the roll would swing the bolt off its heading.
    model->rotation = turn_onto(ribbon_kinds::kModelForward, unit_or(dir, ribbon_kinds::kModelForward)) * spin;
  }
}

// Poses the arrow model only to find its bones, and starts one ribbon at each chosen bone, placed
// around the hand and turned with the owner.
void push_arrow_joints(Scene& scene, const bmd::BmdModel& model, std::int32_t age, glm::vec3 hand,
                       engine::Entity owner, const engine::Transform& owner_place) {
  std::uint32_t keys = 1;
  if (!model.actions.empty()) {
    const bmd::BmdAction& first = model.actions.front();
    keys = first.key_count;
    if (first.lock_positions && keys > 0) --keys;
    // keys is unsigned, so it must be at least 1 or keys - 1 below would wrap. An action with no
    // keys is thus held at frame 0.
    keys = std::max<std::uint32_t>(keys, 1);
  }
  // The pose advances 0.3 keys per tick and stops on the last one: with 10 keys, age 20 gives 6.0
  // and age 40 stays at 9.0.
  const float frame_at = std::min(0.3f * static_cast<float>(age), static_cast<float>(keys - 1));
  const std::vector<glm::mat4> bones = bmd::bone_matrices(model, 0, frame_at);
  // Measured along the world axes when the ribbon is pushed; owner_place's rotation is not taken
  // out of it.
  const glm::vec3 offset = hand - owner_place.translation;
  const glm::quat turn = owner_place.rotation;
  for (const std::size_t k : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    // A model may have fewer bones than the list names, or an empty slot among them; those are
    // passed over.
    if (k >= bones.size() || k >= model.bones.size() || !model.bones[k]) continue;
    const glm::vec3 bone_point(bones[k][3]);
    Joint j = joint_of(JointKind::Swirl, "Effect/Flare02.OZJ", "Effect/flare01.OZJ", 8, 20.0f, {1.0f, 0.5f, 0.3f}, 35,
                       hand + turn * bone_point, turn * ribbon_kinds::kModelForward, 7.0f);
    j.params = {1.0f, offset.x, offset.y, offset.z};
    j.target = owner;
    j.colour_mode = 3;
    push_joint(scene, std::move(j));
  }
}

void step_hand_bone_effect(FxFrame& frame, FxStep& step) {
  auto& world = frame.ctx.world;
  Fx& fx = step.fx;
  // The owner may have died since the effect began, so alive is asked before its components are
  // read.
  const engine::Transform* owner_place =
      fx.owner && world.alive(*fx.owner) ? world.get<engine::Transform>(*fx.owner) : nullptr;
  const assets::Animated* owner_model =
      fx.owner && world.alive(*fx.owner) ? world.get<assets::Animated>(*fx.owner) : nullptr;
  // All three branches need the owner's place or pose, so losing either ends the effect at once.
  if (!step.pass.owner_found || !owner_place || !owner_model) {
    step.pass.end = true;
    return;
  }
  const glm::vec3 hand = bone_world_point(*owner_model, *owner_place, 29, glm::vec3(0.0f));
  const float age = static_cast<float>(fx.age);
  switch (fx.part.sub()) {
    case 0:
      fx.pos = owner_place->translation;
      // Opacity falls by 5 percent per tick: about 0.60 at age 10.
      give_model_opacity(world, fx, std::pow(0.95f, age));
      break;
    case 1: {
      fx.pos = hand;
      const glm::quat turn = owner_place->rotation;
      if (engine::Transform* model = model_transform(world, fx)) {
        // Grows by a fifth per tick while fading by a tenth: at age 5 the scale is about 2.49 and
        // the opacity about 0.59.
        model->scale = glm::vec3(std::pow(1.2f, age));
        model->rotation = turn;
        give_model_opacity(world, fx, std::pow(0.9f, age));
      }
      break;
    }
    case 2: {
      if (!frame.ctx.assets) break;
      // Fetched through the model cache on each tick. If the file cannot be had, this tick adds no
      // ribbons and the effect goes on.
      const bmd::SharedBmd arrows = bmd::read_bmd(frame.ctx.assets->cache.models, "Skill/arrowsre01.bmd");
      if (!arrows) break;
      push_arrow_joints(frame.ctx.scene, *arrows, fx.age, hand, *fx.owner, *owner_place);
      break;
    }
    default:
      break;
  }
}

void step_thunder_storm(FxFrame& frame, FxStep& step) {
  auto& world = frame.ctx.world;
  Scene& scene = frame.ctx.scene;
  Fx& fx = step.fx;
  const std::int32_t life = step.pass.life;
  const bool large = fx.part.sub() == 0;
  const float chance = large ? 0.5f : 0.2f;
  const float radius = large ? 200.0f : 100.0f;
  const std::int32_t start = large ? 30 : 5;
  // x counts up from the start and down to the end, giving a fade at both ends. The large storm
  // has 0.0 at life 250, 0.4 at 246, the cap of 0.5 in between, and 0.4 again at life 4; the small
  // one starts from 20.
  std::int32_t x = life;
  if (large && life >= 246) x = 250 - life;
  if (!large && life >= 10) x = 20 - life;
  const float f = std::min(0.1f * static_cast<float>(x), 0.5f);
  give_model_opacity(world, fx, f);
  if (has_model(world, fx)) scroll_effect_model_texture(world, *fx.second, -0.01f * static_cast<float>(life));
  // Nothing new is thrown out in the last 30 or 5 ticks, so the storm can fade; the light below
  // goes on.
  if (life > start) {
    const float u = fx_rand_unit();
    if (u < chance) {
      const float a = ribbon_kinds::kTwoPi * fx_rand_unit();
      const float d2 = fx_rand_unit();
      const float d3 = fx_rand_unit();
      const float d4 = fx_rand_unit();
      Sprite s = sprite_of("Effect/flareBlue.OZJ", static_cast<std::int32_t>(30.0f + 9.0f * d3),
                           {fx.pos.x + d2 * radius * std::cos(a), fx.pos.y + d2 * radius * std::sin(a), fx.pos.z});
      s.rise = 2.0f * d4;
      s.size = 0.2f;
      push_sprite(scene, std::move(s));
    }
    // The large storm makes a separate draw, and only from life 41 up. The small one reuses u, so
    // its bolt and its flare come on the same ticks.
    const bool strike = large ? life >= 41 && fx_rand_unit() < 0.5f : u < chance;
    if (strike) {
      const float a = ribbon_kinds::kTwoPi * fx_rand_unit();
      const float d2 = fx_rand_unit();
      const float d3 = fx_rand_unit();
      // Starts 600 above a random point of the disc and heads straight down. As d2 scales the
      // radius directly, strikes are denser near the middle.
      Joint j = joint_of(JointKind::Straight, "Effect/flareBlue.OZJ", "Effect/flare01.OZJ", 10, 20.0f,
                         {0.5f, 0.5f, 1.0f}, 20,
                         {fx.pos.x + d2 * radius * std::cos(a), fx.pos.y + d2 * radius * std::sin(a), fx.pos.z + 600.0f},
                         ribbon_kinds::kDown, 35.0f + 19.0f * d3);
      j.acceleration = 2.0f;
      push_joint(scene, std::move(j));
    }
  }
  push_light(scene, fx.pos, glm::vec3(f), 4.0f);
}

void step_sky_bolt(FxFrame& frame, FxStep& step) {
  // Two bolts in the whole life of the effect, at life 4 and life 2.
  if (step.pass.life != 4 && step.pass.life != 2) return;
  const glm::vec3 pos = step.fx.pos;
  const float d1 = fx_rand_unit();
  const float d2 = fx_rand_unit();
  const float d3 = fx_rand_unit();
  const float d4 = fx_rand_unit();
  const float d5 = fx_rand_unit();
  // The foot is shifted by up to 32 on x and y; the head, 800 higher, strays only 5 more from it,
  // so the bolt stays nearly upright.
  const glm::vec3 anchor{pos.x + 64.0f * d1 - 32.0f, pos.y + 64.0f * d2 - 32.0f, pos.z};
  Joint j = joint_of(JointKind::Flicker, "Effect/JointThunder01.OZJ", "Effect/flare01.OZJ", 50, 50.0f + 10.0f * d5,
                     {1.0f, 0.5f, 0.2f}, 20, {anchor.x + 10.0f * d3 - 5.0f, anchor.y + 10.0f * d4 - 5.0f, pos.z + 800.0f},
                     ribbon_kinds::kDown, 0.0f);
  j.params = {anchor.x, anchor.y, anchor.z, 0.0f, 0.0f, -16.0f, 10.0f, 10.0f, 0.0f, 10.0f, 10.0f, 0.0f};
  j.fade = true;
  j.fade_start = 4;
  j.fade_divisor = 1.2f;
  j.scroll = 1;
  push_joint(frame.ctx.scene, std::move(j));
}

}  // namespace orv::effects
