/*
 * Builds one map from text keys to texts and answers every lookup here from it. text_table picks
 * the language, and build_table parses the English text first and then up to two language files
 * over it, so a key that a file lacks keeps its English text. The map holds only views, into
 * static text, into file contents owned by table.sources or into strings in table.decoded, so
 * these must live as long as the table. Lookups read the finished table; only keys without a text
 * are stored later, under a mutex.
 */
#include "i18n/text_table.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include "engine/log/log.hpp"
#include "engine/os/once_cell.hpp"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace orv::i18n {
namespace detail {
std::string_view builtin_english_text();
}  // namespace detail

namespace {

constexpr const char* kTarget = "orv_client::i18n";

// Built-in languages: English is the only one, and the base of every language.
constexpr std::string_view kBuiltinLanguages[] = {"en"};

// Space and the codes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return), compared
// directly so that the locale plays no part.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim_start(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

// Texts for keys no table defines, kept so the view tr returns stays valid.
std::string_view intern_missing(std::string_view key) {
  static std::mutex mutex;
  // A rehash of an unordered_set does not move its elements, so a view of an interned key stays
  // valid while others are added. Each distinct key is stored once, however often it is asked for.
  static std::unordered_set<std::string> missing;
  std::lock_guard lock(mutex);
  return *missing.emplace(key).first;
}

}  // namespace

std::string_view builtin_english() { return detail::builtin_english_text(); }

std::string_view unquote(std::string_view raw, std::deque<std::string>& decoded) {
  // Quotes go only as a pair: a text that is a single quote character, or has a quote at one end
  // only, keeps it.
  if (raw.size() > 1 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
  if (raw.find('\\') == std::string_view::npos) return raw;
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\' || i + 1 == raw.size()) {
      out.push_back(c);  // a backslash at the very end stays
      continue;
    }
    char next = raw[++i];
    // A character other than n and t stands for itself, so two backslashes give one. The index has
    // already passed it, so the second backslash cannot start another escape.
    out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
  }
  // Adding at the end of a deque leaves its other elements in place, which the views already
  // stored in the table rely on.
  return decoded.emplace_back(std::move(out));
}

void parse_table_text(std::string_view text, TextTable& table) {
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The rest is cut off before any `continue` below, so each pass uses up a line and the loop
    // ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    line = trim_start(line);
    if (line.empty() || line.front() == '#') continue;
    std::string_view key, raw;
    // The first separator counts: `a = b = c` gives the key `a` and the text `b = c`. Blanks
    // beyond the separator's own stay in the text, and quotes can mark them off.
    if (auto eq = line.find(" = "); eq != std::string_view::npos) {
      key = shell::trim(line.substr(0, eq));
      raw = line.substr(eq + 3);
    } else if (line.size() >= 2 && line.substr(line.size() - 2) == " =") {
      key = shell::trim(line.substr(0, line.size() - 2));
    } else {
      continue;  // not a table line
    }
    // For a repeated key the map keeps the first key view and replaces only the text, so the
    // earlier source must stay alive even when all its texts are overridden.
    table.texts[key] = unquote(raw, table.decoded);
  }
}

std::optional<std::string> builtin_language(std::string_view candidate) {
  std::string_view code = shell::trim(candidate);
  code = code.substr(0, code.find_first_of("-_."));
  std::string lower = shell::ascii_lower(code);
  for (std::string_view builtin : kBuiltinLanguages)
    if (lower == builtin) return lower;
  return std::nullopt;
}

std::string choose_language(std::span<const std::optional<std::string>> candidates) {
  for (const auto& candidate : candidates)
    if (candidate)
      if (auto code = builtin_language(*candidate)) return *code;
  return "en";
}

