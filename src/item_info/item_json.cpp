/*
 * Builds an item record from JSON, either from a parsed value or from text. The text versions
 * parse first, keeping the first of repeated keys, and then share item_from_json. Group and index
 * are required; other fields fall back to defaults when absent or of the wrong type, and numbers
 * are clamped to their range. The set table serves to tell which of a piece's two ancient sets a
 * name means, and may be null.
 */
#include "item_info/item_json.hpp"

#include "item_info/set_options.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace orv::item_info {
namespace {

using nlohmann::json;

// A JSON number clamped to lo..hi, fraction cut.
template <class T>
T clamped(const json& v, double lo, double hi) {
  const double d = v.get<double>();
  // NaN would pass through the clamp, and casting it to an integer is undefined. The clamp
  // protects the cast in the same way from values that are too large: a level of 300 becomes 15.
  if (std::isnan(d)) return static_cast<T>(lo);
  return static_cast<T>(std::trunc(std::clamp(d, lo, hi)));
}

// A missing key or a value that is not a number gives 0, whatever the lower bound.
template <class T>
T number_or(const json& obj, const char* key, double lo, double hi) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_number() ? clamped<T>(*it, lo, hi) : T{0};
}

bool bool_or_false(const json& obj, const char* key) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_boolean() && it->get<bool>();
}

// Option numbers 1 to 8 become bits 0 to 7, so [1, 5] gives 0x11. Repeats change nothing, and
// entries of another type are skipped.
std::uint8_t option_bits(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_array()) return 0;
  std::uint8_t bits = 0;
  for (const json& n : *it) {
    if (!n.is_number()) continue;
    const double d = n.get<double>();
    // Written as a negated range so that NaN is rejected too. The test precedes the cut: 8.5 is
    // dropped, while 2.9 counts as 2.
    if (!(d >= 1.0 && d <= 8.0)) continue;
    bits |= static_cast<std::uint8_t>(1u << (static_cast<int>(d) - 1));
  }
  return bits;
}

}  // namespace

std::optional<items::Item> item_from_json(const json& value, const items::ItemSets* sets) {
  if (!value.is_object()) return std::nullopt;
  const auto g = value.find("g"), n = value.find("n");
  if (g == value.end() || n == value.end() || !g->is_number() || !n->is_number()) return std::nullopt;

  items::Item item;
  item.group = clamped<std::uint8_t>(*g, 0, 255);
  item.index = clamped<std::uint16_t>(*n, 0, 65535);
  item.level = number_or<std::uint8_t>(value, "level", 0, 15);
  // No durability is read. 255 is the largest value the field takes, so durability_factor gives
  // 1.0 for such an item.
  item.durability = 255;
  item.option = number_or<std::uint8_t>(value, "option", 0, 7);
  item.luck = bool_or_false(value, "luck");
  item.skill = bool_or_false(value, "skill");
  // Both lists share one byte, so the same number in either sets the same bit.
  item.excellent = static_cast<std::uint8_t>(option_bits(value, "excellent") | option_bits(value, "wing"));

  // A non-null value makes the item ancient; without an object there is no name or bonus, which
  // leaves set 1 and bonus level 1.
  if (const auto a = value.find("ancient"); a != value.end() && !a->is_null()) {
    std::string name;
    std::optional<double> bonus;
    if (a->is_object()) {
      if (const auto s = a->find("set"); s != a->end() && s->is_string()) name = s->get<std::string>();
      if (const auto b = a->find("bonus"); b != a->end() && b->is_number()) bonus = b->get<double>();
    }
    const std::string wanted = normalise_set_name(name);
    item.ancient_set = 1;
    // Set 2 is chosen when the name fits it and not set 1. An unknown name, or no table, stays
    // with 1.
    if (sets && !set_name_matches(item.group, item.index, 1, wanted, *sets) &&
        set_name_matches(item.group, item.index, 2, wanted, *sets))
      item.ancient_set = 2;
    // Stores a step, not the points: 10 or more becomes 2, anything lower or missing becomes 1.
    // hero_combat_figures counts 5 points per step.
    item.ancient_bonus = bonus && *bonus >= 10.0 ? 2 : 1;
  }
  return item;
}

std::optional<items::Item> item_from_json(const json& value) {
  const auto& sets = items::item_sets();
  return item_from_json(value, sets ? &*sets : nullptr);
}

std::optional<items::Item> item_from_json_text(std::string_view text, const items::ItemSets* sets) {
  // Keys already seen by each open object, indexed by its depth, so a repeated key keeps its
  // first value. The depth is used rather than object ends, which are not reported inside a
  // dropped value.
  std::vector<std::set<std::string>> seen;
  // An object starting at depth d reports its keys at depth d + 1, hence seen[d - 1] for a key.
  // Returning false drops the repeated key's value, so {"g":1,"g":2} keeps 1.
  const json::parser_callback_t first_key_wins = [&seen](int depth, json::parse_event_t event, json& parsed) {
    if (depth < 0) return true;
    const auto d = static_cast<std::size_t>(depth);
    if (event == json::parse_event_t::object_start) {
      if (seen.size() <= d) seen.resize(d + 1);
      // Clears what an earlier object at this depth left behind, or its keys would count as
      // repeats here.
      seen[d].clear();
    } else if (event == json::parse_event_t::key && d >= 1 && d - 1 < seen.size()) {
      return seen[d - 1].insert(parsed.get<std::string>()).second;
    }
    return true;
  };
  // With exceptions off, malformed text comes back as a discarded value, which the next line turns
  // into an empty result.
  const json value = json::parse(text.begin(), text.end(), first_key_wins, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return item_from_json(value, sets);
}

std::optional<items::Item> item_from_json_text(std::string_view text) {
  const auto& sets = items::item_sets();
  return item_from_json_text(text, sets ? &*sets : nullptr);
}

}  // namespace orv::item_info
