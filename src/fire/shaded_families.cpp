/*
 * Runs two families of short-lived quads, blazes and sparks, over common machinery. A spawner
 * gathers its markers and calls shade_frame, which prepares the family's ShadeSet when needed and
 * hands back the set, the spawner's state, the hero's place and the ticks due; without that result
 * nothing is spawned. The animators age the quads in fractional ticks, move and scale them, and
 * choose one of the set's shades through switch_shade. Blazes take their shade from remaining
 * life, sparks from remaining size.
 */
#include "fire/shaded_families.hpp"

#include "assets/shading/effect_textures.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fire/fire_parts.hpp"
#include "fire/fire_shared.hpp"
#include "orv/models/look_spec.hpp"
#include "paths/folders.hpp"
#include "world/objects/fire_markers.hpp"

#include <cmath>
#include <string_view>
#include <vector>

namespace orv::fire {
namespace {

constexpr std::uint32_t kBlazeSeed = 0x7E1F0E00;
constexpr std::uint32_t kSparkSeed = 0x5BA2C1E5;
constexpr std::uint32_t kJitterSeed = 0x1D2E3F40;
constexpr const char* kSparkTexture = "Effect/flare01.OZJ";

struct ShadeSpawner {
  TickClock clock;
  Rng rng;
  AnchorKeep anchor;
};
// Empty types that differ in name alone: world.local is told the state by its type, so blazes and
// sparks get separate clocks, generators and anchors.
struct BlazeSpawner : ShadeSpawner {};
struct SparkSpawner : ShadeSpawner {};
struct SparkJitter {
  Rng rng;
};

struct Spot {
  glm::vec3 at;
  engine::Entity root;
  float chance = 1.0f;
  float size = 1.0f;
};

float texture_width(assets::AssetContext& ctx, const char* path) {
  if (auto t = assets::load_texture(ctx, paths::data_dir() / path, false)) return static_cast<float>(t->width);
  return 64.0f;
}

// The eleven greys 0.0, 0.1 ... 1.0 of the family's texture: the sparks' are the shared flares.
Shades grey_shades(assets::AssetContext& ctx, const char* texture) {
  if (std::string_view(texture) == kSparkTexture) return assets::flare_shade_materials(ctx, 0, 10);
  return assets::effect_shade_materials(ctx, texture, 0, 10);
}

// A shade set built once it can be (a missing texture is tried again next frame).
bool prepare(assets::AssetContext& ctx, ShadeSet& set, Rng& rng, std::uint32_t seed, const char* texture) {
  // The quad is made below before true is first returned, which is what lets the spawners
  // dereference it and take back(). While the materials are missing, width and seed are set anew
  // on each try.
  if (!set.materials.empty()) return true;
  set.width = texture_width(ctx, texture);
  set.materials = grey_shades(ctx, texture);
  if (!set.quad) set.quad = make_unit_quad(ctx);
  rng.x = seed;
  return !set.materials.empty();
}

// A shade family's frame: its prepared set, its spawner's state, the hero and the ticks due;
// nothing while the set cannot be prepared.
template <class Set, class State>
struct ShadeFrame {
  Set& set;
  State& state;
  std::optional<glm::vec3> hero;
  std::uint32_t ticks = 0;
};

template <class Set, class State>
std::optional<ShadeFrame<Set, State>> shade_frame(engine::World& world, const char* system, std::uint32_t seed,
                                                  const char* texture) {
  if (!world.has_resource<Set>()) return std::nullopt;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, system);
  if (!ctx) return std::nullopt;
  Set& set = world.resource_mut<Set>();
  State& state = world.local<State>();
  if (!prepare(*ctx, set, state.rng, seed, texture)) return std::nullopt;
  // The clock is asked last, so a frame in which the set cannot be prepared is not counted towards
  // the ticks.
  return ShadeFrame<Set, State>{set, state, hero_position(world), state.clock.due(frame_seconds(world))};
}

// An index off either end keeps the present shade, so a set with fewer than eleven shades is not
// read out of range.
void switch_shade(const Shades& shades, int shade, engine::MeshMaterial3d<engine::StandardMaterial>& material) {
  if (shade < 0 || static_cast<std::size_t>(shade) >= shades.size()) return;
  if (material.material != shades[shade]) material.material = shades[shade];
}

}  // namespace

