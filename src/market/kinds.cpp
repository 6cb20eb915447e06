/*
 * Sorts items by group and index into the market's terms: worn or not, a category class, and a key
 * that like items share. item_kind_key and stack_row_detail both ask wearable_kind, because only
 * on a worn kind is durability compared with the item's full value. Nothing here keeps state.
 */
#include "market/kinds.hpp"

#include "item_info/item_figures.hpp"
#include "items/item_def.hpp"
#include "market/texts.hpp"

#include "fmt/format.h"

#include <initializer_list>
#include <string_view>

namespace orv::market {
namespace {

// Both ends count: {30, 30} is the single index 30.
struct Span {
  std::uint16_t from, to;
};
bool within(std::uint16_t i, std::initializer_list<Span> spans) {
  for (const Span& s : spans)
    if (i >= s.from && i <= s.to) return true;
  return false;
}

}  // namespace

bool wearable_kind(std::uint8_t group, std::uint16_t index) {
  if (group <= 11) return true;
  if (group == 12) return within(index, {{0, 6}, {36, 43}, {49, 50}, {130, 135}});
  if (group == 13)
    return within(index, {{0, 5}, {8, 10}, {12, 13}, {20, 28}, {30, 30}, {37, 42}, {64, 65}, {67, 68}, {76, 76}, {80, 80},
                          {106, 106}, {122, 123}});
  return false;
}

std::optional<KindKey> item_kind_key(const items::Item& item) {
  if (item.option || item.option_high || item.excellent || item.ancient_set || item.harmony_kind || item.harmony_level ||
      item.luck || item.skill || item.add_option)
    return std::nullopt;
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  if (!wearable_kind(g, i)) {
    if (g == 13 && (i == 4 || i == 5)) return std::nullopt;
    std::uint8_t extra = 0;
    // For the kinds listed here durability is part of the key, so two items with 3 and 1 are
    // different variants. Other unworn kinds ignore it and keep 0.
    if (g == 13 && within(i, {{32, 34}})) extra = item.durability;
    if (g == 14 && within(i, {{0, 8}, {29, 29}, {35, 40}, {46, 50}, {53, 53}, {85, 87}, {90, 90}, {101, 101}}))
      extra = item.durability;
    return KindKey{i, g, item.level, extra};
  }
  if (g == 13 && (i == 4 || i == 5)) return std::nullopt;
  // A worn kind shares a key only at full durability: one at 20 of 30 stands alone.
  if (item.durability != item_info::item_max_durability(item)) return std::nullopt;
  return KindKey{i, g, item.level, 0};
}

// The first match decides, so the order counts: group 12, index 15 is class 5 only because its
// test comes before index < 25, which would give 6.
std::uint8_t kind_class(std::uint8_t group, std::uint16_t index) {
  if (group <= 5) return 1;
  if (group == 6) return 2;
  if (group <= 11) return 3;
  if (group == 15) return 6;
  if (group == 12) {
    if (within(index, {{0, 6}, {36, 43}, {49, 50}})) return 4;
    if (index == 15 || index == 30 || index == 31) return 5;
    if (index < 25) return 6;
  }
  if (group == 14 && within(index, {{13, 14}, {16, 16}, {22, 22}, {31, 31}, {41, 42}})) return 5;
  // An item without a definition skips the name test and is classed by its numbers alone.
  if (const auto def = items::item_def(group, index)) {
    for (std::string_view prefix : {"Orb of", "Scroll of", "Parchment of"})
      if (def->name.starts_with(prefix)) return 6;
  }
  if (group == 13) {
    if (within(index, {{0, 5}, {37, 37}})) return 7;
    if (within(index, {{8, 13}, {20, 28}})) return 8;
    return 9;
  }
  return 9;
}

std::string stack_row_detail(const items::Item& item) {
  std::string traits = item_traits_text(item);
  if (!traits.empty() || !wearable_kind(item.group, item.index)) return traits;
  const std::uint8_t full = item_info::item_max_durability(item);
  return item.durability < full ? fmt::format("life {}/{}", item.durability, full) : std::string();
}

}  // namespace orv::market
