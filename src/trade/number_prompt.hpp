#pragma once
// The modal number box: our Pelk offer in a trade (kind 0) or a store slot's price (kind 1).
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::trade {

void open_number_prompt(engine::World& world, std::uint8_t kind, std::uint8_t slot);
// Focus, the digits-only filter, and the box drawn when the prompt changed.
void draw_number_prompt(engine::World& world);
// Enter in the field or the OK button: a valid number closes the box and acts.
void number_prompt_submit(engine::World& world);

// The field's digits as an unsigned 32-bit number; none without digits or above 4294967295.
std::optional<std::uint32_t> read_box_number(std::string_view text);
// Whether an offer of n fits what we hold (the bag's Pelk plus our Pelk in the box), added in 64
// bits so that a sum near the top of the range does not wrap.
bool offer_fits(std::uint32_t carried, std::uint32_t in_box, std::uint32_t n);

}  // namespace orv::trade
