#pragma once
// The bar's tips: while the pointer rests on an orb, a tube, the experience bar or a menu button,
// a small box above the bar shows the exact figures or the button's label; the gauge under the
// pointer is also the wiki's look-up spot "bar".
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "hud/bar/bar_parts.hpp"

#include <string>
#include <string_view>

namespace orv::hud {

// The tip's text for the hero's numbers (`fixed` for a menu button's label).
std::string bar_tip_text(Figure figure, const canvas::Stats& stats, std::string_view fixed);
// The box under the text: 5 units per byte plus 4 wide, at y 415..430, its left by the tip's kind
// and kept on the canvas (a tip wider than the canvas starts at its left edge).
canvas::Virt bar_tip_box(Figure figure, const canvas::Virt& node, std::string_view text);

// Each frame in the world screen.
void show_bar_tips(engine::World& world);

}  // namespace orv::hud
