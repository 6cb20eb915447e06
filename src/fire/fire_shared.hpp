#pragma once
// What every fire family shares: the 25-a-second tick clock of a spawner, its own xorshift
// generator, the 2400-unit gate around the hero, the particle anchor under the map root, the
// camera-facing turn and the unit quad.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::fire {

inline constexpr float kTicksPerSecond = 25.0f;
inline constexpr float kReach = 2400.0f;

// A 32-bit xorshift; a draw is (x mod 10000) / 10000.
struct Rng {
  std::uint32_t x = 0;
  std::uint32_t step() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  float unit() { return static_cast<float>(step() % 10000u) / 10000.0f; }
};

// A spawner's tick accumulator: the ticks a frame of `seconds` runs.
struct TickClock {
  float carry = 0.0f;
  std::uint32_t due(float seconds) {
    carry += seconds * kTicksPerSecond;
    std::uint32_t n = 0;
    while (carry >= 1.0f) {
      carry -= 1.0f;
      ++n;
    }
    return n;
  }
};

// The entity particles hang under: one per map root, made when the root changes.
struct AnchorKeep {
  std::optional<engine::Entity> root;
  engine::Entity anchor{};
  engine::Entity resolve(engine::Commands& commands, engine::Entity map_root);
};

// The hero's position, when exactly one hero exists.
std::optional<glm::vec3> hero_position(engine::World& world);
// Open when there is no hero, or the hero is closer than 2400 units in x and y.
bool near_hero(const std::optional<glm::vec3>& hero, glm::vec3 spot);

// The turn of a world matrix (its scale taken out).
glm::quat rotation_of(const glm::mat4& m);
// The camera's world turn in the map root's space, when exactly one 3D camera exists.
std::optional<glm::quat> billboard_turn(engine::World& world);

// The unit quad: one unit square on the origin in the x-y plane, facing +z.
engine::Handle<engine::Mesh> make_unit_quad(assets::AssetContext& ctx);

// Rounding with halves away from zero.
int round_half_away(float v);

// Seconds of this frame.
float frame_seconds(const engine::World& world);

}  // namespace orv::fire
