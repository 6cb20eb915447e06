#pragma once
// A small world for driving one effect kind's step tick by tick, with the bookkeeping the
// animator does before every step (age, life, the tick's draw, the owner and, through the
// animator's own look, the ground corners).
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
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::effects::kind_bench {

// The ground height of the bench's map at a grid point.
using HeightRule = std::function<float(int column, int row)>;

struct KindBench {
  engine::World world;
  std::unordered_set<engine::Entity> buffed;
  std::optional<Fall> fall;
  std::optional<Trail> trail;

  explicit KindBench(std::optional<HeightRule> heights = std::nullopt) {
    world.insert_resource(Scene{});
    world.insert_resource(Quake{});
    world.add_message<audio::SfxAt>();
    if (heights) {
      world::TerrainMap map;
      map.terrain.heights.resize(65536);
      for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) map.terrain.heights[static_cast<std::size_t>(r * 256 + c)] = (*heights)(c, r);
      world.insert_resource(std::move(map));
    }
    shared_rng_reset();
  }

  Scene& scene() { return world.resource_mut<Scene>(); }
  float quake() { return world.resource<Quake>().angle; }

  // One tick of the kind of `fx`: the animator's bookkeeping, the step, then the queued commands.
  FxPass tick(Fx& fx) {
    FxPass pass = begin_effect_tick(world, fx, world.get_resource<world::TerrainMap>());
    Scene& s = scene();
    ++s.current_tick;
    FxContext ctx = fx_context(world, nullptr);
    FxFrame frame{ctx, world.resource_mut<Quake>(), buffed, std::nullopt};
    FxStep step{self, fx, fall ? &*fall : nullptr, trail ? &*trail : nullptr, pass};
    kind_step(fx.part.tag())(frame, step);
    world.flush();
    return pass;
  }

  // The effects queued so far (applied), in spawn order.
  std::vector<Fx> spawned() {
    std::vector<Fx> out;
    for (auto [e, fx] : world.query<const Fx>()) out.push_back(fx);
    return out;
  }
  std::vector<engine::Entity> spawned_entities() {
    std::vector<engine::Entity> out;
    for (auto [e, fx] : world.query<const Fx>()) out.push_back(e);
    return out;
  }
  std::size_t sprites_named(std::string_view texture) {
    const auto& sprites = scene().sprites;
    return static_cast<std::size_t>(
        std::count_if(sprites.begin(), sprites.end(), [&](const Sprite& s) { return s.texture == texture; }));
  }

  engine::Entity self = world.spawn_empty();
};

inline Fx make_fx(FxKind kind, std::int32_t life, glm::vec3 pos, glm::vec3 dir = {0.0f, -1.0f, 0.0f},
                  std::uint8_t sub = 0) {
  Fx fx;
  fx.part = KindPart::of(kind, sub);
  fx.life = life;
  fx.pos = pos;
  fx.dir = dir;
  return fx;
}

// The next n draws of the generator from its current state, leaving the state as it was.
inline std::vector<float> peek_draws(int n) {
  const std::uint32_t state = shared_rng_state();
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(fx_rand_unit());
  shared_rng_reset(state);
  return out;
}

// A generator state from which the draw after the tick's own draw satisfies `want`.
inline std::uint32_t state_where(const std::function<bool(const std::vector<float>&)>& want, int draws) {
  std::uint32_t state = kSharedRngStart;
  for (int i = 0; i < 100000; ++i) {
    shared_rng_reset(state);
    fx_rand_next();  // the tick's own draw
    if (want(peek_draws(draws))) {
      shared_rng_reset(state);
      return state;
    }
    state = xorshift32(state);
  }
  return state;
}

}  // namespace orv::effects::kind_bench
