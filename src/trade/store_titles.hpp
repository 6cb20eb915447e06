#pragma once
// The title boxes over the sellers whose personal store is open (a click asks to browse that
// store), pushed apart so they do not cover one another; and the trade window's accept-lock tint
// and blinking warning.
#include "engine/core/world.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::trade {

void draw_store_titles(engine::World& world);
void spread_store_titles(engine::World& world);
void trade_blink(engine::World& world);

// The title on two lines, split at the space nearest its middle; one line without a space.
std::string split_title(std::string_view title);
// Greedy word wrap at `width` characters.
std::string wrap_speech(std::string_view text, std::size_t width);

}  // namespace orv::trade
