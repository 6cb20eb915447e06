/*
 * Animates the light shafts and motes of the select screen and makes the glow texture for the
 * enhanced look. make_shaft_glow must have stored its texture first, or animate_select_forest does
 * nothing. Each run sets visibility, restyles the shafts if the look switched or a Ray changed,
 * and under the enhanced look goes on to shimmer and drift. Each Ray keeps its own texture and
 * brightness, from which the steady look is restored.
 */
#include "select_forest/ambience.hpp"

#include "menu/menu_options.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orv::select_forest {
namespace {

constexpr const char* kTarget = "orv_client::select_forest";
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kWideShaft = 2.4f;
// Equals neither look, so storing it in Seen forces the restyle.
constexpr std::uint8_t kNotApplied = 2;

// Stays in 0..1 for negative input as well: -0.25 gives 0.75.
float fract(float x) { return x - std::floor(x); }

// What the system remembers between frames (and visits of the select screen).
struct Seen {
  std::uint8_t enhanced = 0;  // 0, 1, or kNotApplied
  bool dim = false;
};

}  // namespace

// One row of 128 opaque grey pixels, bright in the middle and black at both ends. A bell curve is
// multiplied by a half sine, which pulls the edges to zero, and by a ripple between 0.7 and 1,
// which gives the glow fine streaks.
engine::ImageData shaft_glow_pixels() {
  engine::ImageData image{128, 1, engine::ImageFormat::rgba8, {}};
  image.pixels.reserve(128 * 4);
  for (int i = 0; i < 128; ++i) {
    const float u = (static_cast<float>(i) + 0.5f) / 128.0f;
    // The distance from the middle in units of 0.2: at u = 0.7, d is 1 and the bell has dropped to
    // about 0.37.
    const float d = (u - 0.5f) / 0.2f;
    const float g = std::exp(-d * d) * std::sin(kPi * u);
    const float n = 0.85f + 0.15f * (0.6f * std::sin(23.0f * u) + 0.4f * std::sin(41.0f * u + 1.3f));
    const auto w = static_cast<std::uint8_t>(std::clamp(n * g * 255.0f, 0.0f, 255.0f));
    image.pixels.insert(image.pixels.end(), {w, w, w, 255});
  }
  return image;
}

void make_shaft_glow(engine::World& world) {
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  if (!images) return;
  engine::Image image = engine::image_from(shaft_glow_pixels(), engine::TextureFormat::rgba8_unorm);
  // Has to be set before the image is moved into the store on the next line.
  image.keep_pixels = false;
  world.insert_resource(ShaftGlow{images->add(std::move(image))});
}

engine::Color ray_colour(float c) { return engine::Color::linear_rgba(c, c, 0.95f * c, 1.0f); }

// Swings 20 percent around 0.3 of the steady colour, with the same tint: for c = 1, red runs
// between 0.24 and 0.36. One swing takes about 7 seconds, and the phase keeps the shafts out of
// step.
engine::Color shimmer_colour(float c, float phase, float t) {
  const float k = 1.0f + 0.2f * std::sin(phase + 0.9f * t);
  return engine::Color::linear_rgba(0.3f * c * k, 0.3f * c * k, 0.285f * c * k, 1.0f);
}

// A pure function of time with a cycle of 9 seconds. As s grows from 0 to 1 the mote travels from
// `to` towards `from`, then jumps back. The scale follows a half sine, so the mote is smallest at
// the jump, and the floor of 0.05 keeps it from reaching zero.
MotePlace mote_place(const Mote& mote, float t) {
  const float s = fract(mote.phase + t / 9.0f);
  MotePlace place;
  place.position = mote.from * s + mote.to * (1.0f - s);
  place.position.x += mote.sway * std::sin(6.0f * s + 0.7f * t);
  place.scale = std::max(std::sin(kPi * s), 0.05f);
  return place;
}

// Missing options count as the steady look.
bool enhanced_look(const engine::World& world) {
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  return options && options->enhanced_looks;
}

void animate_select_forest(engine::World& world) {
  const ShaftGlow* glow = world.get_resource<ShaftGlow>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (!glow || !materials) return;
  const bool enhanced = enhanced_look(world);
  const Dim* dim_resource = world.get_resource<Dim>();
  const bool dim = dim_resource && dim_resource->on;
  const float t = world.resource<engine::Time>().elapsed_secs;
  Seen& seen = world.local<Seen>();

  // Dimming hides both kinds; motes also need the enhanced look.
  const engine::Visibility mote_shown = enhanced && !dim ? engine::Visibility::Inherited : engine::Visibility::Hidden;
  const engine::Visibility ray_shown = dim ? engine::Visibility::Hidden : engine::Visibility::Inherited;
  std::vector<engine::Entity> motes, rays;
  // Entities are gathered first, so the loops below change components with no query still running.
  for (auto [e, mote] : world.query<const Mote>()) motes.push_back(e);
  for (auto [e, ray] : world.query<const Ray>()) rays.push_back(e);
  for (engine::Entity e : motes) world.set_if_neq(e, mote_shown);
  for (engine::Entity e : rays) world.set_if_neq(e, ray_shown);

  // A stage built since the last run (or a shaft whose record changed) gets the look again.
  bool fresh = false;
  for ([[maybe_unused]] auto [e, ray] : world.query<const Ray>(engine::Changed<Ray>{})) fresh = true;
  // Must come before the comparison below; with an unchanged setting, newly built shafts would
  // otherwise not be styled.
  if (fresh) seen.enhanced = kNotApplied;

  if (dim != seen.dim) {
    seen.dim = dim;
    ORV_LOG(info, kTarget, "select_forest: shaft {}", dim ? "out behind the create window" : "back");
  }

  const std::uint8_t wanted = enhanced ? 1 : 0;
  if (wanted != seen.enhanced) {
    seen.enhanced = wanted;
    ORV_LOG(info, kTarget, "select_forest: shaft {}",
            enhanced ? "shimmers, motes drift, rays soft (enhanced)" : "steady (vanilla)");
    for (engine::Entity e : rays) {
      const Ray* ray = world.get<Ray>(e);
      engine::StandardMaterial* material = materials->get_mut(ray->material.id());
      if (!material) continue;  // gone from the store: nothing to restyle
      if (const engine::Transform* tf = world.get<engine::Transform>(e); tf && tf->scale.x != (enhanced ? kWideShaft : 1.0f)) {
        world.get_mut<engine::Transform>(e)->scale.x = enhanced ? kWideShaft : 1.0f;
      }
      if (enhanced) {
        material->base_color_texture = glow->image;
      } else {
        material->base_color_texture = ray->texture;
      }
      // This colour lasts only in the steady look; in the enhanced one the shimmer loop replaces
      // it in the same run.
      material->base_color = ray_colour(ray->brightness);
    }
  }

  // The steady look needs no work per frame: its colour stays as set at the last restyle.
  if (!enhanced) return;
  for (engine::Entity e : rays) {
    const Ray* ray = world.get<Ray>(e);
    if (engine::StandardMaterial* material = materials->get_mut(ray->material.id())) {
      material->base_color = shimmer_colour(ray->brightness, ray->phase, t);
    }
  }
  // Motes are moved even while dimmed. Their place depends on the time alone, so they reappear in
  // mid-drift rather than where they were hidden.
  for (engine::Entity e : motes) {
    const MotePlace place = mote_place(*world.get<Mote>(e), t);
    engine::Transform* tf = world.get_mut<engine::Transform>(e);
    if (!tf) continue;
    tf->translation = place.position;
    tf->scale = glm::vec3(place.scale);
  }
}

}  // namespace orv::select_forest
