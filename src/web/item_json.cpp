/*
 * Builds an item from a parsed JSON object. Apart from the two kind numbers each field is
 * optional: one that is missing or of the wrong type falls back to a default instead of refusing
 * the item. The text overloads parse first and pass the tree on, and the overloads without a
 * `sets` parameter supply the loaded item sets, or null when there are none. Group and index are
 * filled in before the count and the ancient tier, because both of those are decided from the
 * item's kind.
 */
#include "web/item_json.hpp"

#include "item_info/set_options.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::web {
namespace {

// A JSON number clamped to lo..hi, fraction cut.
template <class T>
T clamped(double d, double lo, double hi) {
  // NaN compares false with both bounds, so std::clamp would pass it through, and casting it to an
  // integer is undefined.
  if (std::isnan(d)) return static_cast<T>(lo);
  return static_cast<T>(std::trunc(std::clamp(d, lo, hi)));
}

template <class T>
T number_or(const JsonValue& obj, std::string_view key, double lo, double hi) {
  const JsonValue* v = obj.find(key);
  const double* d = v ? v->number() : nullptr;
  return d ? clamped<T>(*d, lo, hi) : T{0};
}

bool bool_or_false(const JsonValue& obj, std::string_view key) {
  const JsonValue* v = obj.find(key);
  const bool* b = v ? v->boolean() : nullptr;
  return b && *b;
}

std::uint8_t option_bits(const JsonValue& obj, std::string_view key) {
  const JsonValue* v = obj.find(key);
  const JsonList* list = v ? v->list() : nullptr;
  if (!list) return 0;
  std::uint8_t bits = 0;
  for (const JsonValue& n : *list) {
    const double* d = n.number();
    // Written as a negated range so that NaN is skipped too; a bad element drops out without
    // spoiling the others.
    if (!d || !(*d >= 1.0 && *d <= 8.0)) continue;
    // Number 1 sets bit 0 and 8 sets bit 7, so [1, 3] gives 5. A fraction is cut and a repeated
    // number changes nothing.
    bits |= static_cast<std::uint8_t>(1u << (static_cast<int>(*d) - 1));
  }
  return bits;
}

}  // namespace

std::optional<items::Item> item_from_json(const JsonValue& value, const items::ItemSets* sets) {
  if (!value.object()) return std::nullopt;
  const JsonValue* g = value.find("g");
  const JsonValue* n = value.find("n");
  if (!g || !n || !g->number() || !n->number()) return std::nullopt;

  items::Item item;
  item.group = clamped<std::uint8_t>(*g->number(), 0, 255);
  item.index = clamped<std::uint16_t>(*n->number(), 0, 65535);
  item.level = number_or<std::uint8_t>(value, "level", 0, 15);
  item.durability = 255;
  // A stack's durability is its count: the answer's "count" (1..255) stands for it where given.
  if (const JsonValue* count = value.find("count"); count && count->number() && items::durability_is_count(item))
    item.durability = clamped<std::uint8_t>(*count->number(), 1, 255);
  item.option = number_or<std::uint8_t>(value, "option", 0, 7);
  item.luck = bool_or_false(value, "luck");
  item.skill = bool_or_false(value, "skill");
  item.excellent = static_cast<std::uint8_t>(option_bits(value, "excellent") | option_bits(value, "wing"));

  if (const JsonValue* a = value.find("ancient"); a && !a->is_null()) {
    std::string name;
    std::optional<double> bonus;
    if (const JsonValue* s = a->find("set"); s && s->text()) name = *s->text();
    if (const JsonValue* b = a->find("bonus"); b && b->number()) bonus = *b->number();
    const std::string wanted = item_info::normalise_set_name(name);
    item.ancient_set = 1;
    // Tier 2 is taken only when the name fails for tier 1 and fits tier 2; a name that fits both
    // or neither stays at 1.
    if (sets && !item_info::set_name_matches(item.group, item.index, 1, wanted, *sets) &&
        item_info::set_name_matches(item.group, item.index, 2, wanted, *sets))
      item.ancient_set = 2;
    // Stored as a step, not as the number itself: 10 or more becomes 2, a lower or missing bonus
    // 1.
    item.ancient_bonus = bonus && *bonus >= 10.0 ? 2 : 1;
  }
  return item;
}

std::optional<items::Item> item_from_json(const JsonValue& value) {
  const auto& sets = items::item_sets();
  return item_from_json(value, sets ? &*sets : nullptr);
}

std::optional<items::Item> item_from_json_text(std::string_view text, const items::ItemSets* sets) {
  const std::optional<JsonValue> value = parse_json_document(text);
  if (!value) return std::nullopt;
  return item_from_json(*value, sets);
}

std::optional<items::Item> item_from_json_text(std::string_view text) {
  const auto& sets = items::item_sets();
  return item_from_json_text(text, sets ? &*sets : nullptr);
}

}  // namespace orv::web
