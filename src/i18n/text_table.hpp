#pragma once
// The client's own texts (labels, buttons, notices, hints), looked up by key in one
// process-wide table: the built-in English table, with the language files found in the "lang"
// folders of the overlay and of the per-user folder merged over it. docs/i18n.md describes the
// file format. The table is built by the first lookup, on whatever thread, and never changes.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fmt/format.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv::i18n {

// A named value for a {name} placeholder; any value fmt can print.
struct Placeholder {
  std::string_view name;
  std::string value;

  template <class T>
  Placeholder(std::string_view n, const T& v) : name(n), value(fmt::format("{}", v)) {}
};

// The text of a key, valid for the whole run; a key no table defines gives the key itself.
std::string_view tr(std::string_view key);

// The plural-aware text of a key for the count n (key.one or key.other by the language's rule,
// key.other standing in for a missing form, the key itself when neither exists), with {n}
// filled with n and then the caller's placeholders.
std::string tr_plural(std::string_view key, std::uint64_t n, std::span<const Placeholder> pairs);
std::string tr_plural(std::string_view key, std::uint64_t n, std::initializer_list<Placeholder> pairs = {});

// Replaces {name} with the first pair of that name; "{{" and "}}" give single braces; a
// placeholder without a value, a "{" without a closing "}" and a lone "}" stay as written.
std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs);
std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> pairs);

// ---- the table itself (the functions above use the process-wide one) ----

struct TextTable {
  std::string language = "en";
  std::unordered_map<std::string_view, std::string_view> texts;
  // What the views point into: the language files' texts and the decoded escaped texts.
  std::vector<std::unique_ptr<const std::string>> sources;
  std::deque<std::string> decoded;
};

// The built-in English table as compiled in.
std::string_view builtin_english();

// Parses `key = text` lines over the table; later lines win. The text must outlive the table
// (give it to table.sources first, or use static text).
void parse_table_text(std::string_view text, TextTable& table);

// The stored form of a raw text: surrounding double quotes removed, then \n, \t and \x escapes
// decoded. The result views `raw` when nothing needed decoding, else a string in `decoded`.
std::string_view unquote(std::string_view raw, std::deque<std::string>& decoded);

// The built-in language a candidate names ("pt_BR.UTF-8" -> "pt"), when there is one.
std::optional<std::string> builtin_language(std::string_view candidate);
// The first candidate that names a built-in language, else "en".
std::string choose_language(std::span<const std::optional<std::string>> candidates);
// The system's first preferred language from LANGUAGE, LC_ALL, LC_MESSAGES or LANG.
std::optional<std::string> system_language();

// "one" or "other" for a count in a language.
std::string_view plural_form(std::string_view language, std::uint64_t n);

struct TableSources {
  std::string language = "en";
  std::filesystem::path overlay_dir;
  std::filesystem::path user_dir;
};
// The built-in table with the language files of both folders merged over it, logging what it
// took.
TextTable build_table(const TableSources& sources);

std::string_view lookup(const TextTable& table, std::string_view key);  // the key when missing
std::string tr_plural_in(const TextTable& table, std::string_view key, std::uint64_t n,
                         std::span<const Placeholder> pairs);

// The process-wide table (built on first use from ORV_LANG, language.txt and the locale).
const TextTable& text_table();

}  // namespace orv::i18n
