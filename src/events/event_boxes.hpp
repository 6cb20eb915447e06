#pragma once
#include "engine/core/world.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv::events {

// The countdown line's text for a countdown kind, the seconds left filled in; empty for kinds
// without one.
std::string countdown_text(std::uint8_t kind, int remaining);

// The entry box's level brackets (min, max) for Ombrath Court (kind 4) or Skarvane Keep (6), by
// the hero's class code, and the index of the active one.
std::vector<std::pair<int, int>> entry_brackets(std::uint8_t kind, std::uint32_t class_code);
std::size_t active_bracket(const std::vector<std::pair<int, int>>& brackets, int level);

// System: the four boxes ("ev_count", "ev_timer", "ev_result", "ev_enter"), each rebuilt when
// its content changes.
void draw_event_boxes(engine::World& world);

}  // namespace orv::events
