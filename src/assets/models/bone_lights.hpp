#pragma once
// Small glowing lights and flares carried at a model's bones: each a flat mesh child of the
// model with its own material. Every frame they follow their bone, face the camera while spinning
// in their own plane, pulse, keep their size whatever the model's scale, and hide while the model
// is faded out.
#include "orv/models/look_spec.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>

namespace engine {
class World;
}

namespace orv::assets {

struct BoneLight {
  std::size_t bone = 0;    // of the model's skeleton
  float amplitude = 0.0f;  // of the pulse
  float base = 1.0f;       // strength without the pulse
  glm::vec3 offset{0.0f};  // in the bone's space
  Rgb colour{1.0f, 1.0f, 1.0f};
  float spin = 0.0f;  // degrees per second about its facing axis
  glm::vec2 size{1.0f, 1.0f};
};

// Per frame, after the lights are spawned (the bone-lights plugin registers it). Does nothing
// without a camera.
void bone_light_flicker(engine::World& world);

}  // namespace orv::assets
