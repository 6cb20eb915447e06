#pragma once
// A world to run one kind step in, pass by pass, the way the animator does: the Fx ages and
// loses a life, the end flag starts as life <= 0, and the owner is looked up. The animator's own
// draw is not taken from the generator here, so a step's first draw is the first after a reset.
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace orv::effects::kind_pass_bench {

struct PassBench {
  engine::World world;
  Quake quake;
  std::unordered_set<engine::Entity> buffed;
  std::optional<engine::Entity> hero;
  std::uint32_t draw = 0;  // the animator's draw handed to the step

  PassBench() {
    world.insert_resource(Scene{});
    shared_rng_reset();
  }
  Scene& scene() { return world.resource_mut<Scene>(); }

  engine::Entity model(glm::vec3 at = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
    engine::Transform t = engine::Transform::from_translation(at);
    t.scale = scale;
    return world.spawn(t);
  }

  // One pass of `fx`; queued commands are applied afterwards.
  FxPass pass(Fx& fx, Fall* fall = nullptr, const Trail* trail = nullptr) {
    fx.age += 1;
    fx.life -= 1;
    FxPass p = pass_for(fx.pos, nullptr);
    p.life = fx.life;
    p.draw = draw;
    if (fx.owner && world.alive(*fx.owner)) {
      if (const auto* t = world.get<engine::Transform>(*fx.owner)) {
        p.owner_found = true;
        p.owner_pos = t->translation;
        p.owner_near = glm::length(glm::vec2(t->translation.x - fx.pos.x, t->translation.y - fx.pos.y)) < 100.0f;
      }
    }
    p.end = p.life <= 0;
    {
      FxContext ctx = fx_context(world, nullptr);
      FxFrame frame{ctx, quake, buffed, hero};
      FxStep step{self, fx, fall, trail, p};
      kind_step(fx.part.tag())(frame, step);
    }
    world.flush();
    return p;
  }

  engine::Entity self = engine::Entity::null();
};

// The next n unit draws of the generator after a reset (and the generator reset again).
inline std::vector<float> next_draws(std::size_t n) {
  shared_rng_reset();
  std::vector<float> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(shared_rng_draw());
  shared_rng_reset();
  return out;
}

// How many unit draws were made since a reset.
inline std::size_t draws_made() {
  const std::uint32_t now = shared_rng_state();
  std::uint32_t x = kSharedRngStart;
  for (std::size_t n = 0; n < 100000; ++n) {
    if (x == now) return n;
    x = xorshift32(x);
  }
  return static_cast<std::size_t>(-1);
}

inline Fx fx_of(FxKind kind, std::int32_t life, glm::vec3 pos = glm::vec3(0.0f), std::uint8_t sub = 0) {
  Fx fx;
  fx.part = KindPart::of(kind, sub);
  fx.life = life;
  fx.pos = pos;
  return fx;
}

}  // namespace orv::effects::kind_pass_bench
