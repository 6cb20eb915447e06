/*
 * Maps each known layout code to a translated text and builds a menu row from it, keeping the
 * caller's order and duplicates; no row is selected when the current code is not listed.
 */
#include "orv/tables/pad_layout_rows.hpp"

#include "i18n/text_table.hpp"

namespace orv::data {

std::vector<PadLayoutRow> pad_layout_rows(std::span<const std::uint8_t> codes, std::uint8_t current) {
  std::vector<PadLayoutRow> rows;
  for (std::uint8_t code : codes) {
    const char* key = code == 0 ? "menu.pad_tablet" : code == 1 ? "menu.pad_phone" : code == 2 ? "menu.pad_desktop" : nullptr;
    if (!key) continue;
    rows.push_back({std::string(i18n::tr(key)), code == current, 13, code});
  }
  return rows;
}

}  // namespace orv::data
