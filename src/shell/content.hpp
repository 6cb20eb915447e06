#pragma once
// Content gates. The service releases its content in stages and one client serves servers at
// different stages, so later content stays hidden unless ORV_CONTENT switches it on:
//
//   tier 0, 2, 5    always on
//   tier 1          "third_wings" or "all"      tier 7   "ombrath_court_7" or "all"
//   tier 3          "later" or "all"            tier 8   "zaldrin_castle_7" or "all"
//   tier 4          "siege" or "all"            tier 9   "skarvane_keep_8" or "all"
//   tier 6          "third_class" (not "all")   tier 10  "duel_arena" or "all"
//   tier 11, 12, 13 on unless "no_shield", "no_lunethe_reach", "no_evil_spirit_wide"
//
// ORV_CONTENT is a comma list of words, trimmed and lower-cased, read once per run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// The words of an ORV_CONTENT value: split at commas, trimmed, ASCII-lower-cased, empty pieces
// dropped. No value gives the empty list.
std::vector<std::string> parse_content_list(std::optional<std::string_view> value);

// The process's list, built from ORV_CONTENT on first use (empty when unset or not UTF-8).
const std::vector<std::string>& content_list();

// Whether the tier is on for the given list; tiers past 13 do not exist and are off.
bool content_enabled_in(const std::vector<std::string>& list, std::uint8_t tier);
bool content_enabled(std::uint8_t tier);

// Per class number 0..6, the lowest class stage that may use an item kind (0 = none).
using ItemClasses = std::array<std::uint8_t, 7>;

// The tier of an item kind. `classes` is the kind's compiled-in class bytes when it has a
// definition: a kind only the two later classes may use belongs to tier 3.
std::uint8_t item_content_tier(std::uint8_t group, std::uint16_t index,
                               const std::optional<ItemClasses>& classes);

// As above, with the class bytes from the installed lookup (none until the item table installs
// one, in which case only the group and index rules apply).
std::uint8_t item_content_tier(std::uint8_t group, std::uint16_t index);

using ItemClassesLookup = std::optional<ItemClasses> (*)(std::uint8_t group, std::uint16_t index);
void set_item_classes_lookup(ItemClassesLookup lookup);

}  // namespace orv::shell
