// The ambient ravens: one per owner wearing the raven, following, perching in safe zones, diving
// or bursting on the pet module's raven attacks; what they do is drawn by the effects.
#include "actors/actor.hpp"
#include "ambience/ambience.hpp"
#include "ambience/motion.hpp"
#include "ambience/raven_fx.hpp"
#include "ambience/scene.hpp"
#include "assets/asset_context.hpp"
#include "assets/helpers/steering.hpp"
#include "assets/models/model_builder.hpp"
#include "audio_core/sfx.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "pet/pets.hpp"
#include "player_core/hero_control.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ambience {
namespace {

constexpr const char* kRavenModel = "Skill/darkspirit.bmd";

// One frame's snapshot of a character entitled to a raven, rebuilt on every call of fly_ravens.
// `riding` comes from the pose's second_slot and `safe` from its on_marked_tile.
struct Owner {
  engine::Entity entity;
  std::uint16_t index = 0;
  engine::Transform transform;
  glm::vec3 perch{0.0f};
  bool riding = false;
  bool safe = false;
};

// Reduces a character's equipment to the two group 13 items that matter here: index 5 goes to slot
// 0 and index 4, one of the mounts, to slot 1. With duplicates the last one found wins. Works for
// both actors and the hero, whose slot types differ.
template <class Slots>
assets::RavenOwner raven_owner(engine::Entity e, const Slots& slots, std::int32_t tx, std::int32_t ty) {
  assets::RavenOwner owner{e, {}, tx, ty};
  for (const auto& slot : slots) {
    if (slot.empty() || slot.group != 13) continue;
    const assets::WornSlot worn{0, slot.index, slot.group, slot.state};
    if (slot.index == 5) owner.slots[0] = worn;
    if (slot.index == 4) owner.slots[1] = worn;
  }
  return owner;
}

std::vector<Owner> raven_owners(engine::World& world, const std::vector<std::uint8_t>& attributes) {
  std::vector<Owner> out;
  const auto add = [&](const assets::RavenOwner& owner, std::uint16_t index, const engine::Transform& place,
                       const assets::Animated& model) {
    // No pose means no raven for this character, so a missing entry in the result is what later
    // removes an existing raven.
    if (const auto pose = assets::raven_follow_pose(owner, place, model, attributes))
      out.push_back({owner.entity, index, place, pose->point, pose->second_slot, pose->on_marked_tile});
  };
  for (auto [e, actor, place, model] : world.query<const actors::Actor, const engine::Transform, const assets::Animated>())
    add(raven_owner(e, actor.look, actor.tile.first, actor.tile.second), actor.index, place, model);
  for (auto [e, hero, place, model] : world.query<const player::Player, const engine::Transform, const assets::Animated>())
    add(raven_owner(e, hero.worn, hero.tile.first, hero.tile.second), actors::kHeroIndex, place, model);
  return out;
}

// The hero is looked up by its Player component, all other indices through the actor registry.
// Gives nothing for an unknown index or when there is no registry.
std::optional<engine::Entity> actor_entity_by_index(engine::World& world, std::uint16_t index) {
  if (index == actors::kHeroIndex) {
    const auto hero = world.single<const player::Player>();
    return hero ? std::optional{std::get<0>(*hero)} : std::nullopt;
  }
  const auto* registry = world.get_resource<actors::Actors>();
  return registry ? registry->find(index) : std::nullopt;
}

std::optional<glm::vec3> entity_position(engine::World& world, engine::Entity e) {
  // An entity that is alive but is neither an actor nor the player gives no position, so a raven
  // stops aiming at it.
  if (!world.alive(e) || !(world.has<actors::Actor>(e) || world.has<player::Player>(e))) return std::nullopt;
  const auto* place = world.get<engine::Transform>(e);
  return place ? std::optional{place->translation} : std::nullopt;
}

std::vector<glm::mat4> posed(const assets::Animated& model) {
  std::vector<glm::mat4> bones;
  assets::pose_model_bones(bones, model);
  return bones;
}

// Carries a point from model space into the space of the transform: scale, then rotate, then move.
// At scale 0.7 without rotation, a local (50, 0, 0) ends 35 along x from the translation.
glm::vec3 through(const engine::Transform& t, glm::vec3 local) { return t.translation + t.rotation * (t.scale * local); }

// The point 50 units along the x axis of bone 6. Both the model and its pose must have at least
// seven bones; otherwise the raven's own position stands in.
glm::vec3 wing_point(const assets::Animated& model, const engine::Transform& place) {
  if (!model.model || model.model->bones.size() < 7) return place.translation;
  const std::vector<glm::mat4> bones = posed(model);
  if (bones.size() < 7) return place.translation;
  return through(place, glm::vec3(bones[6] * glm::vec4(50.0f, 0.0f, 0.0f, 1.0f)));
}

// Takes every second bone, starting from `first`, so a start of 0 or 1 shows the even or the odd
// half of the skeleton. Column 3 of a bone's matrix is its origin; null bones are left out.
std::vector<glm::vec3> afterimage_points(const assets::Animated& model, const engine::Transform& place, std::uint32_t first) {
  std::vector<glm::vec3> out;
  if (!model.model) return out;
  const std::vector<glm::mat4> bones = posed(model);
  for (std::size_t b = first; b < bones.size() && b < model.model->bones.size(); b += 2)
    if (model.model->bones[b]) out.push_back(through(place, glm::vec3(bones[b][3])));
  return out;
}

std::vector<glm::vec3> spirit_points(const assets::Animated& model, const engine::Transform& place) {
  std::vector<glm::vec3> out;
  if (!model.model || model.model->meshes.size() < 2) return out;
  const std::vector<glm::mat4> bones = posed(model);
  const bmd::PosedMesh mesh = bmd::pose_mesh_vertices(model.model->meshes[1], bones);
  // Positions are read three to a triangle, and every 22nd triangle gives its corners: 100
  // triangles give t = 0, 22, 44, 66 and 88, so 15 points.
  for (std::size_t t = 0; 3 * t + 2 < mesh.positions.size(); t += 22)
    for (std::size_t c = 0; c < 3; ++c) out.push_back(through(place, mesh.positions[3 * t + c]));
  return out;
}

// Whole numbers passed by a counter going from c0 to c1 (k = 0 too when c0 is 0).
template <class F>
void passed(float c0, float c1, F&& each) {
  // The start is excluded and the end included, so no number is reported twice over successive
  // frames: 0 to 2.5 gives 0, 1, 2 and 2.5 to 3.2 gives 3. The exact test against 0 relies on
  // counters that start at exactly 0.
  const int first = c0 == 0.0f ? 0 : static_cast<int>(std::floor(c0)) + 1;
  for (int k = first; static_cast<float>(k) <= c1; ++k) each(k);
}

// A raven flying low may touch the limit every other frame: its line is written at most once in
// 5 s (`last_line`, elapsed seconds) so the log keeps readable.
void hold_over_ground(Raven& raven, engine::Transform& place, const world::TerrainMap& map, float now, float& last_line) {
  const float g = ground_at(map, place.translation.x, place.translation.y) + 50.0f;
  const bool below = place.translation.z < g;
  if (below) {
    // `held` limits the line to the moment a raven first touches the limit; `last_line` is shared
    // by all ravens, so the 5 s hold for them together.
    if (!raven.held && (last_line < 0.0f || now - last_line >= 5.0f)) {
      last_line = now;
      ORV_LOG(info, kLog, "ambience: raven held over the ground, {} ({}, {})", g - place.translation.z, place.translation.x,
              place.translation.y);
    }
    place.translation.z = g;
  }
  raven.held = below;
}

// A negative `at` means that nothing was written yet, so the first line does not wait.
struct HeldLine {
  float at = -1.0f;
};

float flat_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a - b)); }

}  // namespace

