#pragma once
// Moving water: the ripple of the water tiles' texture coordinates, and the open sea of folder 25,
// a 50 x 50 vertex grid around the hero rebuilt every frame from four sine waves and the wave field.
#include "world/terrain/water_ripples.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::world {

// A wave queued by the boss-fight effects: centre cell, reach across and down, strength.
struct QueuedWave {
  std::int32_t column = 0, row = 0, reach_across = 0, reach_down = 0, strength = 0;
};

// The sea's wave field: two 256 x 256 height grids (index row * 256 + column; empty until first
// used), which one is current, and the stepping state of the field.
struct SeaWaves {
  std::array<std::vector<std::int32_t>, 2> grids;
  bool second_current = false;
  std::vector<QueuedWave> queued;
  float accumulator = 0.0f;  // seconds
  float drop_clock = 0.0f;   // seconds
  std::uint32_t drop_state = 0;
};

// The grid the sea mesh reads (empty until the field has run).
std::span<const std::int32_t> current_waves(const SeaWaves& waves);

// One frame of the wave field on the sea maps: whole 0.04-s steps (at most 0.2 s a frame); every
// 1.6 s a drop falls ahead of the hero; queued waves are added (each logged) and the list
// emptied; then the grids swap and the waves spread and fade.
void step_sea_waves(SeaWaves& waves, float delta_seconds, glm::vec2 hero);
// Back to the empty state (off the sea maps), when anything is left.
void reset_sea_waves(SeaWaves& waves);
// The ripples the effects asked for become queued waves (whole values, saturating); the list is
// emptied.
void take_ripples(SeaWaves& waves, WaterRipples& ripples);

// ---- the water's frames ---------------------------------------------------------------------------

// The water frame at a time: frame k = floor(t) mod n with t = (elapsed + offset) x 25, the next
// frame, and the cross-fade share f = t - floor(t) (0 without the cross-fade). Nothing is shown
// without frames, or at a time that is no number.
struct WaterFrame {
  std::size_t frame = 0;
  std::size_t next = 0;
  float fade = 0.0f;
  bool shown = false;
};
WaterFrame water_frame(double elapsed, double offset, std::size_t frames, bool crossfade);

// ---- ripples -----------------------------------------------------------------------------------

inline constexpr float kRippleStep = 0.04f;

// Adds the frame time; true when the ripple moves this frame (always in the enhanced look, else
// once the timer passes 0.04 s, keeping the remainder).
bool ripple_due(float& timer, float delta_seconds, bool enhanced);
// (2 x (elapsed + offset)) mod 2 pi, in 0..2 pi.
float ripple_phase(double clock_seconds);
// The moved v of a vertex with phase w: v + sin(5 w + phase) x 0.02.
float ripple_v(float v, float w, float phase);

// ---- the open sea --------------------------------------------------------------------------------

inline constexpr std::int32_t kSeaSide = 50;
inline constexpr std::size_t kSeaVertices = 2500;
inline constexpr std::size_t kSeaIndices = 14406;
inline constexpr float kSeaHeight = 350.0f;

// The first column and row of the grid around the hero (half-tile cells: 2 tx - 29, 2 ty - 19).
glm::ivec2 sea_grid_origin(float hero_x, float hero_y);

// The surface height of cell (c, r) at T milliseconds; 350 outside 0..255. An empty or short wave
// grid counts as flat.
float sea_height(std::int32_t c, std::int32_t r, double t_ms, std::span<const std::int32_t> waves);

// The triangle list of the grid (49 x 49 quads, split along alternating diagonals).
const std::vector<std::uint32_t>& sea_indices();

// The surface of one frame, shared by both sea layers.
struct SeaSurface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> colours;  // o, min(2.5 o, 1), min(3 o, 1)
  std::vector<float> fades;        // 0 on the border, 1 from the tenth vertex in
};
void build_sea_surface(SeaSurface& out, glm::vec2 hero, double t_ms, std::span<const std::int32_t> waves);

// One layer's vertex data: the surface plus one vertex straight above the hero (the coloured
// layer at 1,100,000, the plain one at 1,000,000) that keeps the mesh's bounds around the view.
struct SeaLayer {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
};
void build_sea_layer(SeaLayer& out, const SeaSurface& surface, glm::vec2 hero, bool coloured);

}  // namespace orv::world