void spawn_blazes(engine::World& world) {
  std::vector<Spot> spots;
  for (auto [e, pyre, parent, place] : world.query<const Pyre, const engine::ChildOf, const engine::Transform>()) {
    spots.push_back({place.translation, parent.parent, pyre.strength, pyre.scale});
  }
  if (spots.empty()) return;
  auto frame = shade_frame<Pyres, BlazeSpawner>(world, "spawn_blazes", kBlazeSeed, "Effect/fantaF.OZJ");
  if (!frame) return;
  auto& [pyres, state, hero, ticks] = *frame;
  engine::Commands commands = world.commands();
  for (std::uint32_t n = 0; n < ticks; ++n) {
    for (const Spot& spot : spots) {
      if (!near_hero(hero, spot.at)) continue;
      // Strength is the chance per tick that a pyre adds a blaze: 0.25 lets through draws below
      // 0.25. Written as a negation, the test also skips a strength that is not a number.
      if (!(state.rng.unit() < spot.chance)) continue;
      const float u1 = state.rng.unit();
      const float u2 = state.rng.unit();
      // The floor makes the drift one of ten steps from -2.0 to 1.6, along x alone: a draw of 0.73
      // gives 7 - 5 = 2 and so 0.8. Rise likewise falls on 1.0 to 2.8 in steps of 0.2.
      const glm::vec2 drift{(std::floor(10.0f * u1) - 5.0f) * 0.4f, 0.0f};
      const float rise = (std::floor(10.0f * u2) + 5.0f) * 0.2f;
      const engine::Entity anchor = state.anchor.resolve(commands, spot.root);
      commands.spawn(engine::Mesh3d{*pyres.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{pyres.materials.back()},
                     engine::Transform::from_translation(spot.at), Blaze{24.0f, spot.size, drift, rise},
                     engine::ChildOf{anchor});
    }
  }
}

void animate_blazes(engine::World& world) {
  const std::optional<glm::quat> turn = billboard_turn(world);
  if (!turn || !world.has_resource<Pyres>()) return;
  const Pyres& pyres = world.resource<Pyres>();
  const float f = frame_seconds(world) * kTicksPerSecond;
  engine::Commands commands = world.commands();
  for (auto [e, blaze, place, material] :
       world.query<Blaze, engine::Transform, engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    blaze.life -= f;
    // Shrinking takes 0.48 over the 24 ticks, so a blaze of size 1.0 ends near 0.52; the floor at
    // zero keeps a small one from getting a negative scale while its life runs on.
    blaze.size = std::max(blaze.size - 0.02f * f, 0.0f);
    if (blaze.life <= 0.0f) {
      commands.entity(e).despawn();
      continue;
    }
    place.translation += glm::vec3(blaze.drift.x * f, blaze.drift.y * f, (blaze.rise + 1.0f) * f);
    // A power, not a product with f, so the decay does not depend on the frame rate: two half
    // ticks multiply to the same 0.95 as one whole tick. Over 24 ticks about 0.29 of the drift is
    // left.
    blaze.drift *= std::pow(0.95f, f);
    place.rotation = *turn;
    place.scale = glm::vec3(pyres.width * blaze.size);
    // Life is divided by 25 though a blaze starts at 24: 24 gives 9.6 and rounds to shade 10, full
    // brightness, and 12 gives 4.8, shade 5.
    switch_shade(pyres.materials, round_half_away(blaze.life / 25.0f * 10.0f), material);
  }
}

void spawn_sparks(engine::World& world) {
  std::vector<Spot> spots;
  for (auto [e, marker, parent, place] : world.query<const Sparkler, const engine::ChildOf, const engine::Transform>()) {
    spots.push_back({place.translation, parent.parent});
  }
  if (spots.empty()) return;
  auto frame = shade_frame<Sparks, SparkSpawner>(world, "spawn_sparks", kSparkSeed, kSparkTexture);
  if (!frame) return;
  auto& [sparks, state, hero, ticks] = *frame;
  engine::Commands commands = world.commands();
  for (std::uint32_t n = 0; n < ticks; ++n) {
    for (const Spot& spot : spots) {
      if (!near_hero(hero, spot.at)) continue;
      const float life = 10.0f + std::floor(10.0f * state.rng.unit());
      const float size = 0.5f + 0.5f * state.rng.unit();
      const engine::Entity anchor = state.anchor.resolve(commands, spot.root);
      commands.spawn(engine::Mesh3d{*sparks.quad},
                     engine::MeshMaterial3d<engine::StandardMaterial>{sparks.materials.back()},
                     engine::Transform::from_translation(spot.at), Spark{life, size}, engine::ChildOf{anchor});
    }
  }
}

void animate_sparks(engine::World& world) {
  const std::optional<glm::quat> turn = billboard_turn(world);
  if (!turn || !world.has_resource<Sparks>()) return;
  const Sparks& sparks = world.resource<Sparks>();
  Rng& jitter = world.local<SparkJitter>().rng;
  const float f = frame_seconds(world) * kTicksPerSecond;
  engine::Commands commands = world.commands();
  for (auto [e, spark, place, material] :
       world.query<Spark, engine::Transform, engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    spark.life -= f;
    spark.size -= 0.05f * f;
    // Whichever runs out first ends the spark: at 0.05 a tick, size 0.6 is gone after 12 ticks
    // even if its life was 19, while size 1.0 with life 10 ends by life.
    if (spark.size <= 0.0f || spark.life <= 0.0f) {
      commands.entity(e).despawn();
      continue;
    }
    if (jitter.x == 0) jitter.x = kJitterSeed;
    const float u1 = jitter.unit();
    const float u2 = jitter.unit();
    place.translation += glm::vec3((u1 - 0.5f) * 0.4f * f, (u2 - 0.5f) * 0.4f * f, 2.5f * f);
    place.rotation = *turn;
    place.scale = glm::vec3(sparks.width * spark.size);
    // Brightness follows size and not life: a spark born at 0.5 is spawned with the brightest
    // shade and drops to about shade 5 when it is first animated.
    switch_shade(sparks.materials, round_half_away(std::min(spark.size, 1.0f) * 10.0f), material);
  }
}

}  // namespace orv::fire
