/*
 * Two pairs of systems turn markers into short-lived camera-facing quads. A spawner gathers its
 * markers, builds the shared materials and quad on first need, then adds quads near the hero for
 * the whole ticks its clock says are due. The animator works in fractional ticks: it ages a quad,
 * despawns it when its life is spent, and otherwise moves it and swaps in another prepared
 * material. The resources Look and Bubbles join the two halves, so a spawner has to prepare them
 * before it can add a quad.
 */
#include "fire/puffs_and_bubbles.hpp"

#include "assets/shading/effect_textures.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fire/fire_parts.hpp"
#include "fire/fire_shared.hpp"
#include "orv/models/look_spec.hpp"
#include "paths/folders.hpp"
#include "world/objects/fire_markers.hpp"

#include <cmath>
#include <vector>

namespace orv::fire {
namespace {

constexpr const char* kFireLog = "orv_client::fire";
constexpr std::uint32_t kPuffSeed = 0x5EED5A0E;
constexpr std::uint32_t kBubbleSeed = 0x00B0BB1E;
constexpr std::uint32_t kWobbleSeed = 0x0BAD5EED;
constexpr const char* kSmoke = "Effect/smoke01.OZJ";
constexpr const char* kDrop = "Object8/drop01.OZJ";

struct PuffSpawner {
  TickClock clock;
  Rng rng;
  AnchorKeep anchor;
};
struct BubbleSpawner {
  TickClock clock;
  Rng rng;
  AnchorKeep anchor;
  // The number of springs near the hero at the last count, kept so that the log line appears when
  // it changes and not on each frame.
  std::size_t near = 0;
};
struct BubbleWobble {
  Rng rng;
};

struct PuffSpot {
  glm::vec3 at;
  glm::vec3 spread;
  bool dark;
  engine::Entity root;
};

// Fills the two shade ladders that animate_puffs indexes by remaining life. With all images
// loaded, light shades run from 0.0 to 2.0 in 21 steps and dark ones from 0.0 to 1.0 in 11, so
// back() is the strongest, the one a new puff starts with. While the light ladder stays empty
// spawn_puffs calls this again; the checks on dark_puffs and quad keep those from being made
// twice.
void prepare_puffs(assets::AssetContext& ctx, Look& look, Rng& rng) {
  Shades light;
  for (int i = 0; i <= 20; ++i) {
    const float g = static_cast<float>(i) / 10.0f;
    if (auto m = assets::load_effect_image(ctx, kSmoke, Rgb{g, g, g})) light.push_back(*m);
  }
  look.light_puffs = std::move(light);
  if (look.dark_puffs.empty()) {
    const auto inverted = assets::load_texture_variant_inv(ctx, paths::data_dir() / kSmoke);
    for (int i = 0; i <= 10; ++i) {
      engine::StandardMaterial m =
          assets::unlit_material(inverted ? std::optional(inverted->image) : std::nullopt, engine::AlphaMode::Multiply);
      m.base_color = engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, static_cast<float>(i) / 10.0f);
      look.dark_puffs.push_back(ctx.materials.add(std::move(m)));
    }
  }
  if (!look.quad) look.quad = make_unit_quad(ctx);
  rng.x = kPuffSeed;
}

}  // namespace

