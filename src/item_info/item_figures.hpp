#pragma once
// Figures of one item from its record and its kind's definition: defence at its level, the
// additional option's line and value, maximum durability and the factor wear applies. Whole-number arithmetic, division rounding down.
#include "item_info/equipment.hpp"
#include "item_info/item_rules.hpp"

#include <cstdint>
#include <optional>

namespace orv::item_info {

// Defence of a piece at `level`; `flat` for shields (group 6).
std::uint32_t item_stat_by_level(const items::ItemDef& def, std::uint8_t level, bool excellent, bool ancient, bool flat);

// The game-text number of the item's additional option line and the value filled into it.
// Callers tell the options apart by the number: 88 damage, 89 magic damage, 90 defence rate,
// 91 defence; 92, 1087, 1088 and 1697 enter no figure.
struct OptionLine {
  std::uint32_t text = 0;
  std::uint16_t value = 0;
  friend bool operator==(const OptionLine&, const OptionLine&) = default;
};
std::optional<OptionLine> item_option_value(const items::Item& item);
// The value of the option when its line is `text`, else 0.
std::uint16_t option_value_for(const items::Item& item, std::uint32_t text);

// The kind's base (a staff's second base when it has one), the level (0 for groups above 13 and
// group 13 from index 51), the excellent gain (not for wing-like kinds and divine weapons) and
// the ancient gain, through the rule. 0 without a definition.
std::uint8_t item_max_durability(const items::Item& item, const std::optional<items::ItemDef>& def);
std::uint8_t item_max_durability(const items::Item& item);

// 0 when worn out, else 0.5, 0.7, 0.8 or 1.0 by the share of durability left.
float durability_factor(const items::Item& item, const std::optional<items::ItemDef>& def);
float durability_factor(const items::Item& item);

}  // namespace orv::item_info
