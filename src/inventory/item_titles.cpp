// An item's title and heading and the option rows of its description.
#include "inventory/item_desc.hpp"

#include "inventory/desc_colours.hpp"

#include "item_info/game_text.hpp"
#include "item_info/item_figures.hpp"
#include "item_info/item_rules.hpp"
#include "items/item_names.hpp"
#include "shell/text.hpp"

#include <array>

namespace orv::inventory {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

constexpr bool in_range(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

using namespace colour;

// An option row: a numbered game text, filled, in the options' light blue unless told otherwise.
DescRow option_row(std::uint32_t number, std::initializer_list<item_info::TextArg> args, std::uint8_t colour = kLightBlue) {
  return {game_text_fmt(number, args), 0, colour};
}

// Kinds whose name stays the plain display name: they name no excellent options.
bool keeps_plain_title(std::uint8_t g, std::uint16_t i) {
  if (item_info::is_divine_weapon(g, i)) return true;
  switch (g) {
    case 12:
      return in_range(i, 3, 6) || i == 30 || i == 31 || in_range(i, 36, 40) || i == 42 || i == 43 || i == 49 ||
             i == 50 || in_range(i, 136, 143);
    case 13: return i == 30;
    default: return false;
  }
}

// Tested only after special_item_name has declined the item. Kinds listed here keep their display
// name even with excellent bits set, where others would get text 620 in front.
bool plain_title_after_special(std::uint8_t g, std::uint16_t i) {
  switch (g) {
    case 12: return i <= 2 || i == 11 || in_range(i, 32, 34) || i == 41;
    case 13: return i == 7 || i == 10 || i == 11 || i == 14 || i == 15 || i == 19 || i == 20 || i == 31 || in_range(i, 32, 38);
    case 14:
      return i == 7 || i == 11 || i == 21 || in_range(i, 23, 26) || i == 28 || i == 29 || in_range(i, 32, 34) ||
             in_range(i, 41, 44);
    default: return false;
  }
}

// One entry of a kind's own list: the number of the game text and the value filled into it. The
// entry's position in the list is the excellent bit it answers to.
struct OwnOption {
  std::uint32_t text = 0;
  std::uint16_t value = 0;
};

// The kinds that read their excellent bits against a list of their own, by bit.
std::vector<OwnOption> own_option_list(const items::Item& item) {
  const std::uint16_t i = item.index;
  const auto l = static_cast<std::uint16_t>(item.level);
  // Grows by 5 for each item level: level 0 gives 50 and level 9 gives 95. The fourth entry of
  // (13, 30) runs from 10 in the same way, so level 9 gives 55.
  const auto grown = static_cast<std::uint16_t>(50 + 5 * l);
  if (item.group == 13 && i == 30) return {{740, grown}, {741, grown}, {742, 3}, {954, static_cast<std::uint16_t>(10 + 5 * l)}};
  if (item.group == 12 && (in_range(i, 3, 6) || i == 42 || i == 49)) return {{740, grown}, {741, grown}, {742, 3}};
  if (item.group == 12 && (in_range(i, 36, 40) || i == 43 || i == 50)) return {{742, 5}, {1673, 5}, {1674, 5}, {1675, 5}};
  return {};
}

// The text number for a skill's row. 0 means there is none, and item_option_rows tests for it
// before building the row.
std::uint32_t skill_text(std::uint16_t skill) {
  switch (skill) {
    case 18: return 80;
    case 19: return 81;
    case 20: return 82;
    case 21: return 83;
    case 22: return 84;
    case 23: return 85;
    case 24: return 86;
    case 49: return 745;
    case 56: return 98;
    case 60: return 1210;
    case 62: return 1189;
    case 66: return 1186;
    case 76: return 1928;
    default: return 0;
  }
}

// Decides whether a set luck flag is shown at all. Groups 0 to 11 take it except (4, 7) and (4,
// 15); in groups 12 and 13 only the listed indexes do.
bool takes_luck(std::uint8_t g, std::uint16_t i) {
  if (g == 4) return i != 7 && i != 15;
  if (g <= 11) return true;
  if (g == 12) return i <= 6 || in_range(i, 36, 43) || i == 49 || i == 50;
  return g == 13 && i == 30;
}

// The excellent options' base text of weapon kinds: 629 for the physical ones, 631 for staves.
std::optional<std::uint32_t> weapon_option_base(std::uint8_t g, std::uint16_t i) {
  if (g <= 4 || (g == 13 && (i == 13 || i == 26 || i == 28))) return 629;
  if (g == 5 || (g == 13 && (i == 12 || i == 25 || i == 27))) return 631;
  return std::nullopt;
}

bool armour_kind(std::uint8_t g, std::uint16_t i) {
  return (g >= 6 && g <= 11) || (g == 13 && (i == 8 || i == 9 || in_range(i, 21, 24)));
}

// Adds one group per set excellent bit, from bit 5 down to bit 0. Kinds that are neither weapon
// nor armour leave early, so their bits add nothing here. The weapon test comes first and decides
// which set of texts is used.
void excellent_option_rows(std::vector<DescRows>& groups, const items::Item& item) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  const std::optional<std::uint32_t> weapon = weapon_option_base(g, i);
  const bool armour = armour_kind(g, i);
  if (!weapon && !armour) return;
  for (int bit = 5; bit >= 0; --bit) {
    if ((item.excellent & (1u << bit)) == 0) continue;
    DescRow row;
    if (weapon) {
      const std::uint32_t x = *weapon;
      switch (bit) {
        case 5: row = option_row(628, {}); break;
        case 4: row = option_row(x, {}); break;
        // The text after the base, filled with 2: 630 when the base is 629, 632 when it is 631.
        case 3: row = option_row(x + 1, {2}); break;
        case 2: row = option_row(633, {7}); break;
        case 1: row = option_row(634, {}); break;
        default: row = option_row(635, {}); break;
      }
    } else {
      // Armour texts run against the bits: bit 5 gives 622 and bit 0 gives 627.
      row = option_row(static_cast<std::uint32_t>(627 - bit), {});
      // Bit 0's text is shown with 40% where the game text says 30%. A text without "30%" passes
      // through unchanged.
      if (bit == 0) row.text = shell::replace_all(row.text, "30%", "40%");
    }
    groups.push_back({std::move(row)});
  }
}

}  // namespace

