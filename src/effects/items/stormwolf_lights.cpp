/*
 * Finds the Stormwolf models being ridden this frame and, for each effect tick due, pushes their
 * sprites, bolts, ribbons and foot puffs into the scene. Models are first gathered by bone count,
 * then matched to the hero and the actors through find_mount_model, whose variant picks the
 * colours. Each wolf's bones are posed once per frame, and all ticks due in that frame reuse that
 * pose. Bolts and ribbons draw from the shared random generator, so the order of calls and of
 * early returns decides which values later effects receive.
 */
#include "effects/items/stormwolf_lights.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "effects/items/ridden_mount.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "menu/menu_options.hpp"
#include "orv/models/posing.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_look.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace orv::effects {
namespace {

// A model counts as a candidate on this bone count alone; the bone numbers used below all lie
// under it.
constexpr std::size_t kWolfBones = 58;
constexpr std::string_view kWolfFlare = "Effect/flare01.OZJ";
constexpr float kWolfTau = 2.0f * std::numbers::pi_v<float>;

// Built anew on each run and dropped at its end. The model pointer leads to the entity's own
// component, so it must not be kept beyond the run.
struct RiddenWolf {
  engine::Entity entity{};
  engine::Transform place;
  const assets::Animated* model = nullptr;
  StormwolfColours colours;
};

// A one-tick flare with the still motion values.
Sprite wolf_flare(Anchor anchor, glm::vec3 pos, float size, glm::vec3 colour) {
  Sprite s;
  s.anchor = anchor;
  s.texture = kWolfFlare;
  s.life = 1;
  s.pos = pos;
  s.size = size;
  s.colour = colour;
  return s;
}

// The fourth column of a bone matrix is the bone's place in model space; it is scaled, then
// turned, then moved into the world. A bone number beyond the pose gives the wolf's own origin, so
// an empty pose still yields a usable point.
glm::vec3 wolf_world_point(const RiddenWolf& wolf, const std::vector<glm::mat4>& pose, std::size_t bone) {
  if (bone >= pose.size()) return wolf.place.translation;
  const glm::vec3 q(pose[bone][3]);
  return wolf.place.rotation * (q * wolf.place.scale) + wolf.place.translation;
}

// A thunder ribbon from `from` to `to`, both held relative to the wolf.
Joint wolf_thunder(const RiddenWolf& wolf, glm::vec3 from, glm::vec3 to) {
  const glm::vec3 base = wolf.place.translation;
  // Only the translation is taken off, not the rotation, so both ends keep world axes. With the
  // wolf at (100, 0, 20), a start at (110, 0, 140) becomes (10, 0, 120).
  const glm::vec3 a = from - base;
  const glm::vec3 b = to - base;
  Joint j;
  j.anchor = Anchor::of_entity(wolf.entity);
  j.kind = JointKind::Bolt;
  j.params[0] = b.x;
  j.params[1] = b.y;
  j.params[2] = b.z;
  j.params[3] = 40.0f;
  j.params[4] = 50.0f;
  j.texture = "Effect/JointThunder01.OZJ";
  j.head_texture = kWolfFlare;
  j.max_points = 20;
  j.head_mode = 2;
  j.width = 15.0f;
  j.colour = wolf.colours.bolt + glm::vec3(0.3f);
  j.life = 3;
  j.head = a;
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  // Both ends can be the same point, since the two bones are drawn independently. Dividing by a
  // zero length would give NaN, so such a ribbon points straight up.
  j.direction = len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
  j.speed = 20.0f;
  j.scroll = 1;
  return j;
}

// One bolt: a random place on or around the wolf, a tinted lightning model with its flash effect,
// and a spark light there.
void throw_wolf_bolt(FxContext& ctx, const RiddenWolf& wolf, const std::vector<glm::mat4>& pose) {
  // One draw from 0 to 29 chooses the place. 0 and 11 to 29 make 20 chances in 30 for the space
  // around the wolf, eight go to bones, and 9 and 10 give nothing. A value of 30 would still fall
  // into the first case.
  const std::uint32_t s = static_cast<std::uint32_t>(std::floor(30.0f * fx_rand_unit()));
  glm::vec3 at;
  float base = 0.0f;
  if (s == 0 || s >= 11) {
    const glm::vec3 p = wolf.place.translation;
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    // The box spans 120 units either way in x and 5 in y, at a fixed 110 above the wolf's origin.
    // It follows the world axes, not the wolf's heading.
    at = {p.x + 240.0f * u1 - 120.0f, p.y + 10.0f * u2 - 5.0f, p.z + 110.0f};
    base = 0.1f;
  } else if (s == 1 || s == 2) {
    at = wolf_world_point(wolf, pose, 10);
  } else if (s == 3) {
    at = wolf_world_point(wolf, pose, 14);
    base = -0.2f;
  } else if (s == 4 || s == 5) {
    at = wolf_world_point(wolf, pose, 2);
  } else if (s == 6 || s == 7) {
    at = wolf_world_point(wolf, pose, fx_rand_unit() < 0.5f ? 50 : 51);
    base = -0.2f;
  } else if (s == 8) {
    at = wolf_world_point(wolf, pose, 53);
    base = -0.2f;
  } else {
    return;  // 9 and 10: no bolt this time
  }
  const float ax = kWolfTau * fx_rand_unit();
  const float ay = kWolfTau * fx_rand_unit();
  const float az = kWolfTau * fx_rand_unit();
  // The base shifts a range of 0.3 to 0.5: bolts around the wolf come out at 0.4 to 0.6, those
  // with a base of -0.2 at 0.1 to 0.3.
  const float scale = base + 0.3f + 0.2f * fx_rand_unit();
  const glm::quat turn = glm::angleAxis(ax, glm::vec3(1.0f, 0.0f, 0.0f)) * glm::angleAxis(ay, glm::vec3(0.0f, 1.0f, 0.0f)) *
                         glm::angleAxis(az, glm::vec3(0.0f, 0.0f, 1.0f));
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  look.light = LightOption::fixed(wolf.colours.bolt);
  const std::optional<engine::Entity> model =
      spawn_effect_model(ctx, "Effect/lightning_type01.bmd", engine::Transform{at, turn, glm::vec3(scale)}, look);
  queue_fx_spawn(ctx, KindPart::of(FxKind::FlashModel), 12, at, glm::vec3(0.0f, -1.0f, 0.0f), std::nullopt, model);
  // The lightning model is placed in world space, but this light is anchored to the wolf, so its
  // position is given as an offset from the wolf's origin.
  push_sprite(ctx.scene, wolf_flare(Anchor::of_entity(wolf.entity), at - wolf.place.translation, 2.0f, wolf.colours.spark));
}

// The two draws are independent, so a tick can bring both ribbons (12 %), one, or neither (42 %).
void throw_wolf_thunder(FxContext& ctx, const RiddenWolf& wolf, const std::vector<glm::mat4>& pose) {
  // At least 1, so that the remainder in any_bone never divides by zero. With an empty pose bone 0
  // is picked, and wolf_world_point falls back to the wolf's origin.
  const std::size_t count = std::max<std::size_t>(pose.size(), 1);
  const auto any_bone = [&] {
    return static_cast<std::size_t>(std::floor(fx_rand_unit() * static_cast<float>(count))) % count;
  };
  if (fx_rand_unit() < 0.3f) {
    const std::size_t a = any_bone();
    const std::size_t b = any_bone();
    push_joint(ctx.scene, wolf_thunder(wolf, wolf_world_point(wolf, pose, a), wolf_world_point(wolf, pose, b)));
  }
  if (fx_rand_unit() < 0.4f) {
    const glm::vec3 from = wolf_world_point(wolf, pose, any_bone());
    const float angle = kWolfTau * fx_rand_unit();
    // The strike lands 80 to 160 units from the wolf in any direction. Its height is looked up at
    // that spot, not under the wolf, so the ribbon meets sloping ground.
    const float reach = 80.0f + 80.0f * fx_rand_unit();
    const glm::vec3 p = wolf.place.translation;
    glm::vec3 ground(p.x + reach * std::cos(angle), p.y + reach * std::sin(angle), 0.0f);
    ground.z = ground_at(ctx, ground.x, ground.y);
    push_joint(ctx.scene, wolf_thunder(wolf, from, ground));
  }
}

// The feet that land in this frame of the wolf's run or jump.
std::vector<std::size_t> landing_feet(std::size_t action, float frame) {
  if (action == 1 && frame <= 1.5f) return {22, 28, 36, 44};
  if (action == 2 && frame > 1.0f && frame <= 1.4f) return {22, 28};
  if (action == 2 && frame > 4.8f && frame <= 5.2f) return {36, 44};
  return {};
}

void light_wolf_tick(FxContext& ctx, const RiddenWolf& wolf, const std::vector<glm::mat4>& pose, std::uint32_t n,
                     std::uint32_t tick) {
  // A slow swing between -0.2 and 0.2 that moves 0.08 radians a tick, about 79 ticks for a full
  // cycle. Red then runs from 0.7 to 1.1, green from 0.1 to 0.3 and blue from 0 to 0.2.
  const float a = 0.2f * std::sin(static_cast<float>(tick) * 40.0f * 0.002f);
  const glm::vec3 warm(0.9f + a, 0.2f + 0.5f * a, 0.1f + 0.5f * a);
  // Each of the two points is listed twice on purpose of count: four sprites are pushed, two on
  // each point.
  for (const glm::vec3 offset : {glm::vec3(50, 2, 11), glm::vec3(50, 2, 11), glm::vec3(50, 2, -11), glm::vec3(50, 2, -11)}) {
    push_sprite(ctx.scene, wolf_flare(Anchor::of_bone(wolf.entity, 11, offset), glm::vec3(0.0f), 0.5f + 0.1f * a, warm));
  }
  for (const float size : {1.5f, 1.0f}) {
    push_sprite(ctx.scene, wolf_flare(Anchor::of_bone(wolf.entity, 13, {40, 15, 0}), glm::vec3(0.0f), size, {1.0f, 0.3f, 0.2f}));
  }
  // Four tries with the enhanced looks and two without; a try may end with no bolt.
  for (std::uint32_t k = 0; k < 2 * n + 2; ++k) throw_wolf_bolt(ctx, wolf, pose);
  if (n == 1) throw_wolf_thunder(ctx, wolf, pose);

  KindPart puff = KindPart::of(FxKind::LightningMark);
  puff.set_vec3(4, glm::vec3(1.0f)).set_vec3(16, wolf.colours.puff);
  // The model's frame is the same for all ticks due in one frame, so a foot inside its landing
  // window gets one puff for each of those ticks.
  for (const std::size_t foot : landing_feet(wolf.model->action, wolf.model->frame)) {
    glm::vec3 at = wolf_world_point(wolf, pose, foot);
    at.z = ground_at(ctx, at.x, at.y);
    queue_fx_spawn(ctx, puff, 20, at, glm::vec3(0.0f, -1.0f, 0.0f), std::nullopt, std::nullopt);
  }
}

}  // namespace

