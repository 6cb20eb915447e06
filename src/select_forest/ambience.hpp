#pragma once
// The forest ambience of the select stage: the shafts stand still in the vanilla look; in the
// enhanced look they widen, wear the generated glow and shimmer, and motes drift down them.
// While the create window covers the stage, shafts and motes are hidden.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"
#include "select_forest/components.hpp"

#include <glm/vec3.hpp>

namespace orv::select_forest {

// 128 x 1 linear grey: a soft bell across the shaft with a faint fixed ripple, 0 at both edges.
engine::ImageData shaft_glow_pixels();

// Start-up: adds the glow image (drawn by the renderer only) and inserts ShaftGlow.
void make_shaft_glow(engine::World& world);

// The shaft's resting colour: (c, c, 0.95c).
engine::Color ray_colour(float brightness);
// The enhanced look's colour at elapsed time t: 0.3 c k with k = 1 + 0.2 sin(phase + 0.9 t).
engine::Color shimmer_colour(float brightness, float phase, float t);

// Where a mote stands at elapsed time t: s = fract(phase + t / 9) runs from the shaft's top (0)
// to its foot (1), swaying in x; it grows to full size halfway down.
struct MotePlace {
  glm::vec3 position{0.0f};
  float scale = 1.0f;
};
MotePlace mote_place(const Mote& mote, float t);

// Whether the enhanced look is asked for: the menu's enhanced looks, off while its options are not
// there; this is the one place that asks.
bool enhanced_look(const engine::World& world);

// Each frame on the select screen.
void animate_select_forest(engine::World& world);

}  // namespace orv::select_forest
