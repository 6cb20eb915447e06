#pragma once
// The anchors the world builder leaves for the fire effects: where torches, pyres, braziers,
// puffs, sparks, flame spots, bubbles and glow sprites burn. They carry no mesh; the fire systems
// find them by these markers and burn at their transforms.
#include <glm/vec3.hpp>

#include <cstdint>

namespace orv::world {
struct GlowSpriteDef;
}

namespace orv::fire {

// A torch flame; the owning object's angles in degrees.
struct Torch {
  glm::vec3 angles{0.0f};
  bool flag = false;
};

struct Pyre {
  float strength = 1.0f;
  float scale = 1.0f;
  bool flag = false;
};

struct Brazier {
  float scale = 1.0f;
  bool flag = false;
};

// A puff of smoke or spray; the flag is set for objects of type 132.
struct Puffer {
  glm::vec3 size{8.0f};
  bool flag = false;
};

struct Sparkler {};

// A flame on the ground; the object's z angle in degrees.
struct FlameSpot {
  float angle = 0.0f;
};

struct Bubbler {};

// A glowing sprite: its definition (a static table row), the width in pixels of its texture
// (64 when the texture does not load), the object's z angle and the object's seed.
struct Glint {
  const world::GlowSpriteDef* def = nullptr;
  float size = 64.0f;
  float angle = 0.0f;
  std::uint32_t seed = 0;
};

}  // namespace orv::fire