void spawn_puffs(engine::World& world) {
  std::vector<PuffSpot> spots;
  for (auto [e, puffer, parent, place] : world.query<const Puffer, const engine::ChildOf, const engine::Transform>()) {
    spots.push_back({place.translation, puffer.size, puffer.flag, parent.parent});
  }
  if (spots.empty() || !world.has_resource<Look>()) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "spawn_puffs");
  if (!ctx) return;
  Look& look = world.resource_mut<Look>();
  PuffSpawner& state = world.local<PuffSpawner>();
  if (look.light_puffs.empty()) prepare_puffs(*ctx, look, state.rng);
  const float ms = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs * 1000.0f : 0.0f;
  const std::optional<glm::vec3> hero = hero_position(world);
  engine::Commands commands = world.commands();
  const std::uint32_t ticks = state.clock.due(frame_seconds(world));
  for (std::uint32_t n = 0; n < ticks; ++n) {
    for (const PuffSpot& spot : spots) {
      if (!near_hero(hero, spot.at)) continue;
      Rng& r = state.rng;
      if (r.unit() < 0.5f) continue;
      // Named draws settle the order in which the generator is used; as arguments of the vec3
      // constructor they could be evaluated in any order. The first three map to -1..1 and are
      // scaled by the spread: a draw of 0.75 with a spread of 40 moves the puff by 20.
      const float u1 = r.unit(), u2 = r.unit(), u3 = r.unit(), u4 = r.unit();
      const glm::vec3 at = spot.at + glm::vec3(2.0f * u1 - 1.0f, 2.0f * u2 - 1.0f, 2.0f * u3 - 1.0f) * spot.spread;
      Puff puff;
      puff.dark = spot.dark;
      std::optional<Material> material;
      if (spot.dark) {
        const float u5 = r.unit(), u6 = r.unit();
        puff.life = 50.0f;
        puff.size = 0.64f + 0.63f * u4;
        puff.rise = 6.0f + 3.1f * u5;
        puff.angle = 360.0f * u6;
        if (!look.dark_puffs.empty()) material = look.dark_puffs.back();
      } else {
        puff.life = 16.0f;
        puff.size = 0.48f + 0.32f * u4;
        // Light puffs take their angle in degrees from the elapsed time, not from a draw, so those
        // of one frame share it: 1000 ms gives 280.
        puff.angle = std::fmod(ms, 360.0f);
        if (!look.light_puffs.empty()) material = look.light_puffs.back();
      }
      if (!material) continue;
      const engine::Entity anchor = state.anchor.resolve(commands, spot.root);
      commands.spawn(engine::Mesh3d{*look.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{*material},
                     engine::Transform::from_translation(at), puff, engine::ChildOf{anchor});
    }
  }
}

void animate_puffs(engine::World& world) {
  const std::optional<glm::quat> turn = billboard_turn(world);
  if (!turn || !world.has_resource<Look>()) return;
  const Look& look = world.resource<Look>();
  const float f = frame_seconds(world) * kTicksPerSecond;
  engine::Commands commands = world.commands();
  for (auto [e, puff, place, material] :
       world.query<Puff, engine::Transform, engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    puff.life -= f;
    if (puff.life <= 0.0f) {
      commands.entity(e).despawn();
      continue;
    }
    int shade = 0;
    const Shades* shades = nullptr;
    if (puff.dark) {
      // Over its 50 ticks a dark puff loses 5 of rise and 0.5 of size: one that starts at rise 6.0
      // and size 0.64 ends near 1.0 and 0.14, so it slows but still climbs. The sideways drift
      // follows the rise and slows with it.
      puff.rise -= 0.1f * f;
      puff.size -= 0.01f * f;
      place.translation.x += -0.2f * puff.rise * f;
      place.translation.z += puff.rise * f;
      shade = round_half_away(puff.life / 50.0f * 10.0f);
      shades = &look.dark_puffs;
    } else {
      // Over 16 ticks a light puff gains 3.2 of rise and 0.8 of size, so a size of 0.48 grows to
      // about 1.28.
      puff.rise += 0.2f * f;
      puff.size += 0.05f * f;
      place.translation.z += puff.rise * f;
      // Life 16 gives shade 20, life 8 gives 10 and life 4 gives 5, so a light puff starts at
      // double brightness and dims to nothing.
      shade = round_half_away(puff.life * 0.125f * 10.0f);
      shades = &look.light_puffs;
    }
    place.scale = glm::vec3(64.0f * std::max(puff.size, 0.0f));
    // The spin is the right-hand factor, so it is applied first, in the quad's own plane; swapped,
    // it would turn the quad about the world's z axis and away from the camera.
    place.rotation = *turn * glm::angleAxis(glm::radians(puff.angle), glm::vec3(0.0f, 0.0f, 1.0f));
    if (shade >= 0 && static_cast<std::size_t>(shade) < shades->size() && material.material != (*shades)[shade]) {
      material.material = (*shades)[shade];
    }
  }
}

