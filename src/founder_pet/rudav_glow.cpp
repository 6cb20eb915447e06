// The Rudav's glow: a flat ring turning about its body and sprites circling it, in the colours
// and sizes of the chosen look.
#include "founder_pet/founder_pet.hpp"

#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>

namespace orv::founder_pet {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Plain chosen values: a pale blue glow, a slower gilded one with larger sprites, and a wide
// white halo with small quick sprites.
constexpr GlowLook kLooks[] = {
    {60.0f, 45.0f, 18.0f, 40.0f, 90.0f, 0.55f, 0.75f, 1.0f},
    {70.0f, 30.0f, 24.0f, 45.0f, 60.0f, 1.0f, 0.8f, 0.35f},
    {110.0f, 15.0f, 12.0f, 60.0f, 140.0f, 1.0f, 1.0f, 1.0f},
};

constexpr float kRingHeight = 4.0f;     // just above the body's feet
constexpr float kSpriteHeight = 30.0f;  // about the body's middle
constexpr float kBob = 8.0f;

}  // namespace

// A look number past the table gets the first look instead of reading out of bounds.
const GlowLook& glow_look(std::uint8_t look) { return look < std::size(kLooks) ? kLooks[look] : kLooks[0]; }

// The pose depends on the look and the elapsed time alone, so skipped frames cause no drift. The
// angle is wrapped in degrees while still a double: a spin of 45 at 10 s gives 450, wrapped to 90,
// a quarter turn.
GlowPose ring_pose(const GlowLook& look, double elapsed_s) {
  GlowPose pose;
  pose.offset = {0.0f, 0.0f, kRingHeight};
  pose.turn = static_cast<float>(std::fmod(look.ring_spin * elapsed_s, 360.0)) * kPi / 180.0f;
  pose.size = look.ring_size;
  pose.colour = glm::vec3(look.red, look.green, look.blue) * 0.6f;  // the ring stays dimmer than the sprites
  return pose;
}

GlowPose sprite_pose(const GlowLook& look, float phase, double elapsed_s) {
  GlowPose pose;
  const float a = phase + static_cast<float>(std::fmod(look.orbit_speed * elapsed_s, 360.0)) * kPi / 180.0f;
  // The doubled angle makes a sprite rise and sink twice in each round, between heights 22 and 38.
  pose.offset = {look.orbit_radius * std::cos(a), look.orbit_radius * std::sin(a), kSpriteHeight + kBob * std::sin(2.0f * a)};
  pose.turn = 0.0f;
  pose.size = look.sprite_size;
  // Swings between 0.7 and 1.0, so a sprite never outshines its look's colour. The phase sets the
  // sprites' twinkles apart, and wrapping the seconds keeps the float fine enough for a smooth
  // sine.
  const float twinkle = 0.85f + 0.15f * std::sin(7.0f * static_cast<float>(std::fmod(elapsed_s, 1000.0)) + 3.0f * phase);
  pose.colour = glm::vec3(look.red, look.green, look.blue) * twinkle;
  return pose;
}

// Each call advances the state, so the order of calls decides which sprite gets which number. The
// state must not be zero: the shifts would leave it there and every result would be 0.
float GlowRandom::next() {
  // xorshift32: enough to spread the sprites, the same every run.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The upper 24 bits divided by 2 to the 24th: a float holds them exactly, so the result stays
  // below 1.
  return static_cast<float>(state >> 8) / 16777216.0f;
}

// The ring and sprites are spawned as children of the Rudav even when no assets can be had; they
// then carry no mesh or material but are still posed by glow_rudavs. Each sprite takes one number
// from random, so a call moves the generator on by kGlowSprites steps.
void spawn_rudav_glow(engine::World& world, engine::Entity rudav, std::uint8_t look, GlowRandom& random) {
  struct Shared {
    std::optional<engine::Handle<engine::Mesh>> quad;
  };
  std::optional<assets::AssetContext> ctx = world.has_resource<assets::Cache>()
                                                ? assets::asset_context(world, "founder_pet_system")
                                                : std::nullopt;
  Shared& shared = world.local<Shared>();
  std::optional<assets::StandardMaterialHandle> glow;
  if (ctx) {
    // The unit square is made once and kept for later calls; glow_rudavs scales it, so a pose's
    // size is the length of its side.
    if (!shared.quad) shared.quad = ctx->meshes.add(engine::rectangle_mesh(1.0f, 1.0f));
    glow = assets::texture_material(*ctx, assets::effect_texture_path(kGlowTexture), TextureSampling::LinearClamp);
  }
  engine::Commands cmd = world.commands();
  // Each quad takes its own copy of the glow material: each is coloured on its own.
  auto draw = [&](engine::EntityCommands quad) {
    if (!ctx || !glow) return;
    const engine::StandardMaterial* base = ctx->materials.get(*glow);
    // If the base material cannot be looked up, the quad uses the common handle and shares its
    // colour.
    const assets::StandardMaterialHandle material = base ? ctx->materials.add(*base) : *glow;
    quad.insert(engine::Mesh3d{*shared.quad}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                engine::NoFrustumCulling{});
  };
  draw(cmd.spawn(Ring{look}, engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{rudav}));
  for (std::size_t i = 0; i < kGlowSprites; ++i) {
    const float phase = 2.0f * kPi * random.next();
    draw(cmd.spawn(Sprite{look, phase}, engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{rudav}));
  }
}

// Nothing is carried over between calls: poses are worked out afresh from the clock. Without a
// Time resource the glow stands still at second 0.
void glow_rudavs(engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  const double t = time ? time->elapsed_secs_f64 : 0.0;
  const std::optional<glm::mat4> camera = assets::view_camera(world);
  const glm::quat camera_turn = camera ? assets::rotation_of(*camera) : glm::quat(1, 0, 0, 0);
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();

  auto colour = [&](engine::Entity quad, glm::vec3 c) {
    if (!materials) return;
    const auto* handle = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(quad);
    if (!handle) return;
    if (engine::StandardMaterial* m = materials->get_mut(handle->material))
      m->base_color = engine::Color{c.x, c.y, c.z, 1.0f};
  };
  for (auto [e, ring, transform] : world.query<const Ring, engine::Transform>()) {
    const GlowPose pose = ring_pose(glow_look(ring.look), t);
    transform.translation = pose.offset;
    transform.rotation = glm::angleAxis(pose.turn, glm::vec3(0.0f, 0.0f, 1.0f));  // flat in the ground plane
    transform.scale = glm::vec3(pose.size, pose.size, 1.0f);
    colour(e, pose.colour);
  }
  for (auto [e, sprite, child_of, transform] : world.query<const Sprite, const engine::ChildOf, engine::Transform>()) {
    const GlowPose pose = sprite_pose(glow_look(sprite.look), sprite.phase, t);
    transform.translation = pose.offset;
    // Without a camera the sprite keeps the rotation it has.
    if (camera) {
      const engine::GlobalTransform* parent = world.get<engine::GlobalTransform>(child_of.parent);
      const glm::quat parent_turn = parent ? assets::rotation_of(parent->matrix) : glm::quat(1, 0, 0, 0);
      // A child's rotation is relative to its parent, so the parent's turn is undone first: parent
      // times inverse parent times camera leaves the camera's turn, and the sprite faces the
      // viewer however the Rudav is turned.
      transform.rotation = glm::inverse(parent_turn) * camera_turn;
    }
    transform.scale = glm::vec3(pose.size, pose.size, 1.0f);
    colour(e, pose.colour);
  }
}

}  // namespace orv::founder_pet
