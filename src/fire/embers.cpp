/*
 * Spawns short-lived ember quads at the torches near the hero and moves them until they expire.
 * The spawner copies the torch spots, fills the shared ember pictures when it first finds a torch,
 * then runs whole ticks of its clock. The animator works in fractional ticks and picks pictures
 * from the sets the spawner left in Look. Each particle carries its own life, size and velocity,
 * so the two functions share nothing else.
 */
#include "fire/embers.hpp"

#include "assets/shading/textures.hpp"
#include "effects/draw/tinted_effect_image.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fire/fire_parts.hpp"
#include "fire/fire_shared.hpp"
#include "paths/folders.hpp"
#include "world/objects/fire_markers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orv::fire {
namespace {

// Must not be zero: an xorshift that starts at 0 yields 0 forever.
constexpr std::uint32_t kEmberSeed = 0x0F1E2E01;
constexpr std::array<float, 6> kTints{0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f};
constexpr const char* kEmberTexture = "Effect/Fire01.OZJ";

struct EmberSpawner {
  TickClock clock;
  Rng rng;
  AnchorKeep anchor;
};

struct TorchSpot {
  glm::vec3 at;
  glm::vec3 angles;
  engine::Entity root;
};

// The turn about x, then y, then z of angles in degrees.
glm::quat torch_turn(glm::vec3 angles) {
  // A quaternion takes half the angle, so the degrees become radians and are halved here.
  const glm::vec3 half = angles * 0.017453292f * 0.5f;
  const float sx = std::sin(half.x), cx = std::cos(half.x);
  const float sy = std::sin(half.y), cy = std::cos(half.y);
  const float sz = std::sin(half.z), cz = std::cos(half.z);
  return glm::quat(cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                   cx * cy * sz - sx * sy * cz);
}

// Runs while ember_sets is empty. It adds one set per tint even when no picture loads, so a failed
// load is not tried again.
void prepare(assets::AssetContext& ctx, Look& look, EmberSpawner& state) {
  if (auto t = assets::load_texture(ctx, paths::data_dir() / kEmberTexture, false)) {
    look.ember_size = {static_cast<float>(t->width), static_cast<float>(t->height)};
  } else {
    // Fallback size of the whole strip: four frames of 28 by 28 side by side.
    look.ember_size = {112.0f, 28.0f};
  }
  for (const float b : kTints) {
    Shades frames;
    for (std::uint32_t i = 0; i < 4; ++i) {
      if (auto m = effects::load_tinted_effect_image(ctx, kEmberTexture, b, i)) frames.push_back(*m);
    }
    look.ember_sets.push_back(std::move(frames));
  }
  // The quad is shared with the flames, which may have made it already.
  if (!look.quad) look.quad = make_unit_quad(ctx);
  state.rng.x = kEmberSeed;
}

}  // namespace

