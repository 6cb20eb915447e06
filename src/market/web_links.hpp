#pragma once
// The web front's market pages opened in the browser, and the check a seller's name from the web
// front passes before it becomes a whisper.
#include "market/market.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace orv::market {

// The market page, or an item kind's page with its name (the name percent-encoded).
std::string market_page_url(const std::optional<Kind>& kind, std::string_view name);
// Opened by argument vector (xdg-open with the link as its one argument), never through a shell.
void open_market_page(const std::optional<Kind>& kind, std::string_view name);

// The name when it can be a player's: 1 to 10 bytes, no control characters and no white space.
std::optional<std::string> checked_seller_name(std::string_view name);

}  // namespace orv::market
