#pragma once
// Drives one effect through animator ticks the way the animator does (age and life, the tick's
// draw, the owner, the ground under it) and runs its kind's step, so step tests see the records,
// fields, queued effects and sounds a tick leaves.
#include "audio_core/sfx.hpp"
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace orv::effects::kind_rig {

struct KindRig {
  engine::World world;
  Quake quake;
  std::unordered_set<engine::Entity> buffed;

  KindRig() {
    world.insert_resource(Scene{});
    world.add_message<audio::SfxAt>();
    shared_rng_reset();
  }

  Scene& scene() { return world.resource_mut<Scene>(); }

  // A flat map at `height` whose every tile has `attribute`.
  void flat_map(std::uint16_t number, float height, std::uint8_t attribute = 0) {
    world::TerrainMap map;
    map.terrain.heights.assign(65536, height);
    map.terrain.attributes.assign(65536, attribute);
    map.record.map = number;
    world.insert_resource(std::move(map));
  }

  engine::Entity thing_at(glm::vec3 at) { return world.spawn(engine::Transform::from_translation(at)); }

  // One tick of one effect, then its queued commands applied.
  FxPass tick(Fx& fx, Fall* fall = nullptr, const Trail* trail = nullptr) {
    FxPass pass = begin_effect_tick(world, fx, world.get_resource<world::TerrainMap>());
    FxContext ctx = fx_context(world, nullptr);
    FxFrame frame{ctx, quake, buffed, std::nullopt};
    FxStep step{engine::Entity::null(), fx, fall, trail, pass};
    kind_step(fx.part.tag())(frame, step);
    world.flush();
    return pass;
  }

  // The effects queued so far, of one kind.
  std::vector<Fx> queued(FxKind kind) {
    std::vector<Fx> out;
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.kind() == kind) out.push_back(fx);
    }
    return out;
  }

  std::vector<audio::SfxAt> sounds() {
    std::vector<audio::SfxAt> out;
    for (const auto& s : world.read<audio::SfxAt>()) out.push_back(s);
    return out;
  }

  std::size_t sprites_named(std::string_view texture) {
    const auto& list = scene().sprites;
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const Sprite& s) { return s.texture == texture; }));
  }

  void fill_sprites() {
    scene().sprites.assign(kMostSprites, Sprite{});
  }
};

inline Fx effect(KindPart part, std::int32_t life, glm::vec3 pos = {5000.0f, 5000.0f, 0.0f},
                 glm::vec3 dir = {0.0f, -1.0f, 0.0f}) {
  Fx fx;
  fx.part = part;
  fx.life = life;
  fx.pos = pos;
  fx.dir = dir;
  return fx;
}

// The generator's state after `n` draws from the start.
inline std::uint32_t state_after_draws(int n) {
  std::uint32_t s = kSharedRngStart;
  for (int i = 0; i < n; ++i) s = xorshift32(s);
  return s;
}

// Puts the generator where its n-th coming unit draw is below (or not below) 0.5.
inline void draw_below_half(int n, bool below) {
  std::uint32_t s = kSharedRngStart;
  const auto nth = [n](std::uint32_t x) {
    for (int i = 0; i < n; ++i) x = xorshift32(x);
    return x;
  };
  while (((nth(s) % 10000u) < 5000u) != below) s = xorshift32(s);
  shared_rng_reset(s);
}

}  // namespace orv::effects::kind_rig
