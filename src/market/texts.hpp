#pragma once
// The market's texts: numbers read from its fields, prices by currency, times left, an item's
// traits, sorted headers, the buy question's last sentence, and texts cut to a width.
#include "items/item.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::market {

// Spaces, apostrophes, commas and full stops removed, a run of digits that fits 32 bits.
std::optional<std::uint32_t> read_amount(std::string_view text);
// "{} TG", "{} pelk", "{} Wyndrel", else "Contact me".
std::string price_text_by_currency(std::uint8_t currency, std::uint64_t amount);
// "2d", "5h", "12m" (at least 1m).
std::string time_left_short(std::uint32_t seconds);
// "Luck Skill +12 2 exc".
std::string item_traits_text(const items::Item& item);
// The title with "▼" (descending) or "▲" when the column is the sorted one.
std::string sort_header_label(std::string_view title, std::uint8_t column, std::uint8_t sort);
// Column 0 takes what the fixed widths leave; each column starts where the previous one ends.
std::vector<std::pair<float, float>> column_spans(std::initializer_list<float> widths, float left, float right);
// "You can spend {} Tarn Gold now." or "You will have {} Tarn Gold left."
std::string buy_footnote(std::uint32_t gold, std::uint32_t may_spend, std::uint64_t cost);
// The text, or its longest prefix (whole characters) followed by "..." that fits; font 0 the
// default, 1 the pane's bold font.
std::string fit_text_ellipsis(std::string_view text, int font, float width);
float text_width(std::string_view text, int font);

}  // namespace orv::market
