#pragma once
// The market window's background, made at start-up instead of read from the game data: a dark,
// warm, grainy 384 x 384 surface of seamless value noise.
#include "engine/core/world.hpp"

#include <cstdint>
#include <vector>

namespace orv::market {

inline constexpr std::uint32_t kPaperSize = 384;
// RGBA8, row by row; the same on every run and machine.
std::vector<std::uint8_t> paper_pixels();
// Start-up: the image and the MarketPaper resource.
void market_paper_make(engine::World& world);

}  // namespace orv::market
