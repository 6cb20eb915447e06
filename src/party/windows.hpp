#pragma once
// The party window ("party") and the party rules window ("party_rules"), drawn with the painter
// when what they show changed.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::party {

// The fill width of a member's life bar (147 units full); 64-bit, so huge lives never wrap.
std::uint32_t life_fill_width(std::uint32_t life, std::uint32_t max_life);

void draw_party_window(engine::World& world);
void draw_party_rules(engine::World& world);

}  // namespace orv::party
