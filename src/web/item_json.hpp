#pragma once
// Items described as JSON objects by the web front's answers (market listings, player cards):
// {"g": group, "n": index, "level", "option", "luck", "skill", "excellent": [1..8], "wing": [1..8],
//  "ancient": {"set": name, "bonus": n} or null, "count": a stack's count}. The durability is 255,
// or the count for a kind whose durability is its count. Every number is clamped, so a hostile answer
// gives at worst an odd item, never a fault. A key repeated in an object counts at its first
// occurrence, as every look-up of the reader takes it.
#include "items/item.hpp"
#include "items/item_sets.hpp"
#include "web/json_reader.hpp"

#include <optional>
#include <string_view>

namespace orv::web {

// Nothing unless the value is an object with numbers "g" and "n". `sets` resolves an ancient
// copy's tier from its set name; without it the tier is 1.
std::optional<items::Item> item_from_json(const JsonValue& value, const items::ItemSets* sets);
std::optional<items::Item> item_from_json(const JsonValue& value);

// Reads the text as one JSON document first; text that is not JSON gives nothing.
std::optional<items::Item> item_from_json_text(std::string_view text, const items::ItemSets* sets);
std::optional<items::Item> item_from_json_text(std::string_view text);

}  // namespace orv::web
