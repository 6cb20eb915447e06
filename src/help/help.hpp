#pragma once
// The help window: F1 steps through the keys page, the chat page and closed. Both pages stand in
// the canvas's top-left corner as a panel of description lines.
#include "engine/core/app.hpp"
#include "item_info/desc_lines.hpp"

#include <cstdint>
#include <vector>

namespace orv::help {

// The page's lines: 0 the keys page, 1 the chat page (its "/resetstats" line only on world 0).
std::vector<item_info::DescLine> help_lines(std::uint8_t page, std::uint16_t world_offset);

void help_window(engine::World& world);

struct HelpPlugin {
  void build(engine::App& app);
};

}  // namespace orv::help
