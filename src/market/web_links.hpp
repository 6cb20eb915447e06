#pragma once
// The check a seller's name from the web front passes before it becomes a whisper.
#include <optional>
#include <string>
#include <string_view>

namespace orv::market {

// The name when it can be a player's: 1 to 10 bytes, no control characters and no white space.
std::optional<std::string> checked_seller_name(std::string_view name);

}  // namespace orv::market
