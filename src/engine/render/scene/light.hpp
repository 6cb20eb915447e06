#pragma once
// Light for lit materials, and what a camera does to every colour at the end: distance fog and
// tone mapping. Lighting is deliberately plain (Lambert): lit colour = base × (ambient + Σ lights)
// + emissive, with colours in linear units where 1 is "full".
#include "engine/core/color.hpp"

#include <cstdint>

namespace engine {

// Resource. brightness 0 switches it off.
struct AmbientLight {
  Color color = colors::white;
  float brightness = 0.1f;
  friend bool operator==(const AmbientLight&, const AmbientLight&) = default;
};

// Component: light along the entity's forward (-Z) direction. Up to 4 are used.
struct DirectionalLight {
  Color color = colors::white;
  float illuminance = 1.0f;
  friend bool operator==(const DirectionalLight&, const DirectionalLight&) = default;
};

// Component: light from the entity's position, falling off as 1 / (1 + d²) × smooth cut at
// `range`. Up to 8 are used (the nearest to each camera).
struct PointLight {
  Color color = colors::white;
  float intensity = 1.0f;
  float range = 20.0f;
  friend bool operator==(const PointLight&, const PointLight&) = default;
};

struct FogFalloff {
  enum class Kind : std::uint8_t { Linear, Exponential, ExponentialSquared };
  Kind kind = Kind::Linear;
  float start = 0.0f;    // Linear
  float end = 100.0f;    // Linear
  float density = 0.0f;  // Exponential kinds
  static FogFalloff linear(float start, float end) { return {Kind::Linear, start, end, 0.0f}; }
  static FogFalloff exponential(float density) { return {Kind::Exponential, 0.0f, 0.0f, density}; }
  friend bool operator==(const FogFalloff&, const FogFalloff&) = default;
};

// Component on a camera: materials with fog enabled fade towards `color` with the distance from
// the camera; `directional_light_color` tints the fog looking towards the first directional
// light (alpha 0: off).
struct DistanceFog {
  Color color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  Color directional_light_color = colors::transparent;
  float directional_light_exponent = 8.0f;
  FogFalloff falloff;
  friend bool operator==(const DistanceFog&, const DistanceFog&) = default;
};

// Component on a camera: applied to each colour in the shader, before it is written.
enum class Tonemapping : std::uint8_t { None, Reinhard, ReinhardLuminance, AcesFitted };

}  // namespace engine