// First matches ravens to owners, then turns this frame's attacks into raven states, then advances
// each raven by its state. Effects and sounds are collected on the way and written at the end.
void fly_ravens(engine::World& world) {
  auto& rng = world.local<Rng>();
  seed_if_unset(rng, 0x5EED0D17u);
  float& held_line = world.local<HeldLine>().at;
  const auto* time = world.get_resource<engine::Time>();
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!time || !map) return;
  const float dt = time->delta_secs;
  // The frame's length in ticks of 1/25 s; the speeds, turn rates and frame counters below are all
  // per tick.
  const float s = dt * 25.0f;
  const std::vector<Owner> owners = raven_owners(world, map->terrain.attributes);
  const auto owner_of = [&](engine::Entity e) -> const Owner* {
    for (const Owner& o : owners)
      if (o.entity == e) return &o;
    return nullptr;
  };

  // Ravens whose owner is gone leave; owners without one get one.
  auto cmd = world.commands();
  std::vector<engine::Entity> with_raven;
  for (auto [e, raven] : world.query<const Raven>()) {
    if (!owner_of(raven.owner)) cmd.entity(e).despawn();
    else with_raven.push_back(raven.owner);
  }
  std::vector<const Owner*> missing;
  for (const Owner& o : owners)
    if (std::ranges::find(with_raven, o.entity) == with_raven.end()) missing.push_back(&o);
  // The asset context is asked for only when an owner lacks a raven. Without it or the model no
  // raven is made, and the owner counts as missing again next time.
  std::optional<assets::AssetContext> ctx =
      missing.empty() ? std::nullopt : assets::asset_context(world, "ambience::fly_ravens");
  for (const Owner* op : missing) {
    if (!ctx) break;
    const Owner& o = *op;
    const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, kRavenModel);
    if (!model) break;
    engine::Transform place = engine::Transform::from_translation(o.transform.translation + glm::vec3(0, 0, 300));
    place.scale = glm::vec3(0.7f);
    Raven raven;
    raven.owner = o.entity;
    auto e = cmd.spawn(place, engine::Visibility::Inherited, raven);
    if (const auto root = map_root(world, *map)) e.insert(engine::ChildOf{*root});
    e.insert(one_part_model(*ctx, cmd, e.id(), model, kRavenModel, 10.0f));
  }

  // Attacks.
  std::vector<pet::RavenAttack> attacks;
  for (const pet::RavenAttack& a : world.read<pet::RavenAttack>()) attacks.push_back(a);
  std::vector<std::pair<std::string, glm::vec3>> sounds;
  for (const pet::RavenAttack& a : attacks) {
    const auto owner = actor_entity_by_index(world, a.owner);
    const auto target = actor_entity_by_index(world, a.target);
    // An attack is dropped, not kept for later, when either side cannot be resolved or the target
    // has no position.
    if (!owner || !target || !entity_position(world, *target)) continue;
    const auto* buffs = world.get_resource<effects::Buffs>();
    if (buffs && buffs->has(a.owner, 61)) continue;
    for (auto [e, raven, place] : world.query<Raven, const engine::Transform>()) {
      // A perched raven ignores attacks; one already diving or bursting is restarted on the new
      // target.
      if (raven.owner != *owner || raven.perched) continue;
      if (a.range) {
        sounds.emplace_back("Sound/DSpirit_Missile.wav", place.translation);
        raven.state = Raven::State::Burst;
        // Counter at 0, and a starting bone of 0 or 1 that stays the same for all afterimages of
        // this burst.
        raven.burst = {0.0f, static_cast<std::uint32_t>(2.0f * rng.next())};
      } else {
        sounds.emplace_back("Sound/DSpirit_Rush.wav", place.translation);
        raven.state = Raven::State::Dive;
        // Speed 20 to 29 units per tick, acceleration 0.5, and a frame counter at exactly 0, which
        // `passed` needs to report frame 0.
        raven.dive = {9.0f * rng.next() + 20.0f, 0.5f, 0.0f};
      }
      raven.target = *target;
      ORV_LOG(info, kLog, "ambience: raven of {} {} {} from ({:.0f}, {:.0f}, {:.0f})", a.owner,
              a.range ? "casts its burst at" : "dives at", a.target, place.translation.x, place.translation.y,
              place.translation.z);
      break;
    }
  }

  // True on the one frame in which the clock crosses a multiple of 5 s: 4.99 to 5.01 changes the
  // floor from 0 to 1.
  const bool log_height = std::floor(time->elapsed_secs / 5.0f) != std::floor((time->elapsed_secs - dt) / 5.0f);
  const auto* pets = world.get_resource<pet::Pets>();
  std::vector<RavenFx> fx;
  std::vector<std::pair<engine::Entity, engine::Entity>> order;
  for (auto [e, raven] : world.query<const Raven>()) order.emplace_back(e, raven.owner);
  for (const auto& [e, owner_entity] : order) {
    const Owner* owner = owner_of(owner_entity);
    Raven* rp = world.get_mut<Raven>(e);
    engine::Transform* pp = world.get_mut<engine::Transform>(e);
    assets::Animated* model = world.get_mut<assets::Animated>(e);
    // Also passes over the ravens whose owner is gone, which were given to despawn above but may
    // still be listed.
    if (!owner || !rp || !pp || !model) continue;
    Raven& raven = *rp;
    engine::Transform& place = *pp;
    const glm::vec3 o = owner->transform.translation;

    if (raven.state != Raven::State::Follow) {
      const std::optional<glm::vec3> target = entity_position(world, raven.target);
      // Dive and Burst read `*target` below, so they must end here when it is lost. PullOut goes
      // on, as it can measure from the owner instead.
      if (!target && raven.state != Raven::State::PullOut) raven.state = Raven::State::Follow;
      // Taken before any steering, so a dive moves along last frame's direction and turns
      // afterwards.
      const glm::vec3 forward_unit = yaw_pitch(raven.yaw, raven.pitch) * glm::vec3(0, -1, 0);
      if (raven.state == Raven::State::Burst) {
        // The raven bursts on the spot: it turns by up to 40 degrees a tick but does not move.
        raven.yaw = turn_degrees(raven.yaw, yaw_toward(place.translation, *target), 40.0f * s);
        place.rotation = yaw_pitch(raven.yaw, raven.pitch);
        const float before = raven.burst.frames;
        raven.burst.frames += s;
        passed(before, raven.burst.frames, [&](int k) {
          // Frames 0 to 14 leave one afterimage each; at 15 frames, 0.6 s, the spirits are
          // released.
          if (k <= 14)
            fx.push_back({RavenAfterimage{glm::vec3(raven.pitch, 0.0f, raven.yaw), afterimage_points(*model, place, raven.burst.first_bone)}});
        });
        if (raven.burst.frames >= 15.0f) {
          RavenBurst burst{raven.yaw, raven.target, spirit_points(*model, place)};
          ORV_LOG(info, kLog, "ambience: raven bursts on its target, {} spirits", burst.points.size());
          fx.push_back({std::move(burst)});
          raven.state = Raven::State::Follow;
        }
      } else if (raven.state == Raven::State::Dive) {
        RavenDiving& dive = raven.dive;
        place.translation += forward_unit * dive.speed * s;
        const glm::vec3 aim = *target + glm::vec3(0, 0, 50);
        const glm::vec3 to = aim - place.translation;
        raven.yaw = turn_degrees(raven.yaw, yaw_toward(place.translation, aim), dive.speed * s);
        // Positive pitch noses down, hence the minus: an aim 100 lower and 100 away gives
        // atan2(100, 100) = 45 degrees.
        const float want_pitch = glm::degrees(std::atan2(-to.z, glm::length(glm::vec2(to))));
        // The speed also serves as the turn limit in degrees per tick, so a faster dive steers
        // more sharply.
        raven.pitch = turn_degrees(raven.pitch, want_pitch, dive.speed * s);
        place.rotation = yaw_pitch(raven.yaw, raven.pitch);
        const glm::vec3 angles(raven.pitch, 0.0f, raven.yaw);
        passed(dive.frames, dive.frames + s, [&](int k) {
          if (k <= 2) fx.push_back({RavenDive{k == 0, place.translation, angles}});
          else if ((k % 2 == 1 || k >= 15) && place.translation.z - o.z > 100.0f)
            fx.push_back({RavenWingSpark{wing_point(*model, place), angles}});
        });
        const float left = glm::length(aim - place.translation);
        // The frame limit ends a dive that never gets within 20 of its aim. Either way the nose
        // goes up 45 degrees and the speed carries over.
        if (left <= 20.0f || dive.frames > 20.0f) {
          ORV_LOG(info, kLog, "ambience: raven pulls out after {} frames, {:.0f} from its target", dive.frames, left);
          raven.pitch = -45.0f;
          raven.state = Raven::State::PullOut;
          raven.pull_out.speed = dive.speed;
        } else {
          dive.speed += dive.acceleration * s;
          dive.acceleration += 0.2f * s;
          dive.frames += s;
        }
      } else if (raven.state == Raven::State::PullOut) {
        place.rotation = yaw_pitch(raven.yaw, raven.pitch);
        place.translation += (place.rotation * glm::vec3(0, -1, 0)) * raven.pull_out.speed * s;
        // In pet mode 3 the distance is measured from the target while it exists, otherwise from
        // the owner.
        const glm::vec3 from = (pets && pets->mode == 3 && target) ? *target : o;
        if (flat_distance(place.translation, from) >= 250.0f) raven.state = Raven::State::Follow;
        else raven.pull_out.speed -= s;
      }
      // Whatever the state, a raven over 640 away or more than 200 below its owner gives up the
      // attack.
      if (flat_distance(place.translation, o) > 640.0f || place.translation.z < o.z - 200.0f) raven.state = Raven::State::Follow;
      play(*model, raven.state == Raven::State::Burst ? 0 : 3, 10.0f);
      hold_over_ground(raven, place, *map, time->elapsed_secs, held_line);
      // A raven that has just returned to Follow takes its follow step in this same frame.
      if (raven.state != Raven::State::Follow) continue;
    }

    // Follow.
    if (owner->safe) {
      // Perching sets the place outright and skips flight, ground limit and random draws.
      place.translation = owner->perch;
      place.rotation = owner->transform.rotation * glm::angleAxis(glm::radians(-120.0f), glm::vec3(0, 0, 1));
      raven.perched = true;
      play(*model, 2, 10.0f);
      continue;
    }
    if (raven.perched) {
      raven.perched = false;
      raven.velocity = glm::vec3(0.0f);
    }
    if (log_height)
      ORV_LOG(info, kLog, "ambience: raven flies {:.0f} over its owner, {:.0f} over the ground", place.translation.z - o.z,
              place.translation.z - ground_at(*map, place.translation.x, place.translation.y));
    const float d = flat_distance(place.translation, o);
    if (d >= 150.0f) raven.yaw = turn_degrees(raven.yaw, yaw_toward(place.translation, o), (14.0f * rng.next() + 5.0f) * s);
    // The wanted height is 100 deep: 250 to 350 over the owner, or 350 to 450 when riding. Below
    // it the nose goes up to -15 degrees, above it down to 15, and the shorter period brings new
    // velocities sooner.
    const float band = o.z + (owner->riding ? 350.0f : 250.0f);
    float period = 28.0f;
    if (place.translation.z < band) {
      raven.pitch = std::max(-15.0f, raven.pitch - 2.0f * s);
      period = 10.0f;
    } else if (place.translation.z > band + 100.0f) {
      raven.pitch = std::min(15.0f, raven.pitch + 2.0f * s);
      period = 20.0f;
    }
    // Gives a new velocity once in `period` ticks on average: 28 ticks are 1.12 s, 10 are 0.4 s.
    if (rng.next() < s / period) {
      float cruise = 0.0f;
      if (d >= 150.0f) {
        cruise = 63.0f * rng.next() + 128.0f;
      } else {
        cruise = 7.0f * rng.next() + 32.0f;
        raven.yaw += 59.0f * rng.next();
      }
      // Negative y is forward. Each renewal averages the old speed with a tenth of the cruise, so
      // a steady cruise of 160 from rest gives -8, -12, -14 and nears -16.
      raven.velocity = glm::vec3(0.0f, -0.5f * (0.1f * cruise + std::abs(raven.velocity.y)), 6.3f * rng.next() - 3.2f);
    }
    // Uses the distance from before this frame's move; a raven left behind is set 250 above its
    // owner.
    if (d > 640.0f || place.translation.z < o.z - 200.0f) place.translation = glm::vec3(o.x, o.y, o.z + 250.0f);
    place.rotation = yaw_pitch(raven.yaw, raven.pitch);
    place.translation += place.rotation * raven.velocity * s;
    // Near the owner the cruise is below 39, which settles under 3.9, so action 1 belongs to
    // flight from farther off.
    play(*model, raven.velocity.y < -12.0f ? 1 : 0, 10.0f);
    hold_over_ground(raven, place, *map, time->elapsed_secs, held_line);
  }
  for (RavenFx& f : fx) world.write(std::move(f));
  for (auto& [path, at] : sounds) world.write(audio::SfxAt{std::move(path), at});
}

}  // namespace orv::ambience