std::optional<std::string> system_language() {
  if (auto list = shell::env_text("LANGUAGE")) {
    // The variable is a colon-separated list: `en_GB:de` gives `en_GB`. An empty first entry falls
    // through to the locale variables.
    std::string_view first = std::string_view(*list).substr(0, list->find(':'));
    if (!first.empty()) return std::string(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto value = shell::env_text(name); value && !value->empty()) return value;
  return std::nullopt;
}

std::string_view plural_form(std::string_view language, std::uint64_t n) {
  if (language == "vi" || language == "id") return "other";
  if (language == "pt") return n <= 1 ? "one" : "other";
  return n == 1 ? "one" : "other";
}

TextTable build_table(const TableSources& sources) {
  TextTable table;
  table.language = sources.language;
  parse_table_text(builtin_english(), table);
  // No built-in table besides English exists yet; other codes read only their language files.
  for (const auto& folder : {sources.overlay_dir, sources.user_dir}) {
    // The overlay's file is read before the user's, so a key in both ends with the user's text. A
    // file that cannot be read or is not UTF-8 is passed over and leaves the table as it was.
    auto file = paths::read_whole_file(folder / "lang" / (table.language + ".lang"));
    if (!file.ok()) continue;
    auto text = std::make_unique<const std::string>(file.bytes.begin(), file.bytes.end());
    if (!shell::is_utf8(*text)) continue;
    ORV_LOG(info, kTarget, "i18n: {} keys from {}", table.language, folder.string());
    parse_table_text(*text, table);
    // Moving the pointer hands over ownership without moving the characters, so the views just
    // parsed stay valid, also when the vector grows.
    table.sources.push_back(std::move(text));
  }
  ORV_LOG(info, kTarget, "i18n: language {}, {} keys", table.language, table.texts.size());
  return table;
}

// A missing key comes back as the caller's own view, which lives only as long as the caller's
// string; tr returns an interned copy instead.
std::string_view lookup(const TextTable& table, std::string_view key) {
  auto it = table.texts.find(key);
  return it == table.texts.end() ? key : it->second;
}

const TextTable& text_table() {
  static engine::OnceCell<TextTable> cell;
  return cell.get_or_init([] {
    // In order of priority: the environment variable, the user's file, the system's language. One
    // that is unset or names no built-in language lets the next decide.
    std::optional<std::string> candidates[3];
    candidates[0] = shell::env_text("ORV_LANG");
    if (auto file = paths::resolve_data_file(paths::user_dir() / "language.txt"); file.ok()) {
      std::string text(file.bytes.begin(), file.bytes.end());
      if (shell::is_utf8(text)) candidates[1] = std::move(text);
    }
    candidates[2] = system_language();
    TableSources sources{choose_language(candidates), paths::overlay_dir(), paths::user_dir()};
    return build_table(sources);
  });
}

std::string_view tr(std::string_view key) {
  const TextTable& table = text_table();
  auto it = table.texts.find(key);
  if (it != table.texts.end()) return it->second;
  return intern_missing(key);
}

std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  // With n = 3, `{{n}} {n}` gives `{n} 3`: the doubled braces are used up as pairs before a name
  // is looked for.
  while (i < text.size()) {
    char c = text[i];
    if (c == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        out.push_back('{');
        i += 2;
        continue;
      }
      auto close = text.find('}', i + 1);
      if (close == std::string_view::npos) {
        out.push_back('{');  // no closing brace after it
        ++i;
        continue;
      }
      std::string_view name = text.substr(i + 1, close - i - 1);
      const Placeholder* match = nullptr;
      for (const auto& pair : pairs)
        if (pair.name == name) {
          match = &pair;
          break;
        }
      // A value is appended and not scanned again, so braces inside it come out as they are.
      if (match) out.append(match->value);
      else out.append(text.substr(i, close - i + 1));
      i = close + 1;
    } else if (c == '}') {
      out.push_back('}');
      i += (i + 1 < text.size() && text[i + 1] == '}') ? 2 : 1;
    } else {
      auto next = text.find_first_of("{}", i);
      if (next == std::string_view::npos) next = text.size();
      out.append(text.substr(i, next - i));
      i = next;
    }
  }
  return out;
}

std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> pairs) {
  return fill_placeholders(text, std::span<const Placeholder>(pairs.begin(), pairs.size()));
}

std::string tr_plural_in(const TextTable& table, std::string_view key, std::uint64_t n,
                         std::span<const Placeholder> pairs) {
  std::string form_key = fmt::format("{}.{}", key, plural_form(table.language, n));
  std::string other_key = fmt::format("{}.other", key);
  std::string_view text = key;
  if (auto it = table.texts.find(form_key); it != table.texts.end()) text = it->second;
  else if (auto other = table.texts.find(other_key); other != table.texts.end()) text = other->second;

  std::vector<Placeholder> all;
  all.reserve(pairs.size() + 1);
  // The count goes first because the first pair of a name wins: a caller's own pair named n cannot
  // replace it.
  all.emplace_back("n", n);
  all.insert(all.end(), pairs.begin(), pairs.end());
  return fill_placeholders(text, all);
}

std::string tr_plural(std::string_view key, std::uint64_t n, std::span<const Placeholder> pairs) {
  return tr_plural_in(text_table(), key, n, pairs);
}

std::string tr_plural(std::string_view key, std::uint64_t n, std::initializer_list<Placeholder> pairs) {
  return tr_plural(key, n, std::span<const Placeholder>(pairs.begin(), pairs.size()));
}

}  // namespace orv::i18n