void spawn_embers(engine::World& world) {
  std::vector<TorchSpot> spots;
  for (auto [e, torch, parent, place] : world.query<const Torch, const engine::ChildOf, const engine::Transform>()) {
    spots.push_back({place.translation, torch.angles, parent.parent});
  }
  // Leaving before the clock is read means that time without torches builds up no backlog of
  // ticks.
  if (spots.empty()) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "spawn_embers");
  if (!ctx || !world.has_resource<Look>()) return;
  Look& look = world.resource_mut<Look>();
  EmberSpawner& state = world.local<EmberSpawner>();
  if (look.ember_sets.empty()) prepare(*ctx, look, state);

  const std::optional<glm::vec3> hero = hero_position(world);
  engine::Commands commands = world.commands();
  // A frame of 0.1 s is 2.5 ticks: two run now and the half is carried over.
  const std::uint32_t ticks = state.clock.due(frame_seconds(world));
  for (std::uint32_t n = 0; n < ticks; ++n) {
    for (const TorchSpot& spot : spots) {
      if (!near_hero(hero, spot.at)) continue;
      // Half the ticks give no ember, so 25 ticks a second come to about 12.5 embers per torch.
      if (state.rng.unit() < 0.5f) continue;
      Rng& r = state.rng;
      const float u1 = r.unit(), u2 = r.unit(), u3 = r.unit(), u4 = r.unit(), u5 = r.unit();
      const glm::vec3 at = spot.at + glm::vec3(16.0f * u1 - 8.0f, 16.0f * u2 - 8.0f, 16.0f * u3 - 8.0f);
      // A draw stays below 1, so 6 * 0.9999 truncates to 5, the last tint; the min keeps the index
      // in range regardless.
      const std::size_t level = std::min<std::size_t>(static_cast<std::size_t>(6.0f * u4), 5);
      const auto kind = static_cast<std::uint8_t>(std::min(static_cast<int>(4.0f * u5), 3));
      float size = 1.0f;
      float a = 0.0f;
      // Kind 0 starts large, at 1.28 to 1.92, because it shrinks. Kind 1 starts tiny, at 0.10 to
      // 0.13, and grows. Kinds 2 and 3 start at 1 and may drift either way along the torch's y
      // axis.
      if (kind == 0) {
        size = 1.28f + 0.64f * r.unit();
        a = -(3.2f + 1.6f * r.unit());
      } else if (kind == 1) {
        size = 0.10f + 0.01f * std::floor(4.0f * r.unit());
        a = -(3.2f + 1.6f * r.unit());
      } else {
        a = 3.2f * r.unit() - 1.6f;
      }
      const glm::vec3 velocity = torch_turn(spot.angles) * glm::vec3(0.0f, a, 0.0f);
      // Embers hang under the map root's anchor, not the torch, so their positions use the same
      // space as the torch's translation.
      const engine::Entity anchor = state.anchor.resolve(commands, spot.root);
      const Shades& frames = look.ember_sets[level];
      if (frames.empty()) continue;
      commands.spawn(engine::Mesh3d{*look.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{frames[0]},
                     engine::Transform::from_translation(at), Ember{level, 24.0f, size, 0.0f, velocity, kind},
                     engine::ChildOf{anchor});
    }
  }
}

void animate_embers(engine::World& world) {
  const std::optional<glm::quat> turn = billboard_turn(world);
  // Without a single camera the embers neither move nor age.
  if (!turn || !world.has_resource<Look>()) return;
  const Look& look = world.resource<Look>();
  const float f = frame_seconds(world) * kTicksPerSecond;
  engine::Commands commands = world.commands();
  for (auto [e, ember, place, material] :
       world.query<Ember, engine::Transform, engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    ember.life -= f;
    // The rise speeds up by 0.004 a tick. In whole ticks it adds 0.004 * 276 = 1.104 to a growing
    // ember's size by tick 23, the last one shown, and lifts any kind by 11.04 units.
    ember.rise += 0.004f * f;
    if (ember.kind != 0) {
      ember.size += ember.rise * f;
      // Raising 0.98 to the elapsed ticks gives the same slowing at any frame rate.
      ember.velocity *= std::pow(0.98f, f);
    } else {
      ember.size -= 0.04f * f;
    }
    if (ember.life <= 0.0f || ember.size <= 0.0f) {
      commands.entity(e).despawn();
      continue;
    }
    place.translation += ember.velocity * f + glm::vec3(0.0f, 0.0f, ember.rise * 10.0f * f);
    // Kind 0 moves one frame on every 6 ticks: with 11 ticks of life left, (24 - 11) / 6 gives
    // frame 2. The other kinds stay on frame 0.
    const int frame = ember.kind != 0 ? 0 : std::clamp(static_cast<int>((24.0f - ember.life) / 6.0f), 0, 3);
    if (ember.level < look.ember_sets.size()) {
      const Shades& frames = look.ember_sets[ember.level];
      if (static_cast<std::size_t>(frame) < frames.size() && material.material != frames[frame]) {
        material.material = frames[frame];
      }
    }
    place.rotation = *turn;
    // The texture holds four frames in a row, so a quarter of its width keeps one frame's
    // proportions: 112 by 28 gives a 28 by 28 quad at size 1.
    place.scale = {ember.size * look.ember_size.x / 4.0f, ember.size * look.ember_size.y, ember.size};
  }
}

}  // namespace orv::fire
