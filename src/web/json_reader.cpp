/*
 * A recursive descent parser over one shared cursor: parse_json_value skips white space, picks a
 * branch by the next byte and calls itself for list elements and member values. Helpers move the
 * cursor past what they consume, and a failure at any level returns nothing through all the levels
 * above it. parse_json_document then demands that the text ends there. The grammar is wider than
 * strict JSON: unknown escapes, raw control bytes in strings and numbers such as "+1" or ".5" are
 * accepted.
 */
#include "web/json_reader.hpp"

#include "shell/text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orv::web {
namespace {

bool white(char c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

void skip_white(JsonCursor& c) {
  while (c.position < c.bytes.size() && white(c.bytes[c.position])) ++c.position;
}

bool at_end(const JsonCursor& c) { return c.position >= c.bytes.size(); }
// The index is not checked here, so callers rule out at_end first.
char here(const JsonCursor& c) { return c.bytes[c.position]; }

// Three bytes are the most needed, as an escape's four digits reach 0xFFFF at the highest. For
// example 0xE9 becomes C3 A9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four bytes after "\u": hexadecimal, a plus sign allowed in front (then three digits).
std::optional<std::uint32_t> escape_value(std::string_view four) {
  if (!shell::is_utf8(four)) return std::nullopt;
  std::size_t i = 0;
  if (four[0] == '+') i = 1;
  std::uint32_t v = 0;
  for (; i < 4; ++i) {
    const int d = hex_digit(four[i]);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  return v;
}

std::optional<std::string> read_string(JsonCursor& c) {
  // The caller has already seen the quote under the cursor; on success the cursor ends just past
  // the closing one.
  ++c.position;  // the opening quote
  std::string out;
  while (true) {
    if (at_end(c)) return std::nullopt;
    const char ch = here(c);
    ++c.position;
    if (ch == '"') break;
    if (ch != '\\') {
      out += ch;
      continue;
    }
    if (at_end(c)) return std::nullopt;
    const char e = here(c);
    ++c.position;
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        // The position never passes the size, so this subtraction cannot wrap; comparing what is
        // left avoids reading past the end.
        if (c.bytes.size() - c.position < 4) return std::nullopt;
        const auto v = escape_value(c.bytes.substr(c.position, 4));
        if (!v) return std::nullopt;
        c.position += 4;
        // Surrogates are not paired up: each half stands for the replacement character.
        append_utf8(out, *v >= 0xD800 && *v <= 0xDFFF ? 0xFFFD : *v);
        break;
      }
      // Covers the quote, the backslash and the slash, and lets any other escaped byte stand for
      // itself.
      default: out += e; break;
    }
  }
  // Raw bytes were copied unchecked, so the finished string is tested once as a whole.
  if (!shell::is_utf8(out)) return std::nullopt;
  return out;
}

bool number_byte(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

// Sign, digits with an optional point (digits on at least one side), optional exponent.
std::optional<double> convert(std::string_view run) {
  std::size_t i = 0;
  if (i < run.size() && (run[i] == '+' || run[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i, ++digits;
  if (i < run.size() && run[i] == '.') {
    ++i;
    while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i, ++digits;
  }
  // Refuses "-" and "." while "5." and ".5" pass.
  if (digits == 0) return std::nullopt;
  if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
    ++i;
    if (i < run.size() && (run[i] == '+' || run[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i, ++exp;
    if (exp == 0) return std::nullopt;
  }
  // The whole run must fit the shape. strtod would stop quietly at the first odd byte and read
  // "1-2" as 1.
  if (i != run.size()) return std::nullopt;
  const std::string text(run[0] == '+' ? run.substr(1) : run);
  // The copy gives strtod the terminating zero that a view lacks. A number too large, such as
  // 1e999, comes back as infinity, which json_count and the item reader's clamping bring down to
  // their upper bound.
  return std::strtod(text.c_str(), nullptr);
}

// What follows the word is not looked at: in "nullx" the word matches and the caller then fails on
// the "x".
bool literal(JsonCursor& c, std::string_view word) {
  if (c.bytes.size() - c.position < word.size() || c.bytes.substr(c.position, word.size()) != word) return false;
  c.position += word.size();
  return true;
}

}  // namespace

// Gives null for a value that is not an object, so callers can look up a key without testing the
// type first. The pointer points into this value's own tree and is good only while that stays
// alive and unchanged.
const JsonValue* JsonValue::find(std::string_view key) const {
  if (const JsonObject* o = object())
    for (const auto& [k, value] : *o)
      if (k == key) return &value;
  return nullptr;
}

std::optional<JsonValue> parse_json_value(JsonCursor& c, int depth) {
  // Bounds the recursion, and with it the stack, whatever the input. The top value has depth 0, so
  // 33 lists inside one another still parse if the innermost is empty; an element in that one
  // would be at depth 33 and is refused.
  if (depth > kJsonMaxDepth) return std::nullopt;
  skip_white(c);
  if (at_end(c)) return std::nullopt;
  switch (here(c)) {
    case '"': {
      auto s = read_string(c);
      if (!s) return std::nullopt;
      return JsonValue{std::move(*s)};
    }
    case '[': {
      ++c.position;
      JsonList list;
      skip_white(c);
      if (at_end(c)) return std::nullopt;
      if (here(c) == ']') {
        ++c.position;
        return JsonValue{std::move(list)};
      }
      while (true) {
        // After a comma a value must follow: in "[1,]" the call meets the bracket, which starts no
        // value, and the list fails.
        auto v = parse_json_value(c, depth + 1);
        if (!v) return std::nullopt;
        list.push_back(std::move(*v));
        skip_white(c);
        if (at_end(c)) return std::nullopt;
        if (here(c) == ']') {
          ++c.position;
          return JsonValue{std::move(list)};
        }
        if (here(c) != ',') return std::nullopt;
        ++c.position;
      }
    }
    case '{': {
      ++c.position;
      JsonObject object;
      skip_white(c);
      if (at_end(c)) return std::nullopt;
      if (here(c) == '}') {
        ++c.position;
        return JsonValue{std::move(object)};
      }
      while (true) {
        skip_white(c);
        // Also refuses a comma before the closing brace, since only a quote can start a member.
        if (at_end(c) || here(c) != '"') return std::nullopt;
        auto key = read_string(c);
        if (!key) return std::nullopt;
        skip_white(c);
        if (at_end(c) || here(c) != ':') return std::nullopt;
        ++c.position;
        auto v = parse_json_value(c, depth + 1);
        if (!v) return std::nullopt;
        object.push_back(JsonMember{std::move(*key), std::move(*v)});
        skip_white(c);
        if (at_end(c)) return std::nullopt;
        if (here(c) == '}') {
          ++c.position;
          return JsonValue{std::move(object)};
        }
        if (here(c) != ',') return std::nullopt;
        ++c.position;
      }
    }
    case 'n':
      if (!literal(c, "null")) return std::nullopt;
      return JsonValue{};
    case 't':
      if (!literal(c, "true")) return std::nullopt;
      return JsonValue{true};
    case 'f':
      if (!literal(c, "false")) return std::nullopt;
      return JsonValue{false};
    default: {
      const std::size_t start = c.position;
      while (!at_end(c) && number_byte(here(c))) ++c.position;
      // No number byte was consumed, so the byte under the cursor starts no value at all.
      if (c.position == start) return std::nullopt;
      const auto d = convert(c.bytes.substr(start, c.position - start));
      if (!d) return std::nullopt;
      return JsonValue{*d};
    }
  }
}

std::optional<JsonValue> parse_json_document(std::string_view text) {
  JsonCursor c{text, 0};
  auto v = parse_json_value(c, 0);
  if (!v) return std::nullopt;
  skip_white(c);
  // Anything left over, such as a second value, makes the whole document fail.
  if (!at_end(c)) return std::nullopt;
  return v;
}

std::uint32_t json_count(const JsonValue* value) {
  const double* d = value ? value->number() : nullptr;
  if (!d || std::isnan(*d) || *d <= 0.0) return 0;
  // The bounds are tested before the cast, because converting a double outside the target's range
  // is undefined; 3.9 passes both tests and gives 3.
  if (*d >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(*d);
}

}  // namespace orv::web
