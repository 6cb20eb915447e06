#pragma once
// Floating combat numbers: damage numbers and the miss word rise from the actor that was hit,
// shrink, fade and vanish within 1 1/3 s. Each is a Point that owns one small node per glyph, cut
// from the digit sheet (the first of Sheets) and placed each frame by projecting world points
// through the world camera, so a number keeps its place over the actor while the camera moves.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class App;
class Commands;
class World;
}  // namespace engine

namespace orv::hud {

struct Sheets;

struct Point {
  std::vector<engine::Entity> glyphs;  // left to right
  bool number = true;                  // false: the miss word
  std::uint32_t value = 0;             // 0 for the miss word
  glm::vec3 position{0.0f};            // the anchor in the world, fixed at spawn
  glm::vec3 colour{1.0f};              // linear RGB
  float size = 15.0f;                  // starting glyph size in world units
  float age = 0.0f;                    // seconds
};

// Cells of the digit sheet, in texels: digit d at x 48 d .. 48 d + 48, y 0 .. 48; the miss word
// at x 0 .. 96, y 51 .. 96.
inline constexpr float kDigitCell = 48.0f;

// Spawns the glyph nodes (hidden until the next placement) and then the Point. A number shows
// `value` in decimal, one glyph per digit; the miss word is one glyph.
void spawn_point(engine::Commands& commands, const Sheets& sheets, glm::vec3 position, bool number,
                 std::uint32_t value, glm::vec3 colour, float size);

// Each frame after the update, before the interface layout: ages, rises, shrinks, fades and
// places every Point's glyphs; removes those whose life ran out.
void animate_points(engine::World& world);

// On leaving the world: every Point goes with its glyphs.
void clear_points(engine::World& world);

void add_points_systems(engine::App& app);

}  // namespace orv::hud
