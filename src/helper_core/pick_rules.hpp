#pragma once
// The pick settings' verdict on a drop: which drops are wanted, which are precious, the name
// match, the start switches that preset the pick settings and the settings' one-line summary.
#include "helper_core/helper.hpp"
#include "items/item.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv::helper {

bool is_jewel(const items::Item& item);
// The gear row of an item's class: 0 weapons, 1 armour and shields, 2 wings, 3 rings and
// pendants; none for arrows, bolts and every other kind.
std::optional<std::size_t> gear_row_of(const items::Item& item);

// The item's three names the named-items list is matched against: with the option words, its
// title (given by the caller: the inventory's display title) and the table's plain name.
struct ItemTexts {
  std::array<std::string, 3> texts;
  std::size_t count = 0;
};
ItemTexts item_texts(const items::Item& item, std::string_view title);
bool item_name_matches(const std::vector<std::string>& names, const ItemTexts& texts);

// The pick settings want this drop (none: pelk). `named` is item_name_matches of the drop,
// asked only while `pick_named` is on.
bool drop_wanted(const Setup& setup, const items::Item* item, bool named);
// Without the founder pet: jewels, excellent and ancient items. With it out: only those the
// settings want, or named ones.
bool drop_precious(const Setup& setup, bool pet_out, const items::Item* item, bool named);

// The founder pet's pick rule: pelk always, an item as the settings want it.
inline bool pick_wanted(const Setup& setup, const items::Item& item, bool named) {
  return drop_wanted(setup, &item, named);
}

// The first pick rule that wants the drop, as the drop lines label it; empty for none.
std::string pick_label(const Setup& setup, const items::Item* item, bool named);

// ORV_HELPER_PICK_ALL, ORV_HELPER_LEAST, ORV_HELPER_ROWS, ORV_HELPER_NAMES.
void apply_pick_env(Setup& setup);

std::string gear_row_text(std::size_t row, const GearRow& r);
std::string names_text(const std::vector<std::string>& names);
std::string pick_summary(const Setup& setup);

}  // namespace orv::helper
