#pragma once
// The event entry requests: the developer switch ORV_ENTER, the entry box's bracket button, the
// Zaldrin Castle question's answer and the event items used from the bag.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::events {

// "kind:number", each 0..255 with an optional "+"; nothing for anything else.
std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_enter_switch(std::string_view text);

void enter_from_env(engine::World& world);
void press_enter_button(engine::World& world);
void confirm_zaldrin_castle_entry(engine::World& world);
void ask_event_opening(engine::World& world);

}  // namespace orv::events
