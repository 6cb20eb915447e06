/*
 * Animates the glints' brightness, colour, size and spin from the clock alone, so no glint needs
 * running state. Each frame computes a brightness, turns it into a rounded colour and finds or
 * loads the material for it. Changes are gathered during a read-only pass and written afterwards.
 * Nothing happens without both a single hero and a single camera.
 */
#include "fire/glints.hpp"

#include "assets/shading/effect_textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fire/fire_parts.hpp"
#include "fire/fire_shared.hpp"
#include "orv/models/look_spec.hpp"
#include "player_core/hero_control.hpp"
#include "world/objects/fire_markers.hpp"
#include "world/objects/glow_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orv::fire {
namespace {

using CacheKey = std::tuple<std::string, std::uint8_t, std::uint8_t, std::uint8_t>;
// One material per texture and rounded colour, shared by the glints that need it. Without the
// rounding, a pulsing glint would ask for a new one almost every frame.
struct GlintCache {
  std::map<CacheKey, Material> materials;
};

// Steps of 1/32: 0.5 becomes 16. The top value, 255, stands for a channel of about 7.97.
std::uint8_t quantised(float channel) {
  return static_cast<std::uint8_t>(std::clamp(std::round(channel * 32.0f), 0.0f, 255.0f));
}

}  // namespace

// The draw depends only on seed and time, so a glint keeps its value for 40 ms and then jumps; at
// 1000 ms the window number is 25.
float glint_draw(std::uint32_t seed, float tms) {
  const float steps = std::floor(tms / 40.0f);
  // Casting a float outside the integer's range is undefined, so both ends are bounded first.
  const std::uint32_t n = steps >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::max(steps, 0.0f));
  Rng r{seed ^ (n * 0x9E3779B9u)};
  return static_cast<float>(r.step() % 10000u) / 10000.0f;
}

// The four parameters change meaning with the mode. In flicker, p sets how often the glint is lit:
// with p = 4 only draws below 0.25 light it, and u = 0.1 gives a point 40 percent of the way from
// a to b. The sine can go below zero, which the final max turns into dark.
float glint_brightness(const world::GlowSpriteDef& look, float phase, float tms, float u) {
  const float p = look.p1, a = look.p2, b = look.p3, speed = look.p4;
  float v = 0.0f;
  switch (look.mode) {
    case world::GlowMode::steady: v = p; break;
    case world::GlowMode::sine: v = b + a * std::sin(p * (phase * speed + tms)); break;
    case world::GlowMode::random: v = p + (a - p) * u; break;
    case world::GlowMode::flicker: v = p * u < 1.0f ? a + (b - a) * p * u : 0.0f; break;
  }
  return std::max(v, 0.0f);
}

void animate_glints(engine::World& world) {
  const std::optional<glm::vec3> hero = hero_position(world);
  const std::optional<glm::quat> turn = billboard_turn(world);
  if (!hero || !turn) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "animate_glints");
  if (!ctx) return;
  GlintCache& cache = world.local<GlintCache>();
  const float t = world.has_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  const float tms = 1000.0f * t;
  const engine::Handle<engine::StandardMaterial> unset{};
  // Read through const terms and write only what changed afterwards: a mutable term would mark
  // every glint changed each frame, far and steady ones too, and the transforms would propagate
  // again for nothing.
  struct Write {
    engine::Entity glint;
    std::optional<Material> material;
    std::optional<std::pair<glm::quat, glm::vec3>> turn_and_scale;
  };
  std::vector<Write> writes;
  for (auto [e, glint, place, material] :
       world.query<const Glint, const engine::Transform, const engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    if (glint.def == nullptr) continue;
    const world::GlowSpriteDef& look = *glint.def;
    const bool far = std::hypot(place.translation.x - hero->x, place.translation.y - hero->y) > kReach;
    // Distant glints are left as they are, but one that still has the default handle goes on to
    // get its first material.
    if (far && material.material != unset) continue;
    const float brightness = glint_brightness(look, glint.angle, tms, glint_draw(glint.seed, tms));
    // When alpha_follows is off, brightness changes only the size, and the colour keeps a single
    // cache entry.
    const float m = look.alpha_follows ? brightness : 1.0f;
    const CacheKey key{std::string(look.texture), quantised(look.colour.r * m), quantised(look.colour.g * m),
                       quantised(look.colour.b * m)};
    auto found = cache.materials.find(key);
    if (found == cache.materials.end()) {
      const auto path = world::glow_texture_path(look);
      // Built from the rounded key, not the exact colour, so the material is the same whichever
      // glint asks first.
      const Rgb colour{std::get<1>(key) / 32.0f, std::get<2>(key) / 32.0f, std::get<3>(key) / 32.0f};
      const auto made = path ? assets::load_effect_image(*ctx, *path, colour) : std::nullopt;
      // A failure is not cached, so the load is tried again next frame and the glint stays
      // unchanged until then.
      if (!made) continue;
      found = cache.materials.emplace(key, *made).first;
    }
    Write write{e, std::nullopt, std::nullopt};
    if (material.material != found->second) write.material = found->second;
    // The angle comes from total time, in degrees per second, so a glint that was far away resumes
    // at the right angle.
    const glm::quat spun = *turn * glm::angleAxis(glm::radians(look.spin * t), glm::vec3(0.0f, 0.0f, 1.0f));
    // Brightness 0.5 with gain 2, base 1 and glint size 10 gives a scale of 20.
    const glm::vec3 scale((brightness * look.size_gain + look.size_base) * glint.size);
    if (place.rotation != spun || place.scale != scale) write.turn_and_scale = std::pair{spun, scale};
    if (write.material || write.turn_and_scale) writes.push_back(write);
  }
  // The pointers are used unchecked because the query has just matched these components and
  // nothing in between removes them.
  for (const Write& write : writes) {
    if (write.material) world.get_mut<engine::MeshMaterial3d<engine::StandardMaterial>>(write.glint)->material = *write.material;
    if (write.turn_and_scale) {
      engine::Transform& place = *world.get_mut<engine::Transform>(write.glint);
      place.rotation = write.turn_and_scale->first;
      place.scale = write.turn_and_scale->second;
    }
  }
}

}  // namespace orv::fire
