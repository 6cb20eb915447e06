/*
 * Chooses the wiki page for an item and builds the query that describes one concrete copy.
 * item_wiki_target goes from the specific to the general: the item's own page when
 * item_query_extras gives anything, then the page of its level, then the plain page of its kind.
 * The gate is tested before all of these, so an item whose kind has no page never reaches them.
 */
#include "web/item_page.hpp"

#include "item_info/item_figures.hpp"
#include "items/item_models.hpp"
#include "items/item_sets.hpp"
#include "shell/content.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace orv::web {
namespace {

// Tells whether the kind takes a query at all. `option_type_counts` is set for each accepted index
// of group 12 but only for index 30 in group 13; groups 0 to 11 pass except for two indices of
// group 4.
bool has_extras_kind(const items::Item& item, bool& option_type_counts) {
  const std::uint16_t i = item.index;
  option_type_counts = false;
  if (item.group == 12) {
    if (!(i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50)) return false;
    option_type_counts = true;
    return true;
  }
  if (item.group == 13) {
    if (!(i == 8 || i == 9 || i == 12 || i == 13 || i == 30 || (i >= 21 && i <= 28))) return false;
    option_type_counts = i == 30;
    return true;
  }
  if (item.group >= 14) return false;
  if (item.group == 4 && (i == 7 || i == 15)) return false;
  return true;
}

std::string set_slug(std::string_view name) {
  std::vector<std::string> runs(1);
  for (char c : shell::ascii_lower(name)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) runs.back() += c;
    else if (!runs.back().empty()) runs.emplace_back();
  }
  // A separator at the end of the name leaves an empty run, which would put a hyphen at the end of
  // the slug: "Ab Cd!" must give "ab-cd".
  if (runs.back().empty()) runs.pop_back();
  return fmt::format("{}", fmt::join(runs, "-"));
}

std::optional<std::string> set_name_of(const items::Item& item) {
  // Only the low two bits select the tier; 0 and 3 name no set.
  const std::uint8_t type = item.ancient_set & 3;
  if (type != 1 && type != 2) return std::nullopt;
  const auto& sets = items::item_sets();
  if (!sets) return std::nullopt;
  const std::uint32_t key = items::item_kind_key(item.group, item.index);
  if (key >= sets->types.size()) return std::nullopt;
  const std::uint8_t id = type == 1 ? sets->types[key].first : sets->types[key].second;
  if (id < 1 || id > 254 || id >= sets->sets.size()) return std::nullopt;
  return sets->sets[id].name;
}

}  // namespace

std::string item_query_extras(const items::Item& item) {
  bool option_type_counts = false;
  if (!has_extras_kind(item, option_type_counts)) return {};
  std::vector<std::string> pieces;
  if (item.level != 0) pieces.push_back(fmt::format("lvl={}", item.level));
  if (auto option = item_info::item_option_value(item)) {
    pieces.push_back(fmt::format("add={}", option->value));
    if (option_type_counts) pieces.push_back(fmt::format("ot={}", item.option_high));
  }
  if (item.luck) pieces.emplace_back("luck=1");
  if (item.skill) pieces.emplace_back("skill=1");
  if (auto set = set_name_of(item)) {
    pieces.push_back("anc=" + set_slug(*set));
    // Turns the stored step back into the bonus: 1 gives 5 and 2 gives 10.
    if (item.ancient_bonus != 0) pieces.push_back(fmt::format("bonus={}", item.ancient_bonus * 5));
  } else if ((item.excellent & 0x3F) != 0) {
    std::vector<int> bits;
    for (int b = 0; b < 6; ++b)
      if (item.excellent & (1 << b)) bits.push_back(b + 1);
    // Bits 0 to 5 are written as 1 to 6, so 0x05 becomes "exc=1,3". This branch is not reached for
    // a copy whose set has a name.
    pieces.push_back(fmt::format("exc={}", fmt::join(bits, ",")));
  }
  return fmt::format("{}", fmt::join(pieces, "&"));
}

bool item_kind_has_page(std::uint8_t group, std::uint16_t index) {
  return items::item_model_file(group, index).has_value() && shell::content_enabled(shell::item_content_tier(group, index));
}

WikiTarget item_wiki_target(const items::Item& item, bool gate) {
  if (gate && !item_kind_has_page(item.group, item.index)) return GuidePage{"guide-tarn-gold-shop.html"};
  if (!item_query_extras(item).empty()) return ItemOfPage{item};
  // Kinds that take a query have left by now if their level is not 0, since the level alone makes
  // the query non-empty.
  if (item.level != 0) return ItemLevelPage{item.group, item.index, item.level};
  return ItemPage{item.group, item.index};
}

}  // namespace orv::web
