#pragma once
// The glow effects lay over a model part (the quiver glow): drawn by brightening the part's
// corner colours.
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::assets {

// A colour laid over a part by an effect (mode 0: an added glow).
struct GlowLayer {
  std::uint32_t mode = 0;
  glm::vec3 colour{1.0f};
};

// The glow an effect keeps on a part: on or off, its strength and its layers (views of constant
// tables, so setting a glow copies nothing), or a colour of its own for a glow that changes every
// frame (the fortress statue's barrier).
struct PartGlow {
  bool on = false;
  float strength = 0.0f;
  std::span<const GlowLayer> layers{};
  std::optional<glm::vec3> colour;
};

}  // namespace orv::assets
