#pragma once
// Characters for the worn-gear and mount effects: a world with the effect clock and scene, the
// hero or a player in view with a look, a model of a given number of bones (bone b standing at
// (b, 2b, 100 + b)), and frames run with a chosen number of ticks due.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/models/bmd_model.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_look.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace gear_test {

using namespace orv;

// A model of `count` root bones, bone b at (b, 2b, 100 + b), three actions of `keys` keys.
inline bmd::SharedBmd bones_model(std::size_t count, std::uint32_t keys = 1) {
  auto model = std::make_shared<bmd::BmdModel>();
  for (std::uint32_t a = 0; a < 3; ++a) model->actions.push_back({keys, false, a * keys});
  for (std::size_t b = 0; b < count; ++b) {
    bmd::BmdBone bone;
    const float f = static_cast<float>(b);
    for (std::uint32_t k = 0; k < 3 * keys; ++k) bone.keys.push_back({glm::vec3(f, 2.0f * f, 100.0f + f), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(bone);
  }
  return model;
}

inline assets::Animated animated_of(std::size_t bones, std::size_t action = 0, float frame = 0.0f) {
  assets::Animated a;
  a.model = bones_model(bones, 8);
  a.action = action;
  a.frame = frame;
  return a;
}

struct GearRig {
  engine::World world;

  GearRig() {
    world.insert_resource(effects::Clock{});
    world.insert_resource(effects::Scene{});
    effects::shared_rng_reset();
  }

  effects::Scene& scene() { return world.resource_mut<effects::Scene>(); }

  engine::Entity hero(player::Player p, std::size_t bones, glm::vec3 at = {1000, 2000, 0}) {
    return world.spawn(std::move(p), engine::Transform::from_translation(at), animated_of(bones));
  }
  engine::Entity other(actors::Actor a, std::size_t bones, glm::vec3 at = {1000, 2000, 0}) {
    a.kind = actors::ActorKind::Player;
    return world.spawn(std::move(a), engine::Transform::from_translation(at), animated_of(bones));
  }

  // One frame of `fn` with `due` ticks; the tick count runs on by them.
  void frame(void (*fn)(engine::World&), std::uint32_t due) {
    auto& clock = world.resource_mut<effects::Clock>();
    clock.ticks_due = due;
    clock.tick_count += due;
    world.run_system(fn);
    world.flush();
  }

  std::size_t sprites_named(std::string_view texture) {
    const auto& list = scene().sprites;
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [&](const effects::Sprite& s) { return s.texture == texture; }));
  }
  std::size_t joints_named(std::string_view texture) {
    const auto& list = scene().joints;
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [&](const effects::Joint& j) { return j.texture == texture; }));
  }
};

}  // namespace gear_test
