/*
 * Splits one product line at its tabs and converts the columns, giving up at the first rule the
 * line breaks. Numbers go through column(), which gives nothing for a missing or unusable one; the
 * caller then refuses the line or falls back. The row is filled only after every check has passed.
 */
#include "shell/catalogue.hpp"

#include "shell/lists.hpp"
#include "shell/text.hpp"

namespace orv::shell {
namespace {

template <class T>
std::optional<T> column(const std::vector<std::string_view>& columns, std::size_t i) {
  if (i >= columns.size()) return std::nullopt;
  return parse_unsigned<T>(trim(columns[i]));
}

}  // namespace

std::optional<CatalogueRow> read_catalogue_row(std::string_view line, const KnownItemKind& known_item) {
  std::vector<std::string_view> columns;
  while (true) {
    auto tab = line.find('\t');
    // Without a further tab this takes the whole remainder, so the last column is kept. Empty
    // columns are kept as well, which holds the later ones at their fixed places.
    columns.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (columns.size() < 11) return std::nullopt;  // eleven columns at least

  // Parsed at the width of the row's field, so a group of 256 is refused, not wrapped to 0.
  auto group = column<std::uint8_t>(columns, 7);
  auto index = column<std::uint16_t>(columns, 8);
  auto level = column<std::uint8_t>(columns, 9);
  if (!group || !index || !level) return std::nullopt;
  // Without a lookup function every line is refused.
  if (!known_item || !known_item(*group, *index)) return std::nullopt;

  auto number_a = column<std::uint32_t>(columns, 2);
  auto id = column<std::uint32_t>(columns, 0);
  if (!number_a || !id) return std::nullopt;
  // A line with only 11 or 12 columns, or with an unusable column 12, takes the number from column
  // 2.
  auto number_b = column<std::uint32_t>(columns, 12).value_or(*number_a);

  auto kind = column<std::uint64_t>(columns, 3);
  auto flag = column<std::uint8_t>(columns, 4);
  auto number_c = column<std::uint32_t>(columns, 5);
  auto number_d = column<std::uint32_t>(columns, 6);
  auto number_e = column<std::uint32_t>(columns, 10);
  if (!kind || !flag || !number_c || !number_d || !number_e) return std::nullopt;
  if (*kind != 0 && *kind != 2) return std::nullopt;

  CatalogueRow row;
  row.id = *id;
  row.name = std::string(trim(columns[1]));
  row.number_a = *number_a;
  row.kind = *kind;
  row.flag = *flag != 0;
  row.number_c = *number_c;
  row.number_d = *number_d;
  row.item_group = *group;
  row.item_index = *index;
  row.item_level = *level;
  row.number_e = *number_e;
  if (columns.size() > 11) row.texts = split_semicolon_list(columns[11], {});
  row.number_b = number_b;
  return row;
}

}  // namespace orv::shell
