/*
 * Keeps a steady glow and a stream of rising flame quads on each brazier. The spawner collects the
 * braziers, prepares the shared shades once, adds missing glows, then emits one flame per brazier
 * per tick. The animator ages the flames, swaps their prepared shades to fade them and turns every
 * quad by the camera's position. Glow and flames share the Flame component; the texture value
 * kGlowTexture tells them apart.
 */
#include "fire/flames.hpp"

#include "assets/shading/effect_textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fire/fire_parts.hpp"
#include "fire/fire_shared.hpp"
#include "orv/models/look_spec.hpp"
#include "world/objects/fire_markers.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orv::fire {
namespace {

constexpr std::uint32_t kFlameSeed = 0x2545F491;
// The position in this list is the texture index a Flame stores, and flame_sets is filled in the
// same order.
constexpr std::array<const char*, 3> kFlameTextures{"Effect/firehik01.OZJ", "Effect/firehik03.OZJ", "Effect/firehik02.OZJ"};

struct FlameSpawner {
  TickClock clock;
  Rng rng;
};

struct BrazierSpot {
  engine::Entity entity;
  float scale;
  bool lit;  // has its glow (or any child)
};

void prepare(assets::AssetContext& ctx, Look& look, FlameSpawner& state) {
  // Set whether or not the materials load, so preparation runs only once.
  look.flames_ready = true;
  look.quad = make_unit_quad(ctx);
  for (const char* texture : kFlameTextures) look.flame_sets.push_back(assets::effect_shade_materials(ctx, texture, 0, 10));
  state.rng.x = kFlameSeed;
}

// The look-to turn toward `dir` with `up` as the hint (+z of the brazier).
glm::quat facing_turn(glm::vec3 dir) {
  const float len = glm::length(dir);
  // An eye exactly at the quad's position gives no direction, so a fixed one stands in for it.
  dir = len > 0.0f ? dir / len : glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 back = -dir;
  glm::vec3 up{0.0f, 0.0f, 1.0f};
  glm::vec3 right = glm::cross(up, back);
  // Looking straight up or down makes the hint parallel to the view and the cross product zero, so
  // y becomes the hint. For dir (0, 0, 1) the right vector is then (-1, 0, 0).
  if (glm::length(right) < 1e-6f) {
    up = glm::vec3(0.0f, 1.0f, 0.0f);
    right = glm::cross(up, back);
  }
  right = glm::normalize(right);
  // Recomputed so that the three axes are perpendicular, as quat_cast needs a pure rotation.
  up = glm::cross(back, right);
  return glm::quat_cast(glm::mat3(right, up, back));
}

}  // namespace

