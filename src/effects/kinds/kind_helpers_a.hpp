#pragma once
// Small pieces the orb, bolt, storm, mark, marker and slash steps share beyond the common kind
// helpers: the magic mark's size, stones with another sub flag, the fire of falling meteors, the
// explosion sheet with its blast point, and the spread of a spark direction with given angles.
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>

namespace orv::effects {

// The magic mark under a circle or a gathering: size 1 until the last 20 ticks, then 15 more a tick.
float magic_mark_size(std::int32_t life);


// The fire around a falling meteor or fireball: a shrinking, spinning, slowly rising fire strip
// (two draws: size, then angle).
Sprite meteor_fire(glm::vec3 pos, glm::vec3 colour);
// The explosion sheet with its blast point (queued first, so a full sprite list still sounds it).
void push_explosion_sheet(Scene& scene, glm::vec3 at, float size);

// The spark direction's spread with its two angles given: the axis turned about the vertical by
// `a`, then about its side (axis.y, -axis.x, 0) by `b`, normalised.
glm::vec3 spread_about(glm::vec3 axis, float a, float b);

}  // namespace orv::effects
