#pragma once
// The mix window beside the mix box: the machine's title, the tax, the mix button and the lines
// that say what the box amounts to. It is drawn again only when what it shows changes: the box's
// items, the request and result flags, the effects option, the machine or the bonus, the docking,
// or the machine's state outside the sparkle time.
#include "engine/core/world.hpp"
#include "items/item.hpp"

#include <cstdint>
#include <vector>

namespace orv::zaldrin {

inline constexpr const char* kMixPane = "zaldrin";

struct MixWindowKey {
  std::vector<items::Item> items;
  bool waiting = false;
  bool result_shown = false;
  bool enhanced = false;
  std::uint8_t group = 0;
  std::uint8_t bonus = 0;
  friend bool operator==(const MixWindowKey&, const MixWindowKey&) = default;
};

// The title's game text of a machine group.
std::uint32_t mix_title_text(std::uint8_t group);

// A line's y in the phone panel: the lines below the box move under the taller box and squeeze
// into base..376 above the button.
float phone_line_y(float y, float cell);

void mix_window_system(engine::World& world);

}  // namespace orv::zaldrin