StormwolfColours stormwolf_colours(std::uint8_t type) {
  StormwolfColours c;
  switch (type) {
    case 0: c.bolt = {0.8f, 0.0f, 0.0f}; c.puff = {0, 1, 1}; break;
    case 2: c.bolt = {0.1f, 0.1f, 0.8f}; c.puff = {1, 1, 0}; break;
    case 3: c.bolt = {0.8f, 0.8f, 0.1f}; c.puff = {0, 0, 1}; break;
    default: c.bolt = {1.0f, 1.0f, 0.2f}; c.puff = {1, 0, 1}; break;
  }
  // For types 0 to 3 the spark is the bolt colour less 0.3, held at zero: type 0's red 0.8 gives
  // 0.5, and type 1's (1, 1, 0.2) gives (0.7, 0.7, 0).
  c.spark = type > 3 ? glm::vec3(0.7f, 0.7f, 0.0f) : glm::max(c.bolt - glm::vec3(0.3f), glm::vec3(0.0f));
  return c;
}

void light_stormwolves(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;

  std::vector<MountCandidate> candidates;
  for (auto [e, model, place] : world.query<const assets::Animated, const engine::Transform>()) {
    if (!model.model || model.model->bones.size() != kWolfBones) continue;
    const engine::Visibility* shown = world.get<engine::Visibility>(e);
    // Hidden models stay in the list and carry a flag, leaving the choice to find_mount_model.
    const std::uint8_t hidden = shown != nullptr && *shown == engine::Visibility::Hidden ? 1 : 0;
    candidates.push_back({e, place, hidden, static_cast<std::uint32_t>(kWolfBones)});
  }
  std::vector<RiddenWolf> wolves;
  // Exactly one of hero and actor is set in each call. A rider without a matching model adds no
  // wolf.
  const auto ride = [&](const player::Player* hero, const actors::Actor* actor, glm::vec3 at) {
    if (const auto found = find_mount_model(hero, actor, at, candidates)) {
      wolves.push_back({found->entity, found->transform, world.get<assets::Animated>(found->entity),
                        stormwolf_colours(found->variant)});
    }
  };
  if (!candidates.empty()) {
    for (auto [e, hero, place] : world.query<const player::Player, const engine::Transform>()) {
      if (hero.worn[player::kWornMount].state != 0xFF) ride(&hero, nullptr, place.translation);
    }
    for (auto [e, actor, place] : world.query<const actors::Actor, const engine::Transform>()) {
      if (actors::look_present(actor.look) && actor.look[8].state != 0xFF) ride(nullptr, &actor, place.translation);
    }
  }

  StormwolfState& state = world.local<StormwolfState>();
  std::unordered_set<engine::Entity> seen;
  for (const RiddenWolf& wolf : wolves) {
    seen.insert(wolf.entity);
    if (state.announced.insert(wolf.entity).second) ORV_LOG(info, kLog, "effects: stormwolf lights on {}", wolf.entity);
  }
  // This stands before the return below, so the set empties once nobody rides, and a wolf that is
  // ridden again later is logged anew.
  std::erase_if(state.announced, [&](engine::Entity e) { return !seen.contains(e); });
  if (wolves.empty()) return;

  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  // Missing options count as enhanced looks.
  const std::uint32_t n = options == nullptr || options->enhanced_looks ? 1 : 0;
  std::vector<std::vector<glm::mat4>> poses(wolves.size());
  for (std::size_t w = 0; w < wolves.size(); ++w) {
    const assets::Animated& m = *wolves[w].model;
    bmd::bone_matrices_into(poses[w], *m.model, m.action, m.frame);
  }
  // The context is given a pointer to this object, so it has to outlive ctx.
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "light_stormwolves");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (std::uint32_t k = 1; k <= clock->ticks_due; ++k) {
    // Gives each due tick its own number, oldest first: a count of 100 with 3 due runs 98, 99,
    // 100.
    const std::uint32_t tick = clock->tick_count - clock->ticks_due + k;
    for (std::size_t w = 0; w < wolves.size(); ++w) light_wolf_tick(ctx, wolves[w], poses[w], n, tick);
  }
}

void add_stormwolf_systems(engine::App& app) {
  app.add_systems(engine::Update, light_stormwolves).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
