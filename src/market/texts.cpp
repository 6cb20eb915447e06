/*
 * Turns amounts, times and item traits into the short strings the market window draws, and reads
 * typed amounts back into numbers. The functions keep no state, so they can be called in any
 * order. Cutting text to a width rests on the same measurement that callers use to place it, so
 * what is cut here also fits there.
 */
#include "market/texts.hpp"

#include "canvas/text_metrics.hpp"
#include "fmt/format.h"
#include "trade_core/prices.hpp"

#include <bit>

namespace orv::market {

using trade::format_thousands;

// Separators are skipped wherever they stand, so "1,250" gives 1250 and "1.5" gives 15. Text
// without a digit gives nothing, which differs from "0". The limit is tested after each digit, so
// the 64-bit sum cannot overflow however long the text is.
std::optional<std::uint32_t> read_amount(std::string_view text) {
  std::uint64_t v = 0;
  bool any = false;
  for (char c : text) {
    if (c == ' ' || c == '\'' || c == ',' || c == '.') continue;
    if (c < '0' || c > '9') return std::nullopt;
    any = true;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (!any) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

std::string price_text_by_currency(std::uint8_t currency, std::uint64_t amount) {
  switch (currency) {
    case 0: return format_thousands(amount) + " TG";
    case 1: return format_thousands(amount) + " pelk";
    case 2: return format_thousands(amount) + " Wyndrel";
    default: return "Contact me";
  }
}

// Each unit is rounded down: 90000 seconds read "1d", 7199 read "1h" and 30 read "1m".
std::string time_left_short(std::uint32_t s) {
  if (s >= 86'400) return std::to_string(s / 86'400) + "d";
  if (s < 3'600) return std::to_string(std::max<std::uint32_t>(s / 60, 1)) + "m";
  return std::to_string(s / 3'600) + "h";
}

std::string item_traits_text(const items::Item& item) {
  std::vector<std::string> parts;
  if (item.luck) parts.emplace_back("Luck");
  if (item.skill) parts.emplace_back("Skill");
  // Groups above 11 show the option as a percentage, the others as four points per step, so option
  // 3 reads "+3%" or "+12".
  if (item.option != 0) parts.push_back(item.group > 11 ? fmt::format("+{}%", item.option) : fmt::format("+{}", item.option * 4));
  if (const int exc = std::popcount(static_cast<unsigned>(item.excellent & 0x3F)); exc > 0) parts.push_back(fmt::format("{} exc", exc));
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

std::string sort_header_label(std::string_view title, std::uint8_t column, std::uint8_t sort) {
  // sort holds the column in sort / 2 and the direction in its lowest bit: 5 is column 2,
  // descending.
  if (column != sort / 2) return std::string(title);
  return fmt::format("{} {}", title, sort % 2 ? "\u25BC" : "\u25B2");
}

// With widths 60 and 40 between 0 and 300, column 0 spans 0 to 200 and the others start at 200 and
// 260.
std::vector<std::pair<float, float>> column_spans(std::initializer_list<float> widths, float left, float right) {
  float fixed = 0.0f;
  for (float w : widths) fixed += w;
  std::vector<std::pair<float, float>> spans{{left, right - left - fixed}};
  float x = left + (right - left - fixed);
  for (float w : widths) {
    spans.emplace_back(x, w);
    x += w;
  }
  return spans;
}

std::string buy_footnote(std::uint32_t gold, std::uint32_t may_spend, std::uint64_t cost) {
  if (may_spend < cost) return fmt::format("You can spend {} Tarn Gold now.", format_thousands(may_spend));
  // The comparison keeps the unsigned subtraction from wrapping when the cost exceeds the gold.
  return fmt::format("You will have {} Tarn Gold left.", format_thousands(cost > gold ? 0 : gold - cost));
}

float text_width(std::string_view text, int font) {
  return canvas::text_width(text, font == 1 ? canvas::WrapFont::Bold : canvas::WrapFont::Regular);
}

std::string fit_text_ellipsis(std::string_view text, int font, float width) {
  if (text_width(text, font) <= width) return std::string(text);
  std::size_t end = text.size();
  while (end > 0) {
    // Steps back over UTF-8 continuation bytes, so the cut falls before a whole character.
    do --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    std::string cut = std::string(text.substr(0, end)) + "...";
    if (text_width(cut, font) <= width) return cut;
  }
  return "...";
}

}  // namespace orv::market