void spawn_bubbles(engine::World& world) {
  struct Spring {
    glm::vec3 at;
    engine::Entity root;
  };
  std::vector<Spring> springs;
  for (auto [e, marker, parent, place] : world.query<const Bubbler, const engine::ChildOf, const engine::Transform>()) {
    springs.push_back({place.translation, parent.parent});
  }
  if (springs.empty() || !world.has_resource<Bubbles>()) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "spawn_bubbles");
  if (!ctx) return;
  Bubbles& bubbles = world.resource_mut<Bubbles>();
  BubbleSpawner& state = world.local<BubbleSpawner>();
  if (bubbles.materials.empty()) {
    if (auto t = assets::load_texture(*ctx, paths::data_dir() / kDrop, false)) bubbles.width = static_cast<float>(t->width);
    for (int j = 0; j < 9; ++j) {
      auto m = assets::load_effect_image(*ctx, kDrop, Rgb{1.0f, 1.0f, 1.0f});
      if (!m) return;  // tried again next frame
      if (engine::StandardMaterial* material = ctx->materials.get_mut(*m)) {
        // Cell j sits in column j % 3 and row j / 3 at quarter steps: cell 5 starts at (0.50,
        // 0.25) and, being 0.24 wide, ends at (0.74, 0.49), just short of the next quarter.
        material->uv_transform = engine::UvTransform::from_scale_translation(
            {0.24f, 0.24f}, {static_cast<float>(j % 3) * 0.25f, static_cast<float>(j / 3) * 0.25f});
      }
      bubbles.materials.push_back(*m);
    }
    if (!bubbles.quad) bubbles.quad = make_unit_quad(*ctx);
    state.rng.x = kBubbleSeed;
  }
  const std::optional<glm::vec3> hero = hero_position(world);
  std::size_t near = 0;
  for (const Spring& s : springs) near += near_hero(hero, s.at) ? 1 : 0;
  if (near != state.near) {
    state.near = near;
    ORV_LOG(info, kFireLog, "fire: {} of {} bubble springs near us", near, springs.size());
  }
  const double seconds = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs_f64 : 0.0;
  // The phase comes from the elapsed time and not from a spring, so the springs burst together:
  // second 5 leaves 1 and is quiet, second 7 leaves 3 and bubbles.
  const bool bubbling = std::fmod(seconds, 4.0) >= 2.0;
  engine::Commands commands = world.commands();
  const std::uint32_t ticks = state.clock.due(frame_seconds(world));
  // The clock has been asked even in the quiet half; the ticks it gave are dropped here.
  for (std::uint32_t n = 0; n < ticks && bubbling; ++n) {
    for (const Spring& s : springs) {
      if (!near_hero(hero, s.at)) continue;
      const float life = 30.0f + std::floor(10.0f * state.rng.unit());
      const float size = 0.12f + 0.15f * state.rng.unit();
      const engine::Entity anchor = state.anchor.resolve(commands, s.root);
      engine::Transform place = engine::Transform::from_translation(s.at);
      place.scale = glm::vec3(bubbles.width * size);
      commands.spawn(engine::Mesh3d{*bubbles.quad},
                     engine::MeshMaterial3d<engine::StandardMaterial>{bubbles.materials.front()}, place,
                     Bubble{life, size, 0.0f}, engine::ChildOf{anchor});
    }
  }
}

void animate_bubbles(engine::World& world) {
  const std::optional<glm::quat> turn = billboard_turn(world);
  if (!turn || !world.has_resource<Bubbles>()) return;
  const Bubbles& bubbles = world.resource<Bubbles>();
  Rng& wobble = world.local<BubbleWobble>().rng;
  const float f = frame_seconds(world) * kTicksPerSecond;
  engine::Commands commands = world.commands();
  for (auto [e, bubble, place, material] :
       world.query<Bubble, engine::Transform, engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    bubble.life -= f;
    if (bubble.life <= 0.0f) {
      commands.entity(e).despawn();
      continue;
    }
    // A zero state counts as not yet seeded, so the seed is set when the first live bubble is
    // reached.
    if (wobble.x == 0) wobble.x = kWobbleSeed;
    // With size 0.2 and one whole tick k is 0.5: the sideways steps fall within -5..5 and the
    // climb within 5..15, so a bubble sways but does not sink, and large ones move faster.
    const float k = 2.5f * bubble.size * f;
    const float u1 = wobble.unit(), u2 = wobble.unit(), u3 = wobble.unit();
    place.translation += glm::vec3((20.0f * u1 - 10.0f) * k, (20.0f * u2 - 10.0f) * k, (20.0f * u3 + 10.0f) * k);
    bubble.frame += f;
    // One cell a tick, wrapping round: frame 10.4 floors to 10 and shows cell 1.
    const auto cell = static_cast<std::size_t>(std::floor(bubble.frame)) % 9;
    if (cell < bubbles.materials.size() && material.material != bubbles.materials[cell]) {
      material.material = bubbles.materials[cell];
    }
    place.rotation = *turn;
  }
}

}  // namespace orv::fire
