#pragma once
// Amounts as every price line writes them. Least form: trade's price texts join here once trade is
// built.
#include <cstdint>
#include <string>

namespace orv::trade {

// The decimal digits with "," before every group of three counted from the right.
std::string format_thousands(std::uint64_t amount);

// Currency 0: format_thousands of the amount; 1: Jewels of Phyrrin; any other: Jewels of Wyndrel
// (the plural-aware texts, with {amount} filled).
std::string price_text(std::uint8_t currency, std::uint64_t amount);

}  // namespace orv::trade