// The order of the tests decides the title. Plain kinds leave before special_item_name is asked, a
// special name wins over the excellent prefix, and the prefix is added only when neither list
// holds the kind and an excellent bit is set.
std::string item_title(const items::Item& item) {
  std::string name = items::item_display_name(item).text;
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  if (keeps_plain_title(g, i)) return name;
  if (items::special_item_name(item, name)) return name;
  if (plain_title_after_special(g, i)) return name;
  if (item.excellent != 0) return game_text(620) + " " + name;
  return name;
}

DescRow item_heading(const items::Item& item, const DescTables& tables) {
  const std::optional<items::ItemDef> def = tables.def_of ? tables.def_of(item.group, item.index) : std::nullopt;
  // Only the number of groups matters for the colour, so no skill value function is passed and the
  // rows are built with 0 in its place. Without a definition the count is 0, whatever options the
  // item has.
  const std::size_t groups = def ? item_option_rows(item, def->skill, {}).size() : 0;
  return {item_title(item), 1, item_info::item_name_colour(item, groups)};
}

// Shortens a title such as "Excellent Sword" to "Exc. Sword". The match is on the English word and
// its trailing space, so a title that starts with any other text comes back whole.
std::string short_item_name(const items::Item& item) {
  const std::string text = item_heading(item).text;
  constexpr std::string_view kPrefix = "Excellent ";
  if (text.size() >= kPrefix.size() && std::string_view(text).substr(0, kPrefix.size()) == kPrefix)
    return "Exc. " + text.substr(kPrefix.size());
  return text;
}

// Builds the option rows as groups in display order: the kind's own excellent list, skill, luck,
// the item option, the common excellent options, then the fixed rows of (13, 20). item_heading
// uses the number of groups, so adding or splitting one can also change the title's colour.
std::vector<DescRows> item_option_rows(const items::Item& item, std::uint16_t skill, const SkillValue& skill_value) {
  std::vector<DescRows> groups;
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;

  const std::vector<OwnOption> own = own_option_list(item);
  // The list's length limits which bits are read: a list of three covers bits 0 to 2, and a higher
  // bit adds no row.
  for (std::size_t bit = 0; bit < own.size(); ++bit)
    if (item.excellent & (1u << bit)) groups.push_back({option_row(own[bit].text, {own[bit].value})});

  if (skill != 0 && item.skill) {
    const std::uint16_t value = skill_value ? skill_value(skill) : 0;
    DescRows group;
    if (const std::uint32_t text = skill_text(skill)) {
      group.push_back(option_row(text, {value}));
      if (skill == 49) group.push_back(option_row(179, {}, kRedBar));
      if (skill == 62) group.push_back(option_row(1201, {}, kRedBar));
    }
    // Pushed even when skill_text knows no text, so such a skill adds a group without rows that
    // still counts in item_heading.
    groups.push_back(std::move(group));
  }

  if (item.luck && takes_luck(g, i)) groups.push_back({option_row(87, {}), option_row(94, {})});

  if (item.option != 0) {
    // For this kind the option field is read as bit flags, each with its own group: a value of 5
    // gives the rows for bits 1 and 4. The general option line below is still asked for
    // afterwards.
    if (g == 13 && i == 3) {
      if (item.option & 1) groups.push_back({option_row(744, {5})});
      if (item.option & 2) groups.push_back({option_row(743, {50})});
      if (item.option & 4) groups.push_back({option_row(633, {5})});
    }
    if (const std::optional<item_info::OptionLine> line = item_info::item_option_value(item)) {
      DescRows group{option_row(line->text, {line->value})};
      // These kinds repeat the same value under text 89, in the same group, but only when their
      // option line is text 88.
      if (g == 0 && (i == 21 || i == 23 || i == 25 || i == 28 || i == 31) && line->text == 88)
        group.push_back(option_row(89, {line->value}));
      groups.push_back(std::move(group));
    }
  }

  excellent_option_rows(groups, item);

  if (g == 13 && i == 20 && (item.level == 0 || item.level == 3))
    for (std::uint32_t text : {632u, 630u, 633u}) groups.push_back({option_row(text, {10})});
  return groups;
}

}  // namespace orv::inventory
