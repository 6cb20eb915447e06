#pragma once
// The event entry requests: the developer switch ORV_ENTER, the entry box's bracket button, the
// Zaldrin Castle question's answer and the event items used from the bag.
#include "engine/core/world.hpp"
#include "net/packet.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::events {

// "kind:number", each 0..255 with an optional "+"; nothing for anything else.
std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_enter_switch(std::string_view text);

// The request of the switch's text at a Unix time: once per run (`used`), 3..49 s past the hour,
// kinds 4 and 6 only; a text that does not parse leaves the switch unspent.
std::optional<net::Packet> enter_switch_request(std::string_view text, std::int64_t unix_secs, bool& used);

void enter_from_env(engine::World& world);
void press_enter_button(engine::World& world);
void confirm_zaldrin_castle_entry(engine::World& world);
void ask_event_opening(engine::World& world);

}  // namespace orv::events
