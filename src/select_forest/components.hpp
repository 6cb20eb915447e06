#pragma once
// What the select stage's light shafts and motes carry, and the flag that dims them while the
// create-character window covers the stage.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <glm/vec3.hpp>

#include <optional>

namespace orv::select_forest {

// A light shaft: its own material, its own texture (none when the file was missing), its
// brightness from the stage table and its shimmer phase.
struct Ray {
  engine::Handle<engine::StandardMaterial> material;
  std::optional<engine::Handle<engine::Image>> texture;
  float brightness = 1.0f;
  float phase = 0.0f;
};

// A mote drifting down a shaft from its top (`to`) to its foot (`from`).
struct Mote {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float phase = 0.0f;
  float sway = 0.0f;
};

// True while the create-character window covers the stage.
struct Dim {
  bool on = false;
  friend bool operator==(const Dim&, const Dim&) = default;
};

// The generated soft glow the shafts wear in the enhanced look.
struct ShaftGlow {
  engine::Handle<engine::Image> image;
};

}  // namespace orv::select_forest
