#pragma once
// Lights that live for one frame (flickering object lights, torches, effect flares): the list the
// producers fill, the flickering lights' level at a clock tick, the dynamic light table built from
// the list, and the eased ground light the light passes and the grass draw with.
#include "world/objects/object_lights.hpp"
#include "world/render_switches.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace orv::world {

struct FrameLight {
  float x = 0.0f, y = 0.0f;  // world units
  glm::vec3 colour{0.0f};    // linear, negative darkens
  float range = 0.0f;        // tiles
};

// The frame's lights; producers append, the ground light pass takes the whole list each frame.
struct TerrainLights {
  std::vector<FrameLight> lights;
};

// Flickering lights farther than this from the hero (horizontally) are left out.
inline constexpr float kFlickerReach = 2400.0f;

// The seed of a 25 Hz tick: tick = elapsed ms / 40 (saturating, negative 0), then
// tick x 0x9E3779B9 ^ 0x2545F491.
std::uint32_t flicker_seed(float elapsed_seconds);
// The draw of light i: one xorshift step of seed ^ i.
float flicker_draw(std::uint32_t seed, std::uint32_t index);
// The level of a light for a draw r at t milliseconds (kind 0 steady, 2 random between a and b,
// 3 a flash with chance 1 / a, 1 and others a sine wave).
float flicker_level(const FlickerLight& light, float r, float t_ms);
// What the frame adds on the ground: a baked light only its swing around the baked strength, an
// animated-only light its level (never below 0).
float flicker_strength(const FlickerLight& light, float level);

// Appends the frame lights of the flickering lights near the hero; the animated-only ones only in
// the enhanced look. Returns the number of animated-only lights appended.
std::size_t push_flicker_lights(std::span<const FlickerLight> lights, float elapsed_seconds, glm::vec2 hero,
                                bool enhanced, std::vector<FrameLight>& out);

// Whether two frame-light lists are equal field by field (a NaN compares unequal).
bool same_frame_lights(std::span<const FrameLight> a, std::span<const FrameLight> b);

// Clears the table and adds every light to the grid points within its range:
// colour x (range - d) / range, d in tiles from the light to the point.
void fill_dynamic_light(DynamicLightTable& table, std::span<const FrameLight> lights);

// The ground's share of extra light: unchanged up to 0.3, then eased towards 0.6.
inline constexpr float kEaseKnee = 0.3f;
float ease_ground_light(float d);
glm::vec3 ease_ground_light(glm::vec3 d, bool raw);

// The ground colour of each grid index as the light passes see it: clamp(light + eased dynamic,
// 0, 1), alpha 1. An index past the light grid (or past the output) ends the client.
void eased_ground_light(const TerrainMap& map, std::span<const std::uint32_t> indexes, std::span<glm::vec4> out,
                        bool raw);

// The tiles the dynamic table lights: for each of its grid points the four tiles that share it,
// each with both coordinates in 0..251; each tile once, in the order first met.
std::vector<glm::ivec2> lit_tiles(const DynamicLightTable& table);

// The four alpha bytes of a tile's corners (x, y), (x+1, y), (x+1, y+1), (x, y+1), low byte first.
std::uint32_t packed_tile_alpha(std::span<const std::uint8_t> alpha, std::int32_t x, std::int32_t y);

// The height jitter of a light pass corner, in -jitter..+jitter, seeded by the corner and the
// hero's position.
float pass_jitter_offset(std::int32_t cx, std::int32_t cy, glm::vec3 hero, float jitter);
// A light pass corner relative to the hero: (cx 100 - hx, cy 100 - hy, height + lift + jitter - hz).
glm::vec3 pass_corner_position(std::int32_t cx, std::int32_t cy, std::span<const float> heights, glm::vec3 hero,
                               const PassLift& lift);

// What a corner's passes draw: add = the brightening pass's colour, mul = the darkening pass's.
struct PassCornerLight {
  glm::vec3 add{0.0f};
  glm::vec3 mul{1.0f};
};
PassCornerLight pass_corner_light(glm::vec3 base, glm::vec3 dynamic, bool raw);
// Whether a corner needs the brightening pass (a channel of add above 1/255) or the darkening
// pass (a channel of mul below 254/255).
bool needs_brightening(const PassCornerLight& corner);
bool needs_darkening(const PassCornerLight& corner);

}  // namespace orv::world
