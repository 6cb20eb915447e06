#pragma once
// The decorative warp gate of Ebrith (map 3): five gate models stand at the spot that leads to
// Huldrim and turn, built whenever the map changes to map 3 and removed when it changes away or
// the world screen is left. Nothing is asked of the server.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace orv::warps {

// One part of the gate: it spins, stands tilted and pulses in colour about its base colour
// (the terrain light at the gate) unless steady.
struct Warp {
  glm::vec3 light{1.0f};  // the base colour
  float angle = 0.0f;     // degrees
  float spin = 0.0f;      // degrees per animation frame beyond the base 4
  float scale = 1.0f;
  bool top = false;
  bool steady = false;
  std::vector<engine::Entity> meshes;  // the part's meshes, whose materials pulse
};

// The part's spin angle after dt seconds (25 animation frames a second), kept within 0..360.
float warp_angle(float angle, float spin, float dt);
// The pulsed colour at T milliseconds of the clock, each channel within 0..1.
glm::vec3 warp_colour(glm::vec3 base, std::uint64_t ms);

inline constexpr std::uint32_t kWarpSeed = 0x57415250;

// The generator's first four (scale, spin) pairs, drawn afresh from the seed: the same numbers
// for every build. They go, in order, to the lower parts whose models were read.
struct PartNumbers {
  float scale = 0.0f, spin = 0.0f;
};
std::array<PartNumbers, 4> warp_part_numbers();

void build_warp(engine::World& world);
void spin_warps(engine::World& world);
void despawn_warps(engine::World& world);

struct WarpsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::warps
