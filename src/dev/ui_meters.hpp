#pragma once
// Interface diagnostics for test logs.
// ORV_CHURN: each second, the largest number of interface nodes, texts, spans, fonts and images
// touched in one frame (and of nodes spawned), with the texts changed in the reporting frame.
// ORV_UI_CENSUS: outside the world, the interface entities still present and the windows and
// window pieces left behind, logged whenever that summary changes.
#include "engine/core/world.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace orv::dev {

// The per-kind maxima of one report: node, text, span, font, image, new.
using ChurnPeaks = std::array<std::uint32_t, 6>;
std::string churn_line(const ChurnPeaks& peaks);

struct CensusCounts {
  std::size_t nodes = 0;
  std::map<std::uint64_t, std::size_t> windows;  // window number -> nodes
  std::size_t cell_tint = 0, win_part = 0, item_view = 0, place_square = 0;
};
std::string census_line(const CensusCounts& counts);

void measure_ui_churn(engine::World& world);
void ui_census(engine::World& world);

}  // namespace orv::dev
