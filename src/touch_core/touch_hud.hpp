#pragma once
// The phone HUD's numbers: the head bars' fills, the experience line's progress through the level,
// the stick's knob and the square cut of a carried slot's picture.
#include "engine/ui/image_node.hpp"

#include <glm/vec2.hpp>

#include <cstdint>

namespace orv::touch {

// The experience a level ends at.
std::uint64_t level_experience(std::uint64_t level);
// Percent of the way from the level's start to its end; never quite full (at most 99.99).
float experience_percent(std::uint16_t level, std::uint64_t experience);
// Percent of a bar; 0 without a maximum.
float bar_percent(std::uint32_t value, std::uint32_t maximum);

// The finger's offset from the stick's centre, kept within the ring of radius r.
glm::vec2 stick_knob_offset(glm::vec2 offset, float r);

// The centred square of a picture's rectangle: an atlas cell cut so the picture keeps its shape in
// a round face.
engine::ImageRect centred_square(engine::ImageRect r);

}  // namespace orv::touch
