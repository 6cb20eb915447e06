#pragma once
// The events' texts: numbered game texts filled the way the event boxes fill them.
#include "item_info/game_text.hpp"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace orv::events {

// Copies the template; at "%" the following digits, "-", "." and "l" are skipped, then "%%" gives
// "%" and any other character takes the next argument (nothing once they are used up); a "%" at
// the very end takes an argument too.
std::string fill_percent_args(std::string_view format, std::span<const item_info::TextArg> args);
// Game text n filled so.
std::string event_text(std::uint32_t n, std::initializer_list<item_info::TextArg> args = {});

}  // namespace orv::events
