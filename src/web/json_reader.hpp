#pragma once
// The one JSON reader of the web front's answers (the market's listings, the player card and its
// kudos, the items they describe): one value read from a byte cursor into an owned tree, or a
// single error. Depth is bounded, every look-ahead checked against the end, form feed counts as
// white space, and a key repeated in an object keeps every pair: a look-up takes the first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::web {

struct JsonValue;
struct JsonMember;
using JsonList = std::vector<JsonValue>;
using JsonObject = std::vector<JsonMember>;  // input order, duplicates kept

struct JsonValue {
  std::variant<std::monostate, bool, double, std::string, JsonList, JsonObject> v;
  bool is_null() const { return std::holds_alternative<std::monostate>(v); }
  const bool* boolean() const { return std::get_if<bool>(&v); }
  const double* number() const { return std::get_if<double>(&v); }
  const std::string* text() const { return std::get_if<std::string>(&v); }
  const JsonList* list() const { return std::get_if<JsonList>(&v); }
  const JsonObject* object() const { return std::get_if<JsonObject>(&v); }
  // The value of the first pair of an object whose key matches byte for byte.
  const JsonValue* find(std::string_view key) const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

struct JsonCursor {
  std::string_view bytes;
  std::size_t position = 0;
};

inline constexpr int kJsonMaxDepth = 32;

// One value from the cursor at `depth` (0 at the top), or nothing for any malformed input.
std::optional<JsonValue> parse_json_value(JsonCursor& cursor, int depth);
// The whole text as one value followed only by white space.
std::optional<JsonValue> parse_json_document(std::string_view text);
// A number clamped to 0..4294967295 and truncated; 0 for anything else.
std::uint32_t json_count(const JsonValue* value);

}  // namespace orv::web
