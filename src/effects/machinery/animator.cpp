/*
 * Runs the effects through the ticks that the clock says are due. Each tick lists the Fx entities
 * anew, does the bookkeeping for each one, calls the step looked up by its kind tag, then places
 * the visual and removes what has ended. A pass carries the tick's findings into the step and
 * brings its end and hold decisions back. The set of ended effects lives across all ticks of one
 * call, because despawns go through commands. Queued explosion points are turned into sounds last,
 * and also when no tick is due.
 */
#include "effects/machinery/animator.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "audio_core/sfx.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/map_grid.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orv::effects {
namespace {

constexpr std::uint8_t kState57 = 57;
constexpr float kNear = 100.0f;

// Kinds whose end the step decides alone (the frame does not preset it from the life).
bool decides_own_end(std::uint8_t kind) { return kind == 14 || kind == 23 || kind == 30 || kind == 42 || kind == 85; }

// World units to tiles, 100 to a tile: 1250 gives 12.5. NaN and negatives become 0, and the cap at
// 254 leaves room for the neighbour at index + 1 that pass_for reads.
float tile_of(float coordinate) {
  const float t = coordinate / 100.0f;
  if (std::isnan(t) || t < 0.0f) return 0.0f;
  return std::min(t, 254.0f);
}

// Turns of the visual that some kinds add after it is placed.
void turn_visual(engine::Transform& tf, const Fx& fx) {
  switch (fx.part.tag()) {
    case 2:
    // About -31.5 degrees around x, multiplied on the right and so applied in the visual's own
    // axes. It builds on whatever rotation the visual holds at that moment.
    case 4: tf.rotation = tf.rotation * glm::quat(0.96242517f, -0.27154693f, 0.0f, 0.0f); break;
    // -30 degrees around z, multiplied on the left and so applied around the outer z axis, after
    // the visual's own rotation.
    case 82: tf.rotation = glm::quat(0.96592583f, 0.0f, 0.0f, -0.25881904f) * tf.rotation; break;
    case 75: {
      // The rotation is rebuilt from the stored base instead of the visual's current one, so the
      // angle in the part is absolute and does not pile up from tick to tick.
      const float a = glm::radians(fx.part.f32(4));
      const glm::quat base(fx.part.f32(28), fx.part.f32(16), fx.part.f32(20), fx.part.f32(24));  // stored x, y, z, w
      tf.rotation = glm::angleAxis(a, glm::vec3(0.0f, 0.0f, 1.0f)) * base;
      break;
    }
    default: break;
  }
}

// The explosion points queued since the last run become sounds, in their order.
void drain_blast_points(engine::World& world) {
  // Swapping in an empty list means each queued point sounds once, even though this runs on frames
  // without a tick too.
  std::vector<glm::vec3> blasts = std::exchange(world.resource_mut<Scene>().blast_points, {});
  for (const glm::vec3& at : blasts) world.write(audio::SfxAt{"Sound/eExplosion.wav", at});
}

}  // namespace

// Kinds 2, 4, 75 and 82 have to stay out of this list: turn_visual runs only for kinds that the
// animator places, so listing them would drop their turns.
bool places_own_visual(std::uint8_t kind) {
  static constexpr std::array<std::uint8_t, 31> kOwn{3,  5,  6,  7,  8,  11, 22, 26, 27, 28, 33, 36, 41, 43, 44, 53,
                                                     54, 60, 61, 62, 63, 65, 66, 67, 69, 71, 73, 74, 76, 78, 85};
  return std::ranges::find(kOwn, kind) != kOwn.end();
}

std::unordered_set<engine::Entity> entities_with_state_57(const Buffs& buffs, const actors::Actors* actors,
                                                          std::optional<engine::Entity> hero) {
  std::unordered_set<engine::Entity> out;
  for (const auto& [index, bytes] : buffs.by_index) {
    if (std::ranges::find(bytes, kState57) == bytes.end()) continue;
    if (index == kHeroNumber) {
      if (hero) out.insert(*hero);
    } else if (actors && index <= 0xFFFFu) {
      if (const auto e = actors->find(static_cast<std::uint16_t>(index))) out.insert(*e);
    }
  }
  return out;
}

FxPass pass_for(glm::vec3 pos, const world::TerrainMap* map) {
  FxPass pass;
  pass.tile_x = tile_of(pos.x);
  pass.tile_y = tile_of(pos.y);
  const auto ix = static_cast<std::size_t>(pass.tile_x);
  const auto iy = static_cast<std::size_t>(pass.tile_y);
  // Without a map, or with a height list too short for the full grid, the corners keep their
  // defaults and nothing is read out of range.
  if (map && map->terrain.heights.size() >= kMapGrid * kMapGrid) {
    const auto& h = map->terrain.heights;
    // Heights run along x first, so a step in y is kMapGrid entries. The corner order is (x, y),
    // (x + 1, y), (x, y + 1), (x + 1, y + 1).
    pass.corners = {h[ix + kMapGrid * iy], h[ix + 1 + kMapGrid * iy], h[ix + kMapGrid * (iy + 1)], h[ix + 1 + kMapGrid * (iy + 1)]};
  }
  return pass;
}

