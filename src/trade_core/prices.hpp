#pragma once
// Amounts and prices as every price line writes them.
#include <cstdint>
#include <string>

namespace orv::trade {

// The decimal digits with "," before every group of three counted from the right.
std::string format_thousands(std::uint64_t amount);
inline std::string pelk_amount_text(std::uint32_t amount) { return format_thousands(amount); }

// Currency 0: format_thousands of the amount; 1: Jewels of Phyrrin; any other: Jewels of Wyndrel
// (the plural-aware texts, with {amount} filled).
std::string price_text(std::uint8_t currency, std::uint64_t amount);

// "pelk", "Jewels of Phyrrin" or "Jewels of Wyndrel".
std::string currency_name(std::uint8_t currency);

}  // namespace orv::trade
