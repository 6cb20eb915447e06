#pragma once
// The developer switch ORV_MARKET: a script of steps played into the open market window, one
// every 1.5 s, each doing what a click, a typed field or a confirmed question would do. The buy
// and list steps send without a question box, so every packet a step sends is logged.
#include "engine/core/world.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orv::market {

// Steps split at ";", each trimmed; empty steps dropped.
std::vector<std::string> split_script(std::string_view script);

// Position 10 of the market chain.
void market_dev(engine::World& world);

}  // namespace orv::market