FxPass begin_effect_tick(const engine::World& world, Fx& fx, const world::TerrainMap* map) {
  fx.age += 1;
  fx.life -= 1;
  // One draw per effect and tick, taken whether or not the step uses it, so this part of the
  // random sequence does not depend on the kind.
  const std::uint32_t draw = fx_rand_next();
  FxPass pass = pass_for(fx.pos, map);
  pass.life = fx.life;
  pass.draw = draw;
  if (fx.owner) {
    if (const engine::Transform* owner = world.get<engine::Transform>(*fx.owner)) {
      pass.owner_found = true;
      pass.owner_pos = owner->translation;
      const float dx = owner->translation.x - fx.pos.x;
      const float dy = owner->translation.y - fx.pos.y;
      // Only the ground distance counts; an owner far above the effect is still near. An owner
      // without a Transform leaves owner_found and the values around it at their defaults.
      pass.owner_near = std::sqrt(dx * dx + dy * dy) < kNear;
    }
  }
  // Life was lowered above, so an effect entering with life 1 gets its last step in this tick with
  // end already set. The step can still change the flag.
  pass.end = decides_own_end(fx.part.tag()) ? false : pass.life <= 0;
  return pass;
}

void run_effect_tick(FxFrame& frame, const std::vector<engine::Entity>& effects, std::unordered_set<engine::Entity>& gone,
                     StepLookup steps) {
  engine::World& world = frame.ctx.world;
  for (const engine::Entity self : effects) {
    // An effect ended in an earlier tick of this frame can still be listed, since its despawn is
    // only a command; without this check it would be stepped and despawned again.
    if (gone.contains(self)) continue;
    Fx* fx = world.get_mut<Fx>(self);
    if (!fx) continue;
    FxPass pass = begin_effect_tick(world, *fx, frame.ctx.map);
    if (const KindStep step = steps(fx->part.tag())) {
      FxStep state{self, *fx, world.get_mut<Fall>(self), world.get<Trail>(self), pass};
      step(frame, state);
    }
    fx = world.get_mut<Fx>(self);  // the step may have looked at other effects
    // A held pass skips the removal as well as the placing, so an effect whose end flag is set
    // stays for a later tick.
    if (!fx || pass.hold) continue;

    if (fx->second && !places_own_visual(fx->part.tag())) {
      if (engine::Transform* tf = world.get_mut<engine::Transform>(*fx->second)) {
        tf->translation = fx->pos;
        turn_visual(*tf, *fx);
      }
    }
    if (pass.end) {
      // The visual is a separate entity and has to be despawned along with its effect, or it would
      // stay behind.
      if (fx->second) frame.ctx.commands.entity(*fx->second).despawn();
      frame.ctx.commands.entity(self).despawn();
      gone.insert(self);
    }
  }
}

void animate_effects(engine::World& world) { animate_effects_with(world, &kind_step); }

void animate_effects_with(engine::World& world, StepLookup steps) {
  if (!world.has_resource<Scene>() || !world.has_resource<Clock>() || !world.has_resource<Quake>()) return;
  // A copy, so the tick count and the number of ticks due stay fixed for the whole call whatever
  // the steps do.
  const Clock clock = world.resource<Clock>();

  std::optional<engine::Entity> hero;
  if (auto h = world.single<const player::Player>()) hero = std::get<0>(*h);
  static const Buffs kNoBuffs;
  const Buffs* buffs = world.get_resource<Buffs>();
  const std::unordered_set<engine::Entity> buffed_57 =
      entities_with_state_57(buffs ? *buffs : kNoBuffs, world.get_resource<actors::Actors>(), hero);

  if (clock.ticks_due == 0) {
    drain_blast_points(world);
    return;
  }
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "animate_effects");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  FxFrame frame{ctx, world.resource_mut<Quake>(), buffed_57, hero};

  std::unordered_set<engine::Entity> gone;
  for (std::uint32_t i = 1; i <= clock.ticks_due; ++i) {
    // Each tick gets its own number, ending at the clock's count: with tick_count 100 and 3 ticks
    // due, the passes run as 98, 99 and 100.
    ctx.scene.current_tick = clock.tick_count - clock.ticks_due + i;
    // Listed first, then stepped: steps spawn and despawn through commands and look at other
    // entities while they run.
    std::vector<engine::Entity> effects;
    for (auto [e, fx] : world.query<const Fx>()) effects.push_back(e);
    run_effect_tick(frame, effects, gone, steps);
  }

  drain_blast_points(world);
}

}  // namespace orv::effects
