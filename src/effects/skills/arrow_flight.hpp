#pragma once
// What makes a flying arrow visible: its model hung under the arrow entity, its ribbons, its
// sound and lines at launch; every effect tick the models spin and take the ground's light, the
// ribbons stay on their arrows and each kind of arrow leaves its own trail. The arrows themselves
// are flown and ended by the combat module.
#include "effects/machinery/scene.hpp"

#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::combat {
struct Arrow;
}

namespace orv::effects {

// Degrees an arrow model turns about its own Y axis each tick; below 0 a fresh random turn each
// tick. Only arrow models carry it.
struct Roll {
  float degrees = 0.0f;
};

// Ticks of a model that fades in.
struct Ramp {
  std::uint32_t ticks = 0;
};

// The inner ribbon that follows an arrow (the outer one is its Trail).
struct Core {
  std::uint32_t joint = 0;
};

// The celestial arrow: no model, four ribbons gathering from an orbit onto it.
struct CelestialArrow {
  std::int32_t countdown = 30;
  glm::vec3 launch_point{0.0f};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ribbons;  // (ribbon id, seed)
};

// Kept by the system between runs.
struct ArrowFlightMemory {
  std::unordered_map<engine::Entity, CelestialArrow> celestial_arrows;
  std::unordered_map<engine::Entity, std::optional<glm::vec3>> launch_lights;  // empty once logged
};

// The flight as the effects read it from the combat record.
struct ArrowFlight {
  std::string_view model;
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // unit, the way it flies
  float progress = 0.0f;                   // ticks flown
  float length = 30.0f;                    // the progress at which it ends
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  bool flame = false;
};
ArrowFlight arrow_flight_of(const combat::Arrow& arrow);

// The arrow and bow models that this system knows.
inline constexpr std::string_view kCelestialArrow = "Skill/ArrowHoly";

// The system: launch pass, removal pass, then per tick the model pass and the arrow pass.
void arrow_flight_effects(engine::World& world);

// Four water drops scattered around a point (all draws taken even when the list is full).
void spawn_water_drops(Scene& scene, glm::vec3 point);

void add_arrow_systems(engine::App& app);

}  // namespace orv::effects
