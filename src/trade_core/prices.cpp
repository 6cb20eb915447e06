/*
 * Turns amounts and currency codes into display text. The digits are grouped in one place, so
 * plain Pelk and jewel prices look alike.
 */
#include "trade_core/prices.hpp"

#include "i18n/text_table.hpp"
#include "shell/text.hpp"

namespace orv::trade {

std::string format_thousands(std::uint64_t amount) { return shell::grouped_digits(amount); }

std::string price_text(std::uint8_t currency, std::uint64_t amount) {
  if (currency == 0) return format_thousands(amount);
  // The plural form is chosen by the raw amount, while the text shows the grouped one, such as
  // 1,500.
  const char* key = currency == 1 ? "tooltip.jewels_of_phyrrin_count" : "tooltip.jewels_of_wyndrel_count";
  return i18n::tr_plural(key, amount, {{"amount", format_thousands(amount)}});
}

std::string currency_name(std::uint8_t currency) {
  if (currency == 0) return "pelk";
  return std::string(i18n::tr(currency == 1 ? "tooltip.jewels_of_phyrrin" : "tooltip.jewels_of_wyndrel"));
}

}  // namespace orv::trade
