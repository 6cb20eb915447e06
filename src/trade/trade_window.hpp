#pragma once
// The frame, texts and buttons of the trade window, our store window and a browsed store; the
// windows module draws their item grids.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::trade {

// Entry 11 of the trade chain: redrawn only when the windows' record, the trade or the store
// changed.
void draw_trade_window(engine::World& world);

// The partner's level as a band: 400, 300, 200, 100, 50 or 10, and its colour.
struct LevelBand {
  std::uint16_t band = 10;
  engine::Color colour;
};
LevelBand level_band(std::uint16_t level);
engine::Color pelk_amount_colour(std::uint32_t amount);

}  // namespace orv::trade