void spawn_flames(engine::World& world) {
  std::vector<BrazierSpot> spots;
  for (auto [e, brazier, children] : world.query<const Brazier, engine::Maybe<const engine::Children>>()) {
    spots.push_back({e, brazier.scale, children != nullptr && !children->empty()});
  }
  if (spots.empty()) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "spawn_flames");
  if (!ctx || !world.has_resource<Look>()) return;
  Look& look = world.resource_mut<Look>();
  FlameSpawner& state = world.local<FlameSpawner>();
  if (!look.flames_ready) prepare(*ctx, look, state);
  engine::Commands commands = world.commands();

  for (const BrazierSpot& spot : spots) {
    // Any child counts, flames included, so a glow is added only when the brazier is found
    // childless.
    if (spot.lit) continue;
    const auto glow = assets::load_effect_image(*ctx, "Effect/flare01.OZJ", Rgb{1.0f, 0.2f, 0.0f});
    if (!glow) continue;
    // The glow never ages: the animator skips life, size and fade for kGlowTexture, so the scale
    // set here stays, 128 units for a brazier of scale 1.
    commands.spawn(engine::Mesh3d{*look.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{*glow},
                   engine::Transform::from_scale(glm::vec3(128.0f * spot.scale)),
                   Flame{kGlowTexture, INFINITY, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, engine::ChildOf{spot.entity});
  }

  const std::uint32_t ticks = state.clock.due(frame_seconds(world));
  for (std::uint32_t n = 0; n < ticks; ++n) {
    for (const BrazierSpot& spot : spots) {
      Rng& r = state.rng;
      // All six draws are made before the missing-texture check, so each flame uses the same
      // number of draws whether or not it is spawned.
      const float u1 = r.unit(), u2 = r.unit(), u3 = r.unit(), u4 = r.unit();
      const std::size_t texture = static_cast<std::size_t>(3.0f * u1) % 3;
      // Gives 27 to 31 ticks, but a flame is removed earlier, once it has faded out or shrunk
      // away.
      const float life = std::floor(5.0f * u2) + 27.0f;
      const float size = (0.72f + 0.72f * u3) * spot.scale;
      // One of 0.05, 0.06 or 0.07 a tick, not multiplied by the brazier's scale, so flames on
      // larger braziers take longer to shrink away.
      const float shrink = 0.05f + 0.01f * std::floor(3.0f * u4);
      const float rise = 6.4f + 2.4f * r.unit();
      const float angle = 360.0f * r.unit();
      if (texture >= look.flame_sets.size() || look.flame_sets[texture].empty()) continue;
      commands.spawn(engine::Mesh3d{*look.quad},
                     engine::MeshMaterial3d<engine::StandardMaterial>{look.flame_sets[texture][0]}, engine::Transform{},
                     engine::Visibility::Inherited, Flame{texture, life, size, shrink, rise, angle, 0.0f},
                     engine::ChildOf{spot.entity});
    }
  }
}

void animate_flames(engine::World& world) {
  auto camera = world.single<const engine::Camera3d, const engine::GlobalTransform>();
  if (!camera || !world.has_resource<Look>()) return;
  const glm::vec3 eye = std::get<2>(*camera).translation();
  const Look& look = world.resource<Look>();
  const float f = frame_seconds(world) * kTicksPerSecond;
  engine::Commands commands = world.commands();
  for (auto [e, flame, place, material, parent] :
       world.query<Flame, engine::Transform, engine::MeshMaterial3d<engine::StandardMaterial>, const engine::ChildOf>()) {
    // The eye is converted through the parent's matrix below, so a flame without a brazier parent
    // is skipped.
    if (!world.has<Brazier>(parent.parent)) continue;
    const auto* brazier = world.get<engine::GlobalTransform>(parent.parent);
    if (brazier == nullptr) continue;
    if (flame.texture != kGlowTexture) {
      flame.life -= f;
      // Fades in over 4 ticks and out over about 5 once life is below 15. In whole ticks a flame
      // of life 27 is full until tick 12, then 0.8, 0.6, 0.4, 0.2, and is removed at tick 17
      // unless it shrinks away first.
      flame.fade = flame.life < 15.0f ? flame.fade - 0.2f * f : std::min(flame.fade + 0.25f * f, 1.0f);
      flame.size -= flame.shrink * f;
      flame.angle += 3.0f * f;
      // A newborn flame is also below 0.1 in a short frame, so the life test keeps it from being
      // removed at birth.
      if ((flame.fade < 0.1f && flame.life < 15.0f) || flame.size <= 0.0f) {
        commands.entity(e).despawn();
        continue;
      }
      place.translation.z += flame.rise * f;
      place.scale = glm::vec3(64.0f * flame.size);
      // The shade index runs from 0 to 10: a fade of 0.25 gives 2.5, which rounds to shade 3.
      const int shade = round_half_away(std::clamp(flame.fade, 0.0f, 1.0f) * 10.0f);
      if (flame.texture < look.flame_sets.size()) {
        const Shades& shades = look.flame_sets[flame.texture];
        if (static_cast<std::size_t>(shade) < shades.size() && material.material != shades[shade]) {
          material.material = shades[shade];
        }
      }
    }
    // The quad's transform is relative to the brazier, so the eye is brought into that space too.
    const glm::vec3 local_eye = glm::vec3(glm::inverse(brazier->matrix) * glm::vec4(eye, 1.0f));
    // The spin is the right-hand factor: it turns the quad in its own plane before the quad is
    // aimed.
    place.rotation = facing_turn(local_eye - place.translation) *
                     glm::angleAxis(glm::radians(flame.angle), glm::vec3(0.0f, 0.0f, 1.0f));
  }
}

}  // namespace orv::fire
